// Numbers from scripts beyond what the host can hold: primitive subdivisions clamp to their maxima (so a mesh never
// asks for gigabytes), and a value outside an integer attribute's type is refused (or clamped with -clamp), whether
// it comes as a word or from a MEL variable, instead of wrapping.
#include <maya/MFnMesh.h>
#include <maya/MPlug.h>

#include "MayaTestSupport.h"

#include <cmath>

using namespace MayaTest;

namespace ValueRangeTests
{

class MayaValueRange : public SceneTest
{
};

int VertexCount(const std::string& shape)
{
    MFnMesh mesh(Node(shape));
    return mesh.numVertices();
}

TEST_F(MayaValueRange, PrimitiveSubdivisionsClampToTheirLimits)
{
    const struct
    {
        const char* command;
        const char* creator;
        std::vector<const char*> attributes;
    } primitives[] = {
        {"polySphere -sx {v} -sy {v}", "polySphere1", {"subdivisionsAxis", "subdivisionsHeight"}},
        {"polyPlane -sx {v} -sy {v}", "polyPlane1", {"subdivisionsWidth", "subdivisionsHeight"}},
        {"polyCube -sx {v} -sy {v} -sz {v}",
         "polyCube1",
         {"subdivisionsWidth", "subdivisionsHeight", "subdivisionsDepth"}},
    };
    const struct
    {
        const char* value;
        bool high;
    } values[] = {{"5000", true}, {"2147483647", true}, {"-2147483648", false}};
    for (const auto& p : primitives)
        for (const auto& v : values)
        {
            ASSERT_TRUE(MFileIO::newFile(true));
            std::string command = p.command;
            for (std::size_t at; (at = command.find("{v}")) != std::string::npos;)
                command.replace(at, 3, v.value);
            ASSERT_TRUE(Mel(command)) << command;
            for (const char* attribute : p.attributes)
            {
                const std::string plug = std::string(p.creator) + "." + attribute;
                const double limit = MelDouble("attributeQuery -n " + std::string(p.creator) +
                                               (v.high ? " -max " : " -min ") + attribute);
                EXPECT_EQ(MelDouble("getAttr " + plug), limit) << command << ": " << plug;
                EXPECT_LE(limit, 1000) << plug << ": a mesh of this many subdivisions stays small";
            }
        }
    // A flag beyond an int is refused, as any int flag is.
    ASSERT_TRUE(MFileIO::newFile(true));
    messages.clear();
    EXPECT_FALSE(Mel("polySphere -sx 99999999999"));
    EXPECT_TRUE(hasError("expects an integer"));
    // The largest sphere is built, and an edit or a setAttr beyond the limit gives it again.
    ASSERT_TRUE(Mel("polySphere -sx 5 -sy 5 -n ball"));
    ASSERT_TRUE(Mel("polySphere -e -sx 2147483647 polySphere1; setAttr polySphere1.sh 2147483647"));
    const int axis = static_cast<int>(MelDouble("getAttr polySphere1.sa"));
    const int height = static_cast<int>(MelDouble("getAttr polySphere1.sh"));
    EXPECT_EQ(axis, 1000);
    EXPECT_EQ(height, 1000);
    EXPECT_EQ(VertexCount("ballShape"), axis * (height - 1) + 2);
}

TEST_F(MayaValueRange, IntegerAttributesRefuseValuesOutsideTheirType)
{
    ASSERT_TRUE(Mel("createNode transform -n holder; addAttr -ln longValue -at long holder;"
                    "addAttr -ln shortValue -at short holder; addAttr -ln byteValue -at byte holder;"
                    "addAttr -ln boundedValue -at long -min 2 holder;"));
    const struct
    {
        const char* attribute;
        const char* value;
        double clamped;
    } outside[] = {
        {"longValue", "-2147483649", -2147483648.0},
        {"longValue", "2147483648", 2147483647.0},
        {"longValue", "4294967297", 2147483647.0},
        {"longValue", "-9223372036854775807", -2147483648.0},
        {"longValue", "1e30", 2147483647.0},
        {"shortValue", "32768", 32767.0},
        {"shortValue", "-70000", -32768.0},
        {"byteValue", "256", 255.0},
        {"byteValue", "-1", 0.0},
        {"boundedValue", "-2147483649", 2.0},
        {"boundedValue", "99999999999", 2147483647.0},
    };
    // The value as a word, and from a float and an int variable.
    const char* forms[] = {"setAttr {a} {v}", "float $v = {v}; setAttr {a} $v", "int $v = {v}; setAttr {a} $v"};
    for (const auto& c : outside)
        for (const char* form : forms)
        {
            const std::string plug = std::string("holder.") + c.attribute;
            std::string setAttr = form;
            setAttr.replace(setAttr.find("{a}"), 3, plug);
            setAttr.replace(setAttr.find("{v}"), 3, c.value);
            ASSERT_TRUE(Mel("setAttr " + plug + " 5"));
            messages.clear();
            EXPECT_FALSE(Mel(setAttr)) << setAttr;
            EXPECT_TRUE(hasError("outside the range")) << setAttr;
            EXPECT_EQ(MelDouble("getAttr " + plug), 5) << setAttr << ": nothing was written";
            const std::string clamping = setAttr.replace(setAttr.find("setAttr "), 8, "setAttr -clamp ");
            ASSERT_TRUE(Mel(clamping)) << clamping;
            EXPECT_EQ(MelDouble("getAttr " + plug), c.clamped) << clamping;
        }
    // The ends of each type are values it holds.
    const std::pair<const char*, double> ends[] = {{"longValue", -2147483648.0}, {"longValue", 2147483647.0},
                                                   {"shortValue", -32768.0},     {"shortValue", 32767.0},
                                                   {"byteValue", 0.0},           {"byteValue", 255.0}};
    for (const auto& [attribute, value] : ends)
    {
        const std::string plug = std::string("holder.") + attribute;
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", value);
        ASSERT_TRUE(Mel("setAttr " + plug + " " + text)) << plug << " " << text;
        EXPECT_EQ(MelDouble("getAttr " + plug), value) << plug;
    }
}

TEST_F(MayaValueRange, ANotANumberWrittenThroughAPlugOntoAWholeNumberIsHeldWithinTheLimits)
{
    ASSERT_TRUE(Mel("createNode transform -n holder; addAttr -ln longValue -at long holder;"
                    "addAttr -ln boundedValue -at long -min 2 -max 9 holder;"
                    "setAttr holder.longValue 5; setAttr holder.boundedValue 5"));
    const double nan = std::nan("");
    // A whole number stores NaN as 0, which the limits then hold.
    const std::pair<const char*, double> cases[] = {{"longValue", 0.0}, {"boundedValue", 2.0}};
    for (const auto& [attribute, stored] : cases)
    {
        MPlug plug = Plug(std::string("holder.") + attribute);
        ASSERT_TRUE(plug.setValue(nan)) << attribute;
        EXPECT_EQ(plug.asInt(), int(stored)) << attribute;
    }
}

} // namespace ValueRangeTests
