#include "Private/Operators/OperatorLimits.h"

#include "NativeTools/SystemTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace OperatorLimitsTests
{

using namespace Zantiv::Hirsuvel;

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

TEST(OperatorLimits, MemoryStepsAndHairSizesBeyondTheLimitsSayWhy)
{
    const double available = double(Zantiv::GetAvailableMemory());
    EXPECT_EQ(CheckMemory(0.0), "");
    EXPECT_EQ(CheckMemory(available / 2.0), "");
    EXPECT_TRUE(StartsWith(CheckMemory(available * 4.0), "would need ")) << CheckMemory(available * 4.0);
    EXPECT_NE(CheckMemory(available * 4.0).find(" available"), std::string::npos);
    EXPECT_EQ(CheckMemory(2048.0, 1024.0), "would need 2.0 KB of memory, more than the 1.0 KB available");
    EXPECT_EQ(CheckMemory(1024.0, 1024.0), "");
    for (const double unbounded : {std::numeric_limits<double>::infinity(), std::nan("")})
    {
        EXPECT_EQ(CheckMemory(unbounded), "would need unbounded amounts of memory, more than the " +
                                              CheckMemory(unbounded).substr(CheckMemory(unbounded).rfind("the ") + 4));
    }

    EXPECT_EQ(CheckSteps(MaximumOperatorSteps), "");
    EXPECT_EQ(CheckSteps(MaximumOperatorSteps * 2.0),
              "would take 2.2e+12 steps, more than the 1.1e+12 an evaluation may take");
    EXPECT_TRUE(StartsWith(CheckSteps(std::nan("")), "would take nan steps"));

    EXPECT_EQ(CheckHairSize(1000.0, 50000.0), "");
    EXPECT_EQ(CheckHairSize(4.0, 8589934588.0),
              "would need 4 strands and 8589934588 points, more than the 2147483647 a hair holds");
    EXPECT_TRUE(StartsWith(CheckHairSize(2147483648.0, 0.0), "would need 2147483648 strands"));

    EXPECT_EQ(DescribeExcess("count", 2147483647, "would need more"), "count: the value 2147483647 would need more");
}

} // namespace OperatorLimitsTests
