// The hair procedural, loaded by path into the renderer's stand-in and expanded as a render does: its node type,
// the curves it makes with the render settings' radius, strands below the point minimum, orientations, and what
// happens when "data" names no hair shape or the shape lacks render settings.
#include "Tests/Plugins/Autodesk/Maya/BridgeTestSupport.h"

#include <gtest/gtest.h>

namespace HirsuvelProceduralTests
{
using namespace BridgeTestSupport;

namespace
{

class Procedural : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        std::string error;
        ASSERT_TRUE(ArnoldHost::LoadPlugin(BridgeFile("HirsuvelProcedural.so"), error, &types_)) << error;
    }

    /// Expands a new procedural node with the data and, when not empty, "aiBasis" and "aiMode": the nodes it made.
    std::vector<AtNode*> Expand(const std::string& data, const std::string& basis = "", const std::string& mode = "")
    {
        AtNode* node = AiNode(nullptr, "hv_hair_proc", "", nullptr);
        EXPECT_NE(node, nullptr);
        AiNodeSetStr(node, "data", data.c_str());
        for (const auto& [param, value] : {std::pair{"aiBasis", basis}, std::pair{"aiMode", mode}})
        {
            if (!value.empty() && AiNodeDeclare(node, param, "constant STRING"))
            {
                AiNodeSetStr(node, param, value.c_str());
            }
        }
        std::vector<AtNode*> made;
        std::string error;
        EXPECT_TRUE(ArnoldHost::ExpandProcedural(node, &made, error)) << error;
        return made;
    }
    AtNode* Curves() const { return AiNodeLookUpByName(nullptr, "hv_hair_curves"); }

    std::vector<std::string> types_;
};

} // namespace

TEST_F(Procedural, RegistersOneProceduralShape)
{
    ASSERT_EQ(types_, (std::vector<std::string>{"hv_hair_proc"}));
    const AtNodeEntry* entry = AiNodeEntryLookUp("hv_hair_proc");
    const AtParamEntry* data = AiNodeEntryLookUpParameter(entry, "data");
    EXPECT_EQ(AiParamGetType(data), AI_TYPE_STRING);
    EXPECT_EQ(AiNodeEntryLookUpParameter(entry, "aiMode"), nullptr) << "read, not declared";
    Recipe().strands = {Straight(2)};
    ASSERT_TRUE(MakeShape("hairs") && ConnectSettings("hairsShape"));
    const std::vector<AtNode*> made = Expand("hairsShape", "linear");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], Curves());
    EXPECT_STREQ(AiNodeEntryGetName(AiNodeGetNodeEntry(made[0])), "curves");
    EXPECT_STREQ(AiNodeEntryGetName(AiNodeGetNodeEntry(AiNodeGetParent(made[0]))), "hv_hair_proc");
    EXPECT_EQ(ArnoldHost::MessageTexts(ArnoldHost::Severity::Info),
              (std::vector<std::string>{"[Hirsuvel] Generate Hair"}));
}

TEST_F(Procedural, CubicStrandsAreFramedByTheirEndCopies)
{
    // One catmull-rom strand of 4 points; the radius 2 shaped by a curve rising from 0 to 1.
    Recipe().strands = {Straight(4)};
    Recipe().roots = {Vector3(0.25f, 0.75f, 0)};
    ASSERT_TRUE(MakeShape("hairs") && ConnectSettings("hairsShape"));
    Expand("hairsShape", "catmull-rom");
    AtNode* curves = Curves();
    ASSERT_NE(curves, nullptr);
    EXPECT_STREQ(AiNodeGetStr(curves, "basis"), "catmull-rom");
    EXPECT_EQ(UInts(AiNodeGetArray(curves, "num_points")), (std::vector<std::uint32_t>{6}));
    const std::vector<AtVector> points = Vectors(AiNodeGetArray(curves, "points"));
    ASSERT_EQ(points.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
    {
        ExpectVector(points[i], Vector3(0, float(std::clamp<int>(int(i) - 1, 0, 3)), 0), "point " + std::to_string(i));
    }
    // c = n - 2 = 2 samples at 0 and 1/2, the first and last doubled.
    EXPECT_EQ(Floats(AiNodeGetArray(curves, "radius")), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(Floats(AiNodeGetArray(curves, "uparamcoord")), (std::vector<float>{0.25f}));
    EXPECT_EQ(Floats(AiNodeGetArray(curves, "vparamcoord")), (std::vector<float>{0.75f}));
    EXPECT_EQ(AiNodeGetArray(curves, "orientations"), nullptr);
    const std::string text = ArnoldHost::DumpText();
    EXPECT_NE(text.find(" uparamcoord FLOAT 1 1 0.25\n vparamcoord FLOAT 1 1 0.75\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" curve_id UINT 1 1 0\n"), std::string::npos) << text;
}

TEST_F(Procedural, LinearRadiiSampleTheCurveBelowTheTip)
{
    Recipe().strands = {Straight(2)};
    ASSERT_TRUE(MakeShape("hairs") && ConnectSettings("hairsShape"));
    Expand("hairsShape", "linear");
    EXPECT_EQ(UInts(AiNodeGetArray(Curves(), "num_points")), (std::vector<std::uint32_t>{2}));
    // Curve positions 0 and 1/2, times the radius 2.
    EXPECT_EQ(Floats(AiNodeGetArray(Curves(), "radius")), (std::vector<float>{0, 1}));
}

TEST_F(Procedural, StrandsBelowThePointMinimumAreLeftOutOfEveryList)
{
    Recipe().strands = {Straight(3), Straight(4, 1), Straight(5, 2)};
    Recipe().roots = {Vector3(0.1f, 0, 0), Vector3(0.2f, 0, 0), Vector3(0.3f, 0, 0)};
    ASSERT_TRUE(MakeShape("hairs") && ConnectSettings("hairsShape"));
    Expand("hairsShape", "catmull-rom", "oriented");
    AtNode* curves = Curves();
    EXPECT_EQ(UInts(AiNodeGetArray(curves, "curve_id")), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(UInts(AiNodeGetArray(curves, "num_points")), (std::vector<std::uint32_t>{6, 7}));
    EXPECT_EQ(Floats(AiNodeGetArray(curves, "uparamcoord")), (std::vector<float>{0.2f, 0.3f}));
    EXPECT_EQ(AiArrayGetNumElements(AiNodeGetArray(curves, "points")), 13u);
    EXPECT_EQ(AiArrayGetNumElements(AiNodeGetArray(curves, "radius")), 9u);
    const std::vector<AtVector> orientations = Vectors(AiNodeGetArray(curves, "orientations"));
    ASSERT_EQ(orientations.size(), 13u);
    // Straight strands along +Y with the reference +Z: every frame's Y axis is +Z.
    for (const AtVector& orientation : orientations)
    {
        ExpectVector(orientation, Vector3(0, 0, 1), "orientation");
    }
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"[Hirsuvel] A minimum of 4 curve points is required for non-linear basis!"}));
}

TEST_F(Procedural, OrientedLinearCurvesHaveNoOrientations)
{
    Recipe().strands = {Straight(1), Straight(3)};
    ASSERT_TRUE(MakeShape("hairs") && ConnectSettings("hairsShape"));
    Expand("hairsShape", "linear", "oriented");
    EXPECT_EQ(AiNodeGetArray(Curves(), "orientations"), nullptr);
    EXPECT_EQ(UInts(AiNodeGetArray(Curves(), "curve_id")), (std::vector<std::uint32_t>{1}));
    // The message keeps its historical wording.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"[Hirsuvel] A minimum of 2 curve points is required linear basis!"}));
}

TEST_F(Procedural, DataThatNamesNoHairShapeMakesNoCurves)
{
    Recipe().strands = {Straight(2)};
    ASSERT_TRUE(MakeShape("hairs"));
    ASSERT_TRUE(Mel("polyPlane -n plane -ch 0"));
    for (const std::string name : {"", "nothing", "hairs", "planeShape", "hairsSource", "hairsShape; delete hairs"})
    {
        ArnoldHost::ClearMessages();
        EXPECT_TRUE(Expand(name).empty()) << name;
        EXPECT_EQ(Curves(), nullptr) << name;
        EXPECT_EQ(Errors(), (std::vector<std::string>{"[Hirsuvel] \"" + name + "\" names no HairShape node"})) << name;
    }
    EXPECT_EQ(Zantiv::Testing::MelText("ls hairs"), "hairs");
}

TEST_F(Procedural, MissingRenderSettingsGiveAWarningAndTheDefaultRadius)
{
    Recipe().strands = {Straight(2)};
    ASSERT_TRUE(MakeShape("hairs"));
    struct Case
    {
        const char* what;
        bool connect;
        SettingsRecipe settings;
        std::vector<float> radii;
        std::string warning;
    };
    const Case cases[] = {
        {"nothing connected",
         false,
         {true, 2.0f, true, ""},
         {0.5f, 0.5f},
         "[Hirsuvel] hairsShape has no render settings: the radius is 0.5"},
        {"no record",
         true,
         {false, 2.0f, true, ""},
         {0.5f, 0.5f},
         "[Hirsuvel] The render settings of hairsShape have none for strand group 0: the radius is 0.5"},
        {"no curve",
         true,
         {true, 3.0f, false, ""},
         {3.0f, 3.0f},
         "[Hirsuvel] The render settings of hairsShape have no radius curve: the radius is 3 along the strands"},
        {"only groups 5 to 9",
         true,
         {true, 3.0f, true, "5-9"},
         {0.5f, 0.5f},
         "[Hirsuvel] The render settings of hairsShape have none for strand group 0: the radius is 0.5"}};
    for (const Case& c : cases)
    {
        Settings() = c.settings;
        if (c.connect)
        {
            ASSERT_TRUE(Mel("if (`objExists hairsShapeSettings`) delete hairsShapeSettings;") &&
                        ConnectSettings("hairsShape"));
        }
        ArnoldHost::Reset();
        std::string error;
        ASSERT_TRUE(ArnoldHost::LoadPlugin(BridgeFile("HirsuvelProcedural.so"), error)) << error;
        Expand("hairsShape", "linear");
        ASSERT_NE(Curves(), nullptr) << c.what;
        EXPECT_EQ(Floats(AiNodeGetArray(Curves(), "radius")), c.radii) << c.what;
        EXPECT_EQ(Warnings(), std::vector<std::string>{c.warning}) << c.what;
    }
}

TEST_F(Procedural, CopiesTheProceduralsSettings)
{
    Recipe().strands = {Straight(2)};
    ASSERT_TRUE(MakeShape("hairs") && ConnectSettings("hairsShape"));
    AtNode* node = AiNode(nullptr, "hv_hair_proc", "proc", nullptr);
    AiNodeSetStr(node, "data", "hairsShape");
    AiNodeSetByte(node, "visibility", 3);
    AiNodeSetBool(node, "matte", true);
    AiNodeSetBool(node, "opaque", false);
    AtMatrix moved;
    moved.data[3][0] = 4.0f;
    AiNodeSetMatrix(node, "matrix", moved);
    std::string error;
    ASSERT_TRUE(ArnoldHost::ExpandProcedural(node, nullptr, error)) << error;
    AtNode* curves = Curves();
    ASSERT_NE(curves, nullptr);
    EXPECT_EQ(AiNodeGetByte(curves, "visibility"), 3);
    EXPECT_TRUE(AiNodeGetBool(curves, "matte"));
    EXPECT_FALSE(AiNodeGetBool(curves, "opaque"));
    EXPECT_TRUE(AiNodeGetBool(curves, "self_shadows"));
    EXPECT_EQ(AiNodeGetMatrix(curves, "matrix").data[3][0], 4.0f);
    // Without "aiBasis" and "aiMode" the curves keep the renderer's defaults and count as cubic.
    EXPECT_STREQ(AiNodeGetStr(curves, "basis"), "bezier");
    EXPECT_EQ(UInts(AiNodeGetArray(curves, "num_points")), std::vector<std::uint32_t>{})
        << "a 2-point strand is below the cubic minimum";
}

} // namespace HirsuvelProceduralTests
