#include "PluginHairTestSupport.h"

#include "Private/Hair/IsolatedStrands.h"
#include "Private/SelectEvenSubset.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace IsolatedStrandsTests
{

using namespace Zantiv::Hirsuvel;
using PluginHairTestSupport::TestHair;

TEST(SelectEvenSubset, SpreadsTheChoiceOverTheOrder)
{
    std::vector<int> values = {10, 11, 12, 13, 14};
    EXPECT_EQ(SelectEvenSubset(values.data(), 5, 0.4f), 2);
    EXPECT_EQ(values[0], 12);
    EXPECT_EQ(values[1], 11);

    // Unsigned counts behave alike; nothing chosen for 0, everything kept (reordered) for 1.
    std::vector<int> unsignedValues = {10, 11, 12, 13, 14};
    EXPECT_EQ(SelectEvenSubset(unsignedValues.data(), 5u, 0.4f), 2u);
    EXPECT_EQ(unsignedValues, (std::vector<int>{12, 11, 10, 13, 14}));
    std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(SelectEvenSubset(all.data(), 8, 0.0f), 0);
    EXPECT_EQ(SelectEvenSubset(all.data(), 8, 1.0f), 8);
    std::vector<int> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(IsolatedStrands, VisibleStrands)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 10, 2);
    IsolatedStrands isolated;
    std::vector<int> visible;
    EXPECT_FALSE(isolated.GetVisibleStrands(hair, visible, 1.0f, 0.5f));

    isolated.isolatedStrandIds = {3, 8};
    ASSERT_TRUE(isolated.GetVisibleStrands(hair, visible, 1.0f, 0.0f));
    std::vector<int> sorted = visible;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{3, 8}));

    // t = floor((10 - 2) x 0.5) = 4 culled strands by bisection: 5, 2, (8 is isolated), 1, 4.
    visible.clear();
    ASSERT_TRUE(isolated.GetVisibleStrands(hair, visible, 1.0f, 0.5f));
    ASSERT_EQ(visible.size(), 6u);
    EXPECT_EQ(std::vector<int>(visible.begin() + 2, visible.end()), (std::vector<int>{5, 2, 1, 4}));

    // Thinning the isolated strands; ids the hair no longer has are dropped.
    isolated.isolatedStrandIds = {1, 4, 6, 9, 42};
    visible.clear();
    ASSERT_TRUE(isolated.GetVisibleStrands(hair, visible, 0.5f, 0.0f));
    EXPECT_EQ(visible.size(), 2u);
    for (int strand : visible)
    {
        EXPECT_TRUE(strand == 1 || strand == 4 || strand == 6 || strand == 9);
    }

    // A hair with ids is asked by id.
    hair.SetUsesStrandIds(true);
    std::vector<unsigned> ids;
    for (unsigned s = 0; s < 10; ++s)
    {
        ids.push_back(100 + s);
    }
    hair.SetStrandIds(0, 10, ids.data());
    isolated.isolatedStrandIds = {105, 3};
    visible.clear();
    ASSERT_TRUE(isolated.GetVisibleStrands(hair, visible, 1.0f, 0.25f));
    // Only strand 5 is found; t = floor(8 x 0.25) = 2 others, and 5's id is isolated.
    EXPECT_EQ(visible, (std::vector<int>{5, 2, 8}));

    // More isolated ids than strands: no culled strands.
    for (unsigned id = 0; id < 20; ++id)
    {
        isolated.isolatedStrandIds.insert(1000 + id);
    }
    visible.clear();
    ASSERT_TRUE(isolated.GetVisibleStrands(hair, visible, 1.0f, 1.0f));
    EXPECT_EQ(visible, (std::vector<int>{5}));
}

} // namespace IsolatedStrandsTests
