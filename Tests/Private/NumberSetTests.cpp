#include "HairTestSupport.h"
#include "Private/NumberSet.h"
#include "Private/StrandGroupApplicationTester.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace NumberSetTests
{

using Zantiv::NumberSet;
using Zantiv::Hirsuvel::StrandGroupApplicationTester;

namespace
{
struct PatternCase
{
    const char* pattern;
    std::vector<int> allowed;
    std::vector<int> refused;
    bool warns;
};

// Names each case by its pattern in test listings.
void PrintTo(const PatternCase& patternCase, std::ostream* out)
{
    *out << '"' << (patternCase.pattern != nullptr ? patternCase.pattern : "(null)") << '"';
}

// The groups -3 .. 25 that a pattern allows.
std::vector<int> AllowedGroups(const StrandGroupApplicationTester& tester, HairTestSupport::TestHair& hair)
{
    std::vector<int> allowed;
    for (int strand = 0; strand < hair.GetStrandCount(); ++strand)
    {
        if (tester.IsOperatorApplicableToStrand(strand))
        {
            allowed.push_back(tester.GetStrandGroup(strand));
        }
    }
    return allowed;
}
} // namespace

class GroupPatternTest : public ::testing::TestWithParam<PatternCase>
{
};

TEST_P(GroupPatternTest, AllowsExactlyTheGroupsOfThePattern)
{
    const PatternCase& patternCase = GetParam();
    HairTestSupport::ReportCapture capture;
    HairTestSupport::TestHair hair;
    HairTestSupport::FillGridHair(hair, 29, 2);
    hair.SetHasStrandGroups(true);
    std::vector<int> groups;
    for (int group = -3; group <= 25; ++group)
    {
        groups.push_back(group);
    }
    ASSERT_TRUE(hair.SetStrandGroups(0, int(groups.size()), groups.data()));

    StrandGroupApplicationTester tester;
    tester.Set(&hair);
    tester.SetAllowedGroupSet(patternCase.pattern);
    const std::vector<int> allowed = AllowedGroups(tester, hair);
    const bool everyGroup = !patternCase.allowed.empty() && patternCase.allowed.front() == 999;
    // Only a set that takes every group may skip reading the strands' groups.
    EXPECT_EQ(tester.AllowsEveryGroup(), everyGroup);
    if (everyGroup)
    {
        EXPECT_EQ(allowed, groups);
    }
    else
    {
        for (int group : patternCase.allowed)
        {
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), group), allowed.end()) << "group " << group;
        }
        for (int group : patternCase.refused)
        {
            EXPECT_EQ(std::find(allowed.begin(), allowed.end(), group), allowed.end()) << "group " << group;
        }
    }
    EXPECT_EQ(capture.log.messages.size(), patternCase.warns ? 1u : 0u) << patternCase.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, GroupPatternTest,
    ::testing::Values(PatternCase{nullptr, {999}, {}, false}, PatternCase{"", {999}, {}, false},
                      PatternCase{"3", {3}, {2, 4, 0}, false}, PatternCase{"3,", {3}, {2, 4}, false},
                      PatternCase{",3", {}, {3, 0}, true}, PatternCase{"2:5", {2, 3, 4, 5}, {1, 6}, false},
                      PatternCase{"2:5:2", {2, 4}, {3, 5, 6}, false}, PatternCase{"5:2", {}, {2, 3, 4, 5}, false},
                      PatternCase{"5:", {5}, {4, 6}, false}, PatternCase{"4+", {4, 5, 25}, {3, -1}, false},
                      PatternCase{"4-", {4, 0, -3}, {5}, false}, PatternCase{"+", {}, {0, 1}, true},
                      PatternCase{"^4", {3, 5, -3, 0}, {4}, false},
                      PatternCase{"^2:8:2", {1, 3, 5, 7, 9, 10}, {2, 4, 6, 8}, false},
                      PatternCase{"-1", {999}, {}, false}, PatternCase{"-1,3", {999}, {}, false},
                      PatternCase{"^-1", {}, {-3, 0, 3}, false}, PatternCase{"-1:-1:2", {-3, -1, 1, 25}, {0, 2}, false},
                      PatternCase{"-1-", {999}, {}, false}, PatternCase{"1,2,x,4", {1, 2}, {4, 3}, true},
                      PatternCase{" 7", {7}, {6, 8}, false}, PatternCase{"7 ", {7}, {6, 8}, false},
                      PatternCase{" ^7", {}, {7, 6}, true}, PatternCase{"1:2:3:4", {}, {1, 2}, true},
                      PatternCase{"a:5", {}, {5, 0}, true}, PatternCase{"1:9:0", {}, {1, 2, 9}, true},
                      PatternCase{"99999999999", {}, {0}, true}));

TEST(StrandGroupApplicationTester, HairWithoutGroupsAndSingleGroups)
{
    HairTestSupport::TestHair hair;
    HairTestSupport::FillGridHair(hair, 4, 2);
    StrandGroupApplicationTester tester;
    tester.Set(&hair);
    EXPECT_FALSE(tester.IsOperatorApplicableToStrand(0)); // no set assigned yet

    tester.SetAllowedGroupSet("0");
    std::vector<int> strands;
    tester.GetApplicableStrands(strands);
    EXPECT_EQ(strands, (std::vector<int>{0, 1, 2, 3}));
    tester.SetAllowedGroupSet("1");
    strands.clear();
    tester.GetApplicableStrands(strands);
    EXPECT_TRUE(strands.empty());

    hair.SetHasStrandGroups(true);
    const int groups[4] = {2, 0, 2, 5};
    hair.SetStrandGroups(0, 4, groups);
    tester.SetAllowedGroup(0);
    strands.clear();
    tester.GetApplicableStrands(strands);
    EXPECT_EQ(strands.size(), 4u);
    tester.SetAllowedGroup(2);
    strands = {-7};
    tester.GetApplicableStrands(strands); // appends
    EXPECT_EQ(strands, (std::vector<int>{-7, 0, 2}));
    EXPECT_EQ(tester.GetStrandGroup(99), 0);
}

TEST(NumberSet, ParseKeepsRangesBeforeTheFailingPartAndRejectsStepZero)
{
    NumberSet<int> set;
    EXPECT_FALSE(set.Parse("1,x"));
    ASSERT_EQ(set.GetRanges().size(), 1u);
    EXPECT_TRUE(set.IsInsideSet(1));
    EXPECT_FALSE(NumberSet<int>::ParseRange("1:9:0").IsValid());
    EXPECT_TRUE(NumberSet<int>::ParseRange("0:20:5").IsValid());
    EXPECT_TRUE(set.Parse("0:20:5"));
    EXPECT_TRUE(set.IsInsideSet(15));
    EXPECT_FALSE(set.IsInsideSet(16));
    EXPECT_FALSE(set.IsInsideSet(25));
}

TEST(StrandGroupApplicationTester, WarningNamesTheWholeText)
{
    HairTestSupport::ReportCapture capture;
    StrandGroupApplicationTester tester;
    tester.SetAllowedGroupSet("1,2,x,4");
    ASSERT_EQ(capture.log.messages.size(), 1u);
    EXPECT_EQ(capture.log.messages[0], L"\"1,2,x,4\" is not a valid expression");
    EXPECT_EQ(capture.log.levels[0], Zantiv::Log::Level::Warning);
}

TEST(NumberSet, AnInvalidRangeIsALogicError)
{
    HairTestSupport::ReportCapture capture;
    NumberSet<int> set;
    NumberSet<int>::Range range;
    range.valid = false;
    set.GetRanges().push_back(range);
    EXPECT_THROW(set.IsInsideSet(1), std::logic_error);
    EXPECT_EQ(capture.LastCondition(), "range.IsValid()");
}

} // namespace NumberSetTests
