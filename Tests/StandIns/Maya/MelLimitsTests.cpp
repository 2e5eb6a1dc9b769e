// MEL at its limits: text nested deeper than the interpreter can run is a syntax error (in scripts and in scene
// files), int arithmetic has a defined result for every operand, array plugs take the largest logical index, and a
// statement that fails outside MEL's own checks (an array that cannot grow, or would take more memory than the
// process can spare, a matrix too large) is a MEL error that unwinds its frames and that catch holds.
#include <cstdio>
#include <limits>

#include <sys/resource.h>
#include <unistd.h>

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

/// Caps the address space at some GB beyond what the process maps while a test runs, so that what the process can
/// still get is known whatever memory the machine has.
class AddressSpaceCap
{
public:
    explicit AddressSpaceCap(unsigned gigabytes)
    {
        getrlimit(RLIMIT_AS, &saved_);
        unsigned long long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r"))
        {
            if (std::fscanf(statm, "%llu", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        rlimit capped = saved_;
        const rlim_t cap = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(gigabytes) << 30);
        if (capped.rlim_cur == RLIM_INFINITY || capped.rlim_cur > cap)
            capped.rlim_cur = cap;
        setrlimit(RLIMIT_AS, &capped);
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &saved_); }

private:
    rlimit saved_{};
};

/// Expressions that fail below the language (the array or matrix cannot be made), what they need declared first
/// and the error each shows.
const struct
{
    const char* declarations;
    const char* expression;
    const char* error;
} kFailuresBelowMel[] = {
    {"int $a[];", "$a[9223372036854775807] = 1", "cannot grow to 9223372036854775808 elements"},
    {"int $a[];", "$a[2000000000] = 1", "cannot grow to 2000000001 elements (out of memory)"},
    {"float $f[] = {1.5};", "$f[4611686018427387904] = 2", "cannot grow"},
    {"string $s[];", "$s[1152921504606846976] = \"x\"", "cannot grow"},
    {"", "eval(\"matrix $m[3037000500][3037000500]\")", "at most 1000000 elements"},
    {"", "eval(\"matrix $m[2000][1000]\")", "at most 1000000 elements"},
};

TEST_F(MayaMelLimits, AFailureBelowMelIsAnErrorThatCatchHolds)
{
    AddressSpaceCap cap(8);
    for (const auto& f : kFailuresBelowMel)
    {
        const std::string declarations = f.declarations, expression = f.expression;
        messages.clear();
        EXPECT_FALSE(Mel(declarations + expression + ";")) << expression;
        EXPECT_TRUE(hasError(f.error)) << expression;
        messages.clear();
        EXPECT_EQ(MelResult(declarations + "catch(" + expression + ")"), "1") << expression;
        EXPECT_TRUE(hasError(f.error)) << "catch shows the error: " << expression;
        EXPECT_EQ(MelResult(declarations + "int $r = catch(" + expression + "); $r + 10"), "11") << expression;
        messages.clear();
        EXPECT_EQ(MelResult(declarations + "catchQuiet(" + expression + ")"), "1") << expression;
        if (expression.rfind("eval", 0) != 0) // eval shows its own errors
        {
            EXPECT_EQ(errorCount(), 0) << "catchQuiet shows nothing: " << expression;
        }
    }
    // A matrix declaration's size error names the limit.
    const std::pair<const char*, const char*> sizes[] = {{"matrix $m[3037000500][3037000500];", "at most 1000000"},
                                                         {"matrix $m[1001][1000];", "at most 1000000"},
                                                         {"matrix $m[0][3];", "at least one row and column"},
                                                         {"matrix $m[3][-1];", "at least one row and column"}};
    for (const auto& [declaration, error] : sizes)
    {
        messages.clear();
        EXPECT_FALSE(Mel(declaration)) << declaration;
        EXPECT_TRUE(hasError(error)) << declaration;
    }
    EXPECT_EQ(MelResult("matrix $m[1000][1000]; $m[999][999] = 2; $m[999][999]"), "2");
}

TEST_F(MayaMelLimits, AFailureBelowMelLeavesNoFrameBehind)
{
    AddressSpaceCap cap(8);
    for (const auto& f : kFailuresBelowMel)
    {
        const std::string declarations = f.declarations, expression = f.expression;
        EXPECT_FALSE(Mel("int $leftBehind = 7; " + declarations + expression + ";")) << expression;
        EXPECT_EQ(MelString("whatIs \"$leftBehind\""), "Unknown") << expression;
        // Inside a procedure: its frame and the caller's go, and the procedure can be called again.
        ASSERT_TRUE(Mel("proc int failsBelowMel() { int $inner = 3; " + declarations + expression + "; return 1; }"));
        for (int call = 0; call < 2; ++call)
        {
            EXPECT_EQ(MelResult("int $outer = 2; catch(failsBelowMel())"), "1") << expression;
            EXPECT_EQ(MelString("whatIs \"$inner\""), "Unknown") << expression;
            EXPECT_EQ(MelString("whatIs \"$outer\""), "Unknown") << expression;
        }
        EXPECT_EQ(MelResult("int $x = 4; $x"), "4");
    }
}

TEST_F(MayaMelLimits, AnArrayTakesAtMostHalfTheMemoryTheProcessCanGet)
{
    // With 1 GB left, 800 MB of ints would fit but leave too little: refused before it is asked for.
    AddressSpaceCap cap(1);
    messages.clear();
    EXPECT_EQ(MelResult("int $a[]; catch($a[100000000] = 1)"), "1");
    EXPECT_TRUE(hasError("cannot grow to 100000001 elements (out of memory)"));
    EXPECT_EQ(MelResult("int $b[]; $b[1000000] = 1; size($b)"), "1000001");
}

TEST_F(MayaMelLimits, AFailureBelowMelWithUndoOffLeavesTheUndoQueueWorking)
{
    MHostValue ignored;
    EXPECT_FALSE(MHostExecuteMel("int $a[]; $a[9223372036854775807] = 1;", &ignored, false));
    ASSERT_TRUE(Mel("createNode transform -n undoneAfterFailure;"));
    ASSERT_FALSE(Node("undoneAfterFailure").isNull());
    ASSERT_TRUE(Mel("undo;"));
    EXPECT_TRUE(Node("undoneAfterFailure").isNull()) << "the creation went on the queue, not into a stale capture";
}

} // namespace MelLimitsTests
