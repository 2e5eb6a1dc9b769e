// MEL at its limits: text nested deeper than the interpreter can run is a syntax error (in scripts and in scene
// files), int arithmetic has a defined result for every operand, and array plugs take the largest logical index.
#include <limits>

#include <maya/MFileIO.h>

#include "MayaTestSupport.h"

using namespace MayaTest;

namespace MelLimitsTests
{

class MayaMelLimits : public SceneTest
{
};

std::string Repeat(const std::string& part, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += part;
    return text;
}

long long MelInt(const std::string& text)
{
    MHostValue value;
    MStatus status = MHostExecuteMel(MString(text.c_str()), &value);
    EXPECT_TRUE(status) << text << ": " << status.errorString().asChar();
    EXPECT_EQ(value.type, MHostValue::kInt) << text;
    return value.intValue;
}

TEST_F(MayaMelLimits, DeepNestingIsASyntaxError)
{
    const std::string tooDeep[] = {
        "print " + Repeat("(", 6000) + "1" + Repeat(")", 6000) + ";",
        Repeat("{", 20000) + Repeat("}", 20000),
        "int $x = " + Repeat("1 + ", 6000) + "1;",
        "int $x = " + Repeat("!", 6000) + "1;",
        "int $x = " + Repeat("- ", 6000) + "1;",
        Repeat("if (1) ", 6000) + "print 1;",
        "int $a; int $b = " + Repeat("$a = ", 6000) + "1;",
        "int $x[] = " + Repeat("{", 6000) + "1" + Repeat("}", 6000) + ";",
    };
    for (const auto& text : tooDeep)
    {
        messages.clear();
        MStatus status = Mel(text);
        EXPECT_FALSE(status) << text.substr(0, 40);
        EXPECT_TRUE(hasError("nested too deeply")) << text.substr(0, 40);
    }
    // Depths scripts really use are fine.
    EXPECT_EQ(MelInt(Repeat("(", 100) + "7" + Repeat(")", 100)), 7);
    EXPECT_EQ(MelInt("int $x = " + Repeat("1 + ", 200) + "1; $x"), 201);
    EXPECT_TRUE(Mel(Repeat("{", 100) + "int $y = 1;" + Repeat("}", 100)));
}

TEST_F(MayaMelLimits, DeepNestingInASceneFileIsRefusedAndTheSceneKept)
{
    ASSERT_TRUE(Mel("createNode transform -n kept;"));
    std::string path = OutputPath("deep_nesting.ma");
    WriteFile(path,
              "//Maya ASCII 2019 scene\nrequires maya \"2019\";\ncreateNode transform -n \"t\";\nsetAttr \"t.tx\" " +
                  Repeat("(", 8000) + "1" + Repeat(")", 8000) + ";\n");
    EXPECT_FALSE(MFileIO::open(path.c_str(), nullptr, true));
    EXPECT_TRUE(hasError("nested too deeply"));
    EXPECT_FALSE(Node("kept").isNull());
    EXPECT_TRUE(Node("t").isNull());
}

TEST_F(MayaMelLimits, IntArithmeticWrapsAsTwosComplement)
{
    constexpr long long kMin = std::numeric_limits<long long>::min();
    constexpr long long kMax = std::numeric_limits<long long>::max();
    const struct
    {
        const char* text;
        long long expected;
    } cases[] = {
        {"(-9223372036854775807 - 1) / -1", kMin},
        {"(-9223372036854775807 - 1) % -1", 0},
        {"9223372036854775807 + 1", kMin},
        {"(-9223372036854775807 - 1) - 1", kMax},
        {"9223372036854775807 * 2", -2},
        {"-(-9223372036854775807 - 1)", kMin},
        {"int $i = 9223372036854775807; $i++; $i", kMin},
        {"int $i = -9223372036854775807 - 1; $i--; $i", kMax},
        {"int $i = 1e300; $i", kMax},
        {"int $i = -1e300; $i", kMin},
        {"-7 / 2", -3},
        {"-7 % 2", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MelInt(c.text), c.expected) << c.text;
    for (const char* text : {"1 / 0", "1 % 0", "(-9223372036854775807 - 1) / 0"})
    {
        messages.clear();
        EXPECT_FALSE(Mel(text)) << text;
        EXPECT_TRUE(hasError("division by zero")) << text;
    }
}

TEST_F(MayaMelLimits, LargestArrayIndexIsAPlainIndex)
{
    ASSERT_TRUE(Mel("createNode transform -n n; addAttr -ln values -m -at double n;"));
    ASSERT_TRUE(Mel("setAttr n.values[2147483647] 1.5; setAttr n.values[0] 2;"));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr n.values[2147483647]"), 1.5);
    EXPECT_DOUBLE_EQ(MelDouble("getAttr n.values[0]"), 2.0);
}

} // namespace MelLimitsTests
