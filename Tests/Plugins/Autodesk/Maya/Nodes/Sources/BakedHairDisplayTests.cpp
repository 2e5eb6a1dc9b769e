// The strands a baked hair node shows: a share of them in the viewport, all of them while rendering or when asked
// for, and isolated strands (thinned to their rate) with a share of the others.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedHairDisplay.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

namespace BakedHairDisplayTests
{
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::BakedHairDisplay;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;

/// The x of every strand's root: strand i of a grid hair lies at x = i.
std::vector<int> ShownStrands(const Hair& hair)
{
    std::vector<int> strands;
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        strands.push_back(int(HairTestSupport::ReadStrand(hair, s, Zantiv::Hirsuvel::CoordinateSpace_Object)[0][0]));
    }
    return strands;
}

TEST(BakedHairDisplay, TheFractionAndWhetherTheWholeHairGoesOut)
{
    const struct
    {
        const char* name;
        float displayFraction;
        bool request, isolate, rendering;
        float fraction;
        bool full;
    } cases[] = {
        {"a tenth in the viewport", 0.1f, false, false, false, 0.1f, false},
        {"everything while rendering", 0.1f, false, false, true, 0.1f, true},
        {"a fraction of 1", 1.0f, false, false, false, 1.0f, true},
        {"the complete hair asked for", 0.1f, true, false, false, 1.0f, true},
        {"isolated strands are never the whole hair", 0.1f, false, true, false, 1.0f, false},
        {"isolated strands while rendering", 0.5f, false, true, true, 1.0f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BakedHairDisplay display;
        display.displayFraction = c.displayFraction;
        display.fullGeometryRequest = c.request;
        if (c.isolate)
        {
            display.isolated.isolatedStrandIds = {3};
        }
        EXPECT_EQ(display.GetFraction(), c.fraction);
        EXPECT_EQ(display.IsFullOutput(c.rendering), c.full);
    }
}

TEST(BakedHairDisplay, AFractionShowsAReproducibleShareOfTheStrands)
{
    Hair source;
    HairTestSupport::FillGridHair(source, 1000, 5);
    BakedHairDisplay display;
    Hair first, second;
    display.CopyShownStrands(source, first, nullptr);
    display.CopyShownStrands(source, second, nullptr);
    EXPECT_NEAR(first.GetStrandCount(), 100, 30);
    EXPECT_EQ(ShownStrands(first), ShownStrands(second));
    EXPECT_EQ(source.GetStrandCount(), 1000) << "the source keeps every strand";
}

TEST(BakedHairDisplay, IsolatedStrandsComeFirstWithAShareOfTheOthers)
{
    Hair source;
    HairTestSupport::FillGridHair(source, 10, 3);
    const struct
    {
        const char* name;
        float isolatedRate, culledRate;
        std::size_t count;
    } cases[] = {
        {"only the isolated strands", 1.0f, 0.0f, 2},
        {"half of the others too", 1.0f, 0.5f, 2 + 4},
        {"the isolated strands thinned", 0.5f, 0.0f, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BakedHairDisplay display;
        display.isolated.isolatedStrandIds = {4, 7};
        display.isolatedVisibilityRate = c.isolatedRate;
        display.culledVisibilityRate = c.culledRate;
        Hair shown;
        display.CopyShownStrands(source, shown, nullptr);
        const std::vector<int> strands = ShownStrands(shown);
        ASSERT_EQ(strands.size(), c.count);
        for (std::size_t i = 0; i < std::min<std::size_t>(strands.size(), c.count == 1 ? 1 : 2); ++i)
        {
            EXPECT_TRUE(strands[i] == 4 || strands[i] == 7) << "isolated strands first";
        }
    }
}

} // namespace BakedHairDisplayTests
