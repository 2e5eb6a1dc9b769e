#include "Private/Mesh/RectanglePacker.h"
#include "Private/Mesh/TextureAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace TextureAtlasTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using Zantiv::Geometry::Vector2;

bool Overlap(const PackRectangle& a, const PackRectangle& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(RectanglePacker, ExactAndTurnedFitsTakeTheWholeNode)
{
    RectanglePackerNode node(0, 0, 30, 20);
    PackRectangle exact{30, 20};
    EXPECT_EQ(node.Insert(exact), &node);
    EXPECT_FALSE(exact.flipped);
    PackRectangle more{1, 1};
    EXPECT_EQ(node.Insert(more), nullptr);

    node.Reset(0, 0, 30, 20);
    PackRectangle turned{20, 30};
    EXPECT_EQ(node.Insert(turned), &node);
    EXPECT_TRUE(turned.flipped);

    // A smaller rectangle splits the node and lands in its first part.
    node.Reset(0, 0, 30, 20);
    PackRectangle small{10, 20};
    RectanglePackerNode* part = node.Insert(small);
    ASSERT_NE(part, nullptr);
    EXPECT_NE(part, &node);
    EXPECT_EQ(part->Left(), 0);
    EXPECT_EQ(part->Width(), 10);
    EXPECT_EQ(part->Height(), 20);
    PackRectangle tooLarge{25, 5};
    EXPECT_EQ(node.Insert(tooLarge), nullptr);
}

TEST(RectanglePacker, OversizedRectangleFailsWithoutABin)
{
    PackRectangle a{100, 50};
    PackRectangle b{10, 101};
    std::vector<PackBin> bins;
    EXPECT_FALSE(PackRectangles({&a, &b}, 100, bins));
    EXPECT_TRUE(bins.empty());

    EXPECT_TRUE(PackRectangles({}, 100, bins));
    ASSERT_EQ(bins.size(), 1u);
    EXPECT_TRUE(bins[0].rectangles.empty());
}

TEST(RectanglePacker, RandomRectanglesArePlacedOnceWithoutOverlap)
{
    std::mt19937 engine(5);
    std::uniform_int_distribution<int> size(50, 900);
    for (int round = 0; round < 20; ++round)
    {
        std::vector<PackRectangle> storage(40);
        std::vector<PackRectangle*> rects;
        std::vector<std::pair<int, int>> sizes;
        for (PackRectangle& r : storage)
        {
            r.w = size(engine);
            r.h = size(engine);
            rects.push_back(&r);
            sizes.emplace_back(std::min(r.w, r.h), std::max(r.w, r.h));
        }
        std::vector<PackBin> bins;
        ASSERT_TRUE(PackRectangles(rects, 2000, bins));
        std::size_t placed = 0;
        for (const PackBin& bin : bins)
        {
            placed += bin.rectangles.size();
            for (std::size_t i = 0; i < bin.rectangles.size(); ++i)
            {
                const PackRectangle& a = *bin.rectangles[i];
                EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= bin.w && a.y + a.h <= bin.h);
                EXPECT_LE(bin.w, 2000);
                for (std::size_t j = i + 1; j < bin.rectangles.size(); ++j)
                {
                    EXPECT_FALSE(Overlap(a, *bin.rectangles[j]));
                }
            }
        }
        EXPECT_EQ(placed, storage.size());
        // Turned rectangles keep their sides.
        for (std::size_t k = 0; k < storage.size(); ++k)
        {
            EXPECT_EQ(std::make_pair(std::min(storage[k].w, storage[k].h), std::max(storage[k].w, storage[k].h)),
                      sizes[k]);
        }
    }
}

TEST(TextureAtlas, SingleIslandFillsTheSquareInsideItsMargin)
{
    TextureIslandGroups islands;
    islands[7][0] = TextureIsland{{Vector2(0, 0), Vector2(1, 1)}, {10, 11}};
    const std::vector<AtlasCoordinate> atlas = GenerateTextureAtlas(islands, false);
    ASSERT_EQ(atlas.size(), 2u);
    EXPECT_EQ(atlas[0].index, 10);
    EXPECT_EQ(atlas[1].index, 11);
    EXPECT_NEAR(atlas[0].u, 0.1f / 1.2f, 1e-5f);
    EXPECT_NEAR(atlas[0].v, 0.1f / 1.2f, 1e-5f);
    EXPECT_NEAR(atlas[1].u, 1.1f / 1.2f, 1e-5f);
    EXPECT_NEAR(atlas[1].v, 1.1f / 1.2f, 1e-5f);
    EXPECT_EQ(atlas[1].w, 0.0f);
    const auto& bounds = islands[7][0].bounds;
    EXPECT_NEAR(bounds.min()[0], -0.1f, 1e-6f);
    EXPECT_NEAR(bounds.max()[1], 1.1f, 1e-6f);
}

TEST(TextureAtlas, EmptyInputGivesAnEmptyAtlas)
{
    TextureIslandGroups islands;
    EXPECT_TRUE(GenerateTextureAtlas(islands, true).empty());
    islands[1][0] = TextureIsland{};
    EXPECT_TRUE(GenerateTextureAtlas(islands, false).empty());
    EXPECT_TRUE(islands[1][0].bounds.isEmpty());
}

/// Box of the mapped points of one set of indices.
struct Extent
{
    float minU = 2, minV = 2, maxU = -1, maxV = -1;
    void Add(const AtlasCoordinate& c)
    {
        minU = std::min(minU, c.u);
        minV = std::min(minV, c.v);
        maxU = std::max(maxU, c.u);
        maxV = std::max(maxV, c.v);
    }
    bool Overlaps(const Extent& o) const
    {
        const float e = 1e-5f;
        return minU < o.maxU - e && o.minU < maxU - e && minV < o.maxV - e && o.minV < maxV - e;
    }
};

/// Islands as squares of random size and place; each island's corner points carry index island * 4 + corner.
TextureIslandGroups RandomIslands(std::mt19937& engine, int groupCount, int islandsPerGroup)
{
    std::uniform_real_distribution<float> size(0.1f, 2.0f);
    std::uniform_real_distribution<float> place(-3.0f, 3.0f);
    TextureIslandGroups islands;
    int islandNumber = 0;
    for (int g = 0; g < groupCount; ++g)
    {
        // Islands of one group sit side by side along u, apart from each other.
        float u = place(engine);
        const float v = place(engine);
        for (int i = 0; i < islandsPerGroup; ++i)
        {
            const float w = size(engine);
            const float h = size(engine);
            TextureIsland island;
            island.points = {Vector2(u, v), Vector2(u + w, v), Vector2(u, v + h), Vector2(u + w, v + h)};
            for (int corner = 0; corner < 4; ++corner)
            {
                island.indices.push_back(islandNumber * 4 + corner);
            }
            islands[g * 3 + 1][i] = island;
            ++islandNumber;
            u += w + 0.5f;
        }
    }
    return islands;
}

TEST(TextureAtlas, GroupsAndTheirIslandsNeverOverlap)
{
    std::mt19937 engine(17);
    struct Case
    {
        int groups;
        int islandsPerGroup;
        bool sizeFromSums;
    };
    // Three equal squares do not fit the first bin side of the area rule (√3 sides): the side must grow.
    const std::vector<Case> cases = {{3, 1, false}, {12, 1, false}, {12, 1, true}, {6, 3, false}, {6, 2, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.groups << " groups of " << c.islandsPerGroup);
        TextureIslandGroups islands;
        if (c.groups == 3)
        {
            for (int g = 0; g < 3; ++g)
            {
                islands[g][0] = TextureIsland{{Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)},
                                              {g * 4, g * 4 + 1, g * 4 + 2, g * 4 + 3}};
            }
        }
        else
        {
            islands = RandomIslands(engine, c.groups, c.islandsPerGroup);
        }
        const std::vector<AtlasCoordinate> atlas = GenerateTextureAtlas(islands, c.sizeFromSums);
        const int islandCount = c.groups * c.islandsPerGroup;
        ASSERT_EQ(static_cast<int>(atlas.size()), islandCount * 4);
        std::vector<Extent> extents(static_cast<std::size_t>(islandCount));
        for (const AtlasCoordinate& coordinate : atlas)
        {
            EXPECT_TRUE(coordinate.u >= 0.0f && coordinate.u <= 1.0f && coordinate.v >= 0.0f && coordinate.v <= 1.0f);
            extents[static_cast<std::size_t>(coordinate.index / 4)].Add(coordinate);
        }
        for (std::size_t a = 0; a < extents.size(); ++a)
        {
            for (std::size_t b = a + 1; b < extents.size(); ++b)
            {
                EXPECT_FALSE(extents[a].Overlaps(extents[b])) << "islands " << a << " and " << b;
            }
        }
    }
}

} // namespace

} // namespace TextureAtlasTests
