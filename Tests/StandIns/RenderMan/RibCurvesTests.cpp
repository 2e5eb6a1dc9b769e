// Reading RIB Curves statements back and checking their counts.
#include "RenderMan/RibCurves.h"

#include <gtest/gtest.h>

namespace RibCurvesTests
{

struct CountCase
{
    const char* what;
    const char* text;
    bool agrees;
};

TEST(RibCurves, CountsOfPositionsWidthsAndUniformListsMustAgree)
{
    const std::vector<CountCase> cases = {
        {"linear",
         "Curves \"linear\" [2 3] \"nonperiodic\" \"P\" [0 0 0 0 1 0 1 0 0 1 1 0 1 2 0] \"width\" [1 1 1 1 1] "
         "\"uniform float scalpS\" [0 0] \"uniform float scalpT\" [0 0] \"uniform int index\" [0 1]\n",
         true},
        {"cubic, 7 points: 3 widths",
         "Curves \"cubic\" [7] \"nonperiodic\" \"P\" [0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0] \"width\" [0.5 0.5 "
         "0.5] \"uniform float scalpS\" [0] \"uniform float scalpT\" [0] \"uniform int index\" [0]\n",
         true},
        {"cubic with a width per vertex",
         "Curves \"cubic\" [4] \"nonperiodic\" \"P\" [0 0 0 0 0 0 0 0 0 0 0 0] \"width\" [1 1 1 1] "
         "\"uniform float scalpS\" [0] \"uniform float scalpT\" [0] \"uniform int index\" [0]\n",
         false},
        {"a position missing",
         "Curves \"linear\" [2] \"nonperiodic\" \"P\" [0 0 0 0 1] \"width\" [1 1] \"uniform float scalpS\" [0] "
         "\"uniform float scalpT\" [0] \"uniform int index\" [0]\n",
         false},
        {"an index short",
         "Curves \"linear\" [2 2] \"nonperiodic\" \"P\" [0 0 0 0 1 0 0 0 0 0 1 0] \"width\" [1 1 1 1] "
         "\"uniform float scalpS\" [0 0] \"uniform float scalpT\" [0 0] \"uniform int index\" [0]\n",
         false},
        {"no strands", "Curves \"cubic\" [] \"nonperiodic\" \"P\" [] \"constantwidth\" [0.5]\n", true},
    };
    for (const CountCase& test : cases)
    {
        std::vector<RenderMan::RibCurves> statements;
        std::string error;
        ASSERT_TRUE(RenderMan::ReadRibCurves(test.text, statements, error)) << test.what << ": " << error;
        ASSERT_EQ(statements.size(), 1u) << test.what;
        EXPECT_EQ(RenderMan::CheckRibCurvesCounts(statements[0]).empty(), test.agrees)
            << test.what << ": " << RenderMan::CheckRibCurvesCounts(statements[0]);
    }
}

TEST(RibCurves, MotionBlocksHoldOneStatementPerSampleAndBrokenOnesAreRefused)
{
    const std::string sample = "Curves \"linear\" [2] \"nonperiodic\" \"P\" [0 0 0 0 1 0] \"width\" [1 1] "
                               "\"uniform float scalpS\" [0] \"uniform float scalpT\" [0] \"uniform int index\" [0]\n";
    std::vector<RenderMan::RibCurves> statements;
    std::string error;
    ASSERT_TRUE(RenderMan::ReadRibCurves("MotionBegin [0 0.5]\n" + sample + sample + "MotionEnd\n", statements, error));
    EXPECT_EQ(statements.size(), 2u);
    EXPECT_EQ(RenderMan::VaryingCount(statements[1]), 2u);
    for (const char* broken : {"Curves \"linear\" [x] \"nonperiodic\"\n", "Curves linear [2]\n",
                               "Curves \"linear\" [2] \"nonperiodic\" \"P\" [0 0 0\n"})
    {
        statements.clear();
        EXPECT_FALSE(RenderMan::ReadRibCurves(broken, statements, error)) << broken;
        EXPECT_FALSE(error.empty()) << broken;
    }
}

} // namespace RibCurvesTests
