#include "Private/Mesh/PointSearchTree.h"
#include "Private/Operators/Generators/GuideCircleGrid.h"
#include "Tests/Private/GeneratorTestSupport.h"
#include "Tests/Private/PointCloudTestSupport.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace GuideCircleGridTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using PointCloudTestSupport::Lattice;
using Matches = std::vector<std::pair<std::uint32_t, float>>;

std::vector<Vector3> RandomBox(int count, const Vector3& size, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
    {
        points.emplace_back(unit(random) * size[0], unit(random) * size[1], unit(random) * size[2]);
    }
    return points;
}

Matches Sorted(Matches matches)
{
    std::sort(matches.begin(), matches.end());
    return matches;
}

struct CircleCase
{
    std::string name;
    std::vector<Vector3> guides;
    std::vector<Vector3> queries;
    float radius;
    // Whether guides lie just inside the circles' edges, where the grid leaves the search to the tree.
    bool guidesOnEdges = false;
    // Each guide's own radius, at most radius; radius for every guide when empty.
    std::vector<float> radii = {};
};

// Radii from a share of the largest up to it, some guides without a circle.
std::vector<float> RandomRadii(std::size_t count, float largest, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> share(0.2f, 1.0f);
    std::vector<float> radii(count);
    for (std::size_t g = 0; g < count; ++g)
    {
        radii[g] = g % 17 == 3 ? 0.0f : largest * share(random);
    }
    radii[0] = largest;
    return radii;
}

// Queries a hair inside the circles of random guides, each in a random direction from its guide.
std::vector<Vector3> QueriesOnEdges(const std::vector<Vector3>& guides, const std::vector<float>& radii, int count,
                                    unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> guide(0, guides.size() - 1);
    std::normal_distribution<float> normal;
    std::vector<Vector3> queries;
    while (int(queries.size()) < count)
    {
        const std::size_t g = guide(random);
        const Vector3 direction(normal(random), normal(random), normal(random));
        if (radii[g] > 0.0f && direction.length() > 1e-3f)
        {
            queries.push_back(guides[g] + direction.Normalized() * (radii[g] * 0.9999f));
        }
    }
    return queries;
}

// Clusters of one to nine guides far apart, each guide a little off its cluster's centre, so that the cells about
// a cluster hold as many guides as it has; and queries about the clusters.
std::pair<std::vector<Vector3>, std::vector<Vector3>> Clusters(unsigned seed)
{
    std::vector<Vector3> guides;
    std::vector<Vector3> queries;
    const std::vector<Vector3> offsets = RandomBox(9, Vector3(0.05f, 0.05f, 0.05f), seed);
    for (int size = 1; size <= 9; ++size)
    {
        const Vector3 centre(10.0f * float(size), 0.0f, 0.0f);
        for (int g = 0; g < size; ++g)
        {
            guides.push_back(centre + offsets[std::size_t(g)]);
        }
        for (const Vector3& query : RandomBox(60, Vector3(0.6f, 0.6f, 0.6f), seed + unsigned(size)))
        {
            queries.push_back(centre + query);
        }
    }
    return {guides, queries};
}

std::vector<CircleCase> CircleCases()
{
    const auto clusters = Clusters(39u);
    std::vector<Vector3> withFarGuides = RandomBox(800, Vector3(1.0f, 1.0f, 0.0f), 3u);
    withFarGuides.insert(withFarGuides.end(), 40, Vector3(9999999.0f, 9999999.0f, 9999999.0f));
    std::vector<Vector3> latticeQueries = Lattice(6);
    for (const Vector3& p : Lattice(5))
    {
        latticeQueries.push_back(p + Vector3(0.5f, 0.5f, 0.5f));
    }
    const std::vector<Vector3> volumeGuides = RandomBox(400, Vector3(1.0f, 1.0f, 1.0f), 25u);
    const std::vector<float> volumeRadii = RandomRadii(volumeGuides.size(), 0.3f, 27u);
    return {
        {"guides on a plane, some far away", withFarGuides, RandomBox(3000, Vector3(1.2f, 1.2f, 0.0f), 5u), 0.1f},
        {"guides in a volume, queries beyond them", RandomBox(1000, Vector3(1.0f, 2.0f, 3.0f), 7u),
         RandomBox(3000, Vector3(2.0f, 3.0f, 4.0f), 9u), 0.4f},
        {"circles tiny against the box", RandomBox(500, Vector3(100.0f, 100.0f, 100.0f), 11u),
         RandomBox(2000, Vector3(100.0f, 100.0f, 100.0f), 13u), 0.01f},
        {"circles wider than the box", RandomBox(300, Vector3(1.0f, 1.0f, 1.0f), 15u),
         RandomBox(500, Vector3(1.0f, 1.0f, 1.0f), 17u), 5.0f},
        {"lattice, circles through the lattice points", Lattice(6), latticeQueries, 1.0f},
        {"lattice, lattice points just inside the circles", Lattice(6), latticeQueries, 1.00001f, true},
        {"circles of their own on a plane, some far away", withFarGuides,
         RandomBox(3000, Vector3(1.2f, 1.2f, 0.0f), 5u), 0.15f, false, RandomRadii(withFarGuides.size(), 0.15f, 19u)},
        {"circles of their own in a volume", RandomBox(1000, Vector3(1.0f, 2.0f, 3.0f), 7u),
         RandomBox(3000, Vector3(2.0f, 3.0f, 4.0f), 9u), 0.5f, false, RandomRadii(1000, 0.5f, 21u)},
        {"circles of their own, wider than the box", RandomBox(300, Vector3(1.0f, 1.0f, 1.0f), 15u),
         RandomBox(500, Vector3(1.0f, 1.0f, 1.0f), 17u), 5.0f, false, RandomRadii(300, 5.0f, 23u)},
        {"queries just inside circles of their own", volumeGuides, QueriesOnEdges(volumeGuides, volumeRadii, 5000, 29u),
         0.3f, false, volumeRadii},
        {"cells of one to nine guides", clusters.first, clusters.second, 0.5f},
    };
}

// Every search the grid answers finds the guides the tree's radius search by the largest radius finds whose own
// circle holds the query; it declines only for such guides just inside that search's edge.
TEST(GuideCircleGrid, FindsTheGuidesTheTreeFinds)
{
    for (const CircleCase& c : CircleCases())
    {
        SCOPED_TRACE(c.name);
        const bool ownRadii = !c.radii.empty();
        const GuideCircleGrid grid =
            ownRadii ? GuideCircleGrid(c.guides, c.radii, c.queries) : GuideCircleGrid(c.guides, c.queries, c.radius);
        const PointSearchTree tree(c.guides);
        int declined = 0;
        Matches found;
        Matches expected;
        for (const Vector3& query : c.queries)
        {
            tree.FindWithinRadius(query, c.radius * c.radius, expected);
            if (ownRadii)
            {
                expected.erase(std::remove_if(expected.begin(), expected.end(),
                                              [&](const std::pair<std::uint32_t, float>& m)
                                              { return !(c.radii[m.first] * c.radii[m.first] > m.second); }),
                               expected.end());
            }
            if (!grid.FindWithinRadius(query, found))
            {
                ++declined;
                const float edge = c.radius * c.radius * (1.0f - 1e-4f);
                EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                                        [&](const std::pair<std::uint32_t, float>& m) { return m.second >= edge; }));
                continue;
            }
            ASSERT_EQ(Sorted(found), Sorted(expected));
        }
        if (c.guidesOnEdges)
        {
            EXPECT_GT(declined, 0);
        }
        else
        {
            EXPECT_LT(declined, int(c.queries.size()) / 100 + 1);
        }
    }
}

// A grid over a box of its own answers every query as the grid over the queries' box does, queries outside the box
// included: the border cells take them.
TEST(GuideCircleGrid, AnyBoxGivesTheSameAnswers)
{
    for (const CircleCase& c : CircleCases())
    {
        SCOPED_TRACE(c.name);
        const std::vector<float> radii = c.radii.empty() ? std::vector<float>(c.guides.size(), c.radius) : c.radii;
        const GuideCircleGrid queried(c.guides, radii, c.queries);
        Vector3 low = c.queries.front();
        Vector3 high = low;
        for (const Vector3& query : c.queries)
        {
            for (int k = 0; k < 3; ++k)
            {
                low[k] = std::min(low[k], query[k]);
                high[k] = std::max(high[k], query[k]);
            }
        }
        const Vector3 centre = 0.5f * (low + high);
        const Vector3 half = 0.5f * (high - low);
        for (const float scale : {0.25f, 1.0f, 3.0f})
        {
            SCOPED_TRACE(scale);
            const GuideCircleGrid boxed(c.guides, radii, centre - scale * half, centre + scale * half);
            Matches expected;
            Matches found;
            for (const Vector3& query : c.queries)
            {
                const bool answered = queried.FindWithinRadius(query, expected);
                ASSERT_EQ(boxed.FindWithinRadius(query, found), answered);
                if (answered)
                {
                    ASSERT_EQ(Sorted(found), Sorted(expected));
                }
            }
        }
    }
}

// The guides are filed in blocks on several threads: every search gives the same matches in the same order with
// parallel loops off and on one, two and eight threads, declined searches included.
TEST(GuideCircleGrid, FilesTheSameOnAnyNumberOfThreads)
{
    const std::vector<Vector3> guides = RandomBox(3000, Vector3(1.0f, 1.0f, 0.2f), 31u);
    const std::vector<float> radii = RandomRadii(guides.size(), 0.08f, 33u);
    std::vector<Vector3> queries = RandomBox(4000, Vector3(1.1f, 1.1f, 0.3f), 35u);
    const std::vector<Vector3> onEdges = QueriesOnEdges(guides, radii, 1000, 37u);
    queries.insert(queries.end(), onEdges.begin(), onEdges.end());
    const auto search = [&]
    {
        const GuideCircleGrid grid(guides, radii, queries);
        std::vector<Matches> all;
        Matches found;
        for (const Vector3& query : queries)
        {
            const bool answered = grid.FindWithinRadius(query, found);
            all.push_back(answered ? found : Matches{{~0u, -1.0f}});
        }
        return all;
    };
    std::vector<Matches> serial;
    {
        HairTestSupport::ParallelSwitch off(false);
        serial = search();
    }
    for (const int threads : {1, 2, 8})
    {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
        EXPECT_TRUE(search() == serial);
    }
}

} // namespace
} // namespace GuideCircleGridTests
