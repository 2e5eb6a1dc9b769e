#include "Private/Hair/HairRenderingProperties.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

namespace RenderingPropertiesTests
{

using Zantiv::Hirsuvel::HairRenderingProperties;
using Zantiv::Plugins::Hirsuvel::HairRenderingPropertiesContainer;

TEST(HairRenderingProperties, NewRecord)
{
    const HairRenderingProperties record;
    EXPECT_TRUE(record.IsEnabled());
    EXPECT_EQ(record.GetStrandGroup(), 0);
    EXPECT_EQ(record.GetRadius(), 0.5f);
    EXPECT_EQ(record.GetRadiusMap(), nullptr);
    EXPECT_EQ(record.GetRadiusChannel(), 0);
    EXPECT_EQ(record.GetRadiusCurve(), nullptr);
    EXPECT_TRUE(record.GetReservedFlag());
    EXPECT_EQ(record.GetReservedValue(), 1.0f);
    EXPECT_EQ(record.GetReservedInt(), 0);
    EXPECT_STREQ(record.GetStrandGroupPattern(), "");
    EXPECT_TRUE(record.GetStrandGroupSet().IsEmpty());
    EXPECT_EQ(record.SampleRadiusMap(0.3f, 0.7f), 1.0f);
}

TEST(HairRenderingProperties, GroupsAndPatterns)
{
    struct Case
    {
        const char* pattern;
        unsigned group;
        std::vector<int> inside;
        std::vector<int> outside;
    };
    const Case cases[] = {
        {"1:4", 1, {1, 2, 4}, {0, 5}},   {"^3", 65535, {0, 2, 4}, {3}}, {"3:9", 3, {3, 9}, {2}},
        {"2,5", 2, {2, 5}, {3}},         {"-1", 65535, {0, 7}, {}},     {"12", 12, {12}, {11, 13}},
        {"99999999999", 65535, {}, {0}}, {"x", 65535, {}, {0}},
    };
    for (const Case& c : cases)
    {
        HairRenderingProperties record;
        record.SetStrandGroupPattern(c.pattern);
        EXPECT_EQ(record.GetStrandGroup(), c.group) << c.pattern;
        EXPECT_STREQ(record.GetStrandGroupPattern(), c.pattern);
        for (int group : c.inside)
        {
            EXPECT_TRUE(record.GetStrandGroupSet().IsInsideSet(group)) << c.pattern << " " << group;
        }
        for (int group : c.outside)
        {
            EXPECT_FALSE(record.GetStrandGroupSet().IsInsideSet(group)) << c.pattern << " " << group;
        }
    }
    HairRenderingProperties record;
    record.SetStrandGroup(12);
    EXPECT_STREQ(record.GetStrandGroupPattern(), "12");
    EXPECT_TRUE(record.GetStrandGroupSet().IsInsideSet(12));
    EXPECT_FALSE(record.GetStrandGroupSet().IsInsideSet(13));
    record.SetStrandGroup(0);
    EXPECT_STREQ(record.GetStrandGroupPattern(), "");

    HairTestSupport::ReportCapture capture;
    record.SetStrandGroupPattern(nullptr); // refused: no change
    EXPECT_EQ(capture.Failures(), 1u);

    // Copies share the map and curve pointers and copy the pattern and set.
    HairTestSupport::RampMap map(1.0f, 0.25f);
    record.SetRadiusMap(&map);
    record.SetStrandGroupPattern("4+");
    const HairRenderingProperties copy = record;
    EXPECT_EQ(copy.GetRadiusMap(), &map);
    EXPECT_TRUE(copy.GetStrandGroupSet().IsInsideSet(10));
    EXPECT_EQ(copy.SampleRadiusMap(0.5f, 0.0f), 0.75f);
}

TEST(HairRenderingPropertiesContainer, FirstMatchingEntry)
{
    HairRenderingPropertiesContainer container;
    auto* two = &container.GetOrAddProperties("2");
    container.GetOrAddProperties("");
    container.GetOrAddProperties("5");
    two = &container.GetEntry(0);
    EXPECT_EQ(container.GetCount(), 3);
    EXPECT_EQ(container.GetPropertiesForGroup(2), two);
    EXPECT_EQ(container.GetPropertiesForGroup(5), container.GetProperties(1));
    EXPECT_EQ(container.GetPropertiesForGroup(7), container.GetProperties(1));
    EXPECT_EQ(container.GetOrAddProperties("5").GetStrandGroup(), 5);
    EXPECT_EQ(container.GetCount(), 3);

    HairRenderingPropertiesContainer withoutDefault;
    withoutDefault.GetOrAddProperties("2");
    withoutDefault.GetOrAddProperties("5");
    EXPECT_EQ(withoutDefault.GetPropertiesForGroup(7), nullptr);
    EXPECT_EQ(withoutDefault.GetPropertiesForGroup(5), withoutDefault.GetProperties(1));
    ASSERT_NE(withoutDefault.GetDefaultProperties(), nullptr);
    EXPECT_EQ(withoutDefault.GetDefaultProperties()->GetRadius(), 0.5f);

    HairTestSupport::ReportCapture capture;
    EXPECT_EQ(withoutDefault.GetProperties(2), nullptr);
}

} // namespace RenderingPropertiesTests
