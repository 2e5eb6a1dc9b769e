// Index tables of strand buffers: line strips, ribbon outlines and ribbon triangles, with empty and short strands.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/StrandIndexTables.h"

#include <gtest/gtest.h>

namespace StrandIndexTablesTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Hirsuvel::Vector3;
using Indices = std::vector<std::uint32_t>;

/// Ribbon vertices: two per point, the pair of point p at (0, p, 0) and (1, p, 0); the last pair collapses to one
/// place when the tip is closed.
std::vector<Vector3> RibbonPositions(const std::vector<int>& vertexCounts, bool closedTips)
{
    std::vector<Vector3> positions;
    for (const int count : vertexCounts)
    {
        for (int v = 0; v < count; ++v)
        {
            const bool tip = v >= count - 2;
            const float x = v % 2 == 1 && !(tip && closedTips) ? 1.0f : 0.0f;
            positions.emplace_back(x, float(v / 2), 0.0f);
        }
    }
    return positions;
}

TEST(StrandIndexTables, LineStripsSkipEmptyAndSinglePointStrands)
{
    const std::vector<std::int32_t> counts = {3, 0, 1, 2};
    const std::vector<std::int32_t> firsts = {0, 3, 3, 4};
    const Indices indices = BuildLineStripIndices({counts, firsts});
    EXPECT_EQ(indices, (Indices{0, 1, 1, 2, 4, 5}));
    EXPECT_EQ(BuildLineStripIndices({{}, {}}), Indices{});
}

TEST(StrandIndexTables, LineStripsHoldTwicePointsMinusStrands)
{
    const std::vector<std::int32_t> counts = {4, 2, 5};
    const std::vector<std::int32_t> firsts = {0, 4, 6};
    EXPECT_EQ(BuildLineStripIndices({counts, firsts}).size(), 2u * (11 - 3));
}

TEST(StrandIndexTables, RibbonOutlineDropsACollapsedTip)
{
    struct Case
    {
        const char* name;
        bool closedTip;
        Indices expected;
    };
    const std::vector<Case> cases = {
        {"open tip", false, {0, 1, 0, 2, 1, 3, 2, 4, 3, 5, 4, 5}},
        {"closed tip", true, {0, 1, 0, 2, 1, 3, 2, 4, 3, 5, 0, 0}},
    };
    const std::vector<std::int32_t> counts = {6};
    const std::vector<std::int32_t> firsts = {0};
    for (const Case& c : cases)
    {
        EXPECT_EQ(BuildRibbonOutlineIndices({counts, firsts}, RibbonPositions(counts, c.closedTip)), c.expected)
            << c.name;
    }
}

TEST(StrandIndexTables, RibbonOutlineTipToleranceIsOneHundredThousandth)
{
    const std::vector<std::int32_t> counts = {4};
    const std::vector<std::int32_t> firsts = {0};
    std::vector<Vector3> positions = RibbonPositions(counts, true);
    positions[3] = positions[2] + Vector3(0.5e-5f, 0.0f, 0.0f);
    EXPECT_EQ(BuildRibbonOutlineIndices({counts, firsts}, positions)[6], 0u) << "within the tolerance: no tip edge";
    positions[3] = positions[2] + Vector3(0.0f, 0.0f, 2e-5f);
    const Indices indices = BuildRibbonOutlineIndices({counts, firsts}, positions);
    EXPECT_EQ(indices[6], 2u);
    EXPECT_EQ(indices[7], 3u);
}

TEST(StrandIndexTables, RibbonTrianglesFollowEachStrandsOffset)
{
    const std::vector<std::int32_t> counts = {4, 0, 2, 6};
    const std::vector<std::int32_t> firsts = {0, 4, 4, 6};
    const Indices indices = BuildRibbonTriangleIndices({counts, firsts});
    const Indices expected = {0, 1, 2, 2, 1, 3, 6, 7, 8, 8, 7, 9, 8, 9, 10, 10, 9, 11};
    EXPECT_EQ(indices, expected);
    EXPECT_EQ(indices.size(), 3u * (12 - 2 * 3)) << "3 x (vertices - 2 x strands) over the non-empty strands";
}

} // namespace StrandIndexTablesTests
