// Map sampling on Maya plugs: tile numbering and cached-tile reads, chunking of shading-network sampling, a map
// plug's own colour, UDIM file textures through the tile cache, other file textures through Maya's dynamics
// evaluation, a failed shading network, and the precomputed and common-layer samplers over a locked plug.
#include "Tests/Plugins/Autodesk/Maya/MapPlugTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMapFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MayaMapSampler.h"
#include "Private/Maps/PlugMapSampler.h"
#include "Tests/Support/CheckRecorder.h"

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace HostMapFunctionsTests
{
using Zantiv::Plugins::TextureTileCache;
using Zantiv::Plugins::TextureTileImage;
using Zantiv::Plugins::Vector3;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::LockedPlug;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::MayaMapSampler;
using Zantiv::Testing::Mel;
namespace Host = Zantiv::Plugins;

using Zantiv::Testing::ExpectColor;

/// A 4 x 4 grey tile whose pixel at row 1, column 2 is pure red.
TextureTileImage TileWithRedPixel()
{
    TextureTileImage tile;
    tile.width = 4;
    tile.height = 4;
    tile.pixels.assign(4 * 4 * 4, 128);
    std::uint8_t* red = tile.pixels.data() + (1 * 4 + 2) * 4;
    red[0] = 255;
    red[1] = 0;
    red[2] = 0;
    return tile;
}

TEST(HostMapTiles, TileIdsCountTenTilesPerRowAndRefuseCoordinatesOutsideThem)
{
    const struct
    {
        double u, v;
        std::optional<std::int32_t> tile;
    } cases[] = {
        {0.0, 0.0, 0},    {2.5, 1.25, 12}, {9.99, 0.5, 9},  {0.5, 3.0, 30},          {-0.5, 0.5, {}},
        {0.5, -0.01, {}}, {10.0, 0.0, {}}, {10.5, 0.5, {}}, {std::nan(""), 0.5, {}}, {0.5, 1e30, {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Host::TextureTileId(c.u, c.v), c.tile) << c.u << ", " << c.v;
    }
}

TEST(HostMapTiles, ACachedTileGivesItsPixelInEighthBitStepsAndEverythingElseWhite)
{
    TextureTileCache tiles;
    tiles[12] = TileWithRedPixel();
    tiles[3] = TextureTileImage{};
    TextureTileImage shortTile = TileWithRedPixel();
    shortTile.pixels.resize(10);
    tiles[4] = shortTile;

    ExpectColor(Host::Evaluate3(&tiles, MPoint(2.5, 1.25)), 255.0f / 256.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Host::EvaluateTileValue(&tiles, MPoint(2.5, 1.25)), 0.33203125f);
    ExpectColor(Host::Evaluate3(&tiles, MPoint(2.99, 1.99)), 0.5f, 0.5f, 0.5f);
    for (const MPoint& white :
         {MPoint(5.5, 0.5), MPoint(3.5, 0.5), MPoint(4.5, 0.5), MPoint(-0.5, 0.5), MPoint(12.5, 0.5)})
    {
        ExpectColor(Host::Evaluate3(&tiles, white), 1.0f, 1.0f, 1.0f);
    }
    ExpectColor(Host::Evaluate3(nullptr, MPoint(2.5, 1.25)), 1.0f, 1.0f, 1.0f);

    // A batch answers as single points do, for tiles of the first rows and for tiles far up alike, over several
    // blocks of the batch and a part block, and in a batch large enough to be shared among threads.
    tiles[2002] = TileWithRedPixel();
    ExpectColor(Host::Evaluate3(&tiles, MPoint(2.5, 200.25)), 255.0f / 256.0f, 0.0f, 0.0f);
    const std::vector<MPoint> kinds = {{2.5, 1.25}, {2.99, 1.99}, {5.5, 0.5},    {3.5, 0.5},    {4.5, 0.5},
                                       {-0.5, 0.5}, {12.5, 0.5},  {2.5, 200.25}, {2.5, 201.25}, {2.5, 1.25}};
    for (const int count : {75, 40000})
    {
        std::minstd_rand random(3);
        std::vector<MPoint> points;
        while (int(points.size()) < count)
        {
            // Runs of one kind and jumps between kinds; the pixel column changes from run to run.
            const MPoint& kind = kinds[random() % kinds.size()];
            const bool inside = kind.x >= 0.0 && kind.x < 10.0;
            const double u = inside ? std::floor(kind.x) + double(random() % 4) / 4.0 + 0.125 : kind.x;
            for (int k = 0; k < 3 && int(points.size()) < count; ++k)
            {
                points.push_back(MPoint(u, kind.y));
            }
        }
        std::vector<Vector3> batch(points.size(), Vector3(9.0f, 9.0f, 9.0f));
        Host::Evaluate3(&tiles, &points[0].x, int(points.size()), 4, batch.data());
        int wrong = 0;
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            wrong += batch[i] != Host::Evaluate3(&tiles, points[i]);
        }
        EXPECT_EQ(wrong, 0) << count << " points";
    }
}

TEST(HostMapTiles, ShadingNetworkSamplesGoInBoundedChunks)
{
    EXPECT_EQ(Host::ShadingNetworkChunks(600000), (std::vector<int>{262144, 262144, 75712}));
    EXPECT_EQ(Host::ShadingNetworkChunks(262144), (std::vector<int>{262144}));
    EXPECT_EQ(Host::ShadingNetworkChunks(1), (std::vector<int>{1}));
    EXPECT_TRUE(Host::ShadingNetworkChunks(0).empty());
}

using HostMapTest = Zantiv::Testing::MapPlugTest;

TEST_F(HostMapTest, AnUnconnectedPlugGivesItsOwnColourEverywhere)
{
    const LockedPlug plug(MapPlug("target"));
    Mel("setAttr target.colorGain 0.2 0.4 0.6");
    std::vector<MPoint> points = {MPoint(0.1, 0.1), MPoint(5.0, 7.0), MPoint(-3.0, 0.5)};
    std::vector<Vector3> out(points.size());
    TextureTileCache tiles;
    Host::Evaluate(&plug, &tiles);
    EXPECT_TRUE(tiles.empty());
    Host::Evaluate3(&plug, points.data(), int(points.size()), out.data(), &tiles);
    for (const Vector3& colour : out)
    {
        ExpectColor(colour, 0.2f, 0.4f, 0.6f);
    }
    EXPECT_FLOAT_EQ(Host::EvaluateTextureValue(&plug, MPoint(0.5, 0.5)), 0.4f);
    EXPECT_EQ(MayaMapSampler::Create(&plug, std::vector<Vector3>{Vector3(0.5f, 0.5f, 0.0f)}, false), nullptr);
}

TEST_F(HostMapTest, AUdimTextureIsLoadedOnceIntoTheCacheAndSampledFromIt)
{
    WriteImage("skin.1001.png", {255, 0, 0});
    WriteImage("skin.1013.png", {0, 0, 255});
    const LockedPlug plug(TexturedPlug(scratch_.File("skin.<UDIM>.png"), true));
    TextureTileCache tiles;
    Host::Evaluate(&plug, &tiles);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles.count(0), 1u);
    EXPECT_EQ(tiles.count(12), 1u);

    const float uvw[] = {0.5f, 0.5f, 0.0f, 2.5f, 1.25f, 0.0f, 1.5f, 0.5f, 0.0f};
    Vector3 out[3];
    Host::EvaluateBatch(&plug, uvw, 3, out, &tiles);
    ExpectColor(out[0], 255.0f / 256.0f, 0.0f, 0.0f);
    ExpectColor(out[1], 0.0f, 0.0f, 255.0f / 256.0f);
    ExpectColor(out[2], 1.0f, 1.0f, 1.0f);

    // The common layer's sampler over the same plug reads the tiles' pixels.
    Zantiv::Plugins::PlugMapSampler sampler(&plug, false);
    const std::vector<Vector3> coordinates = {Vector3(0.25f, 0.75f, 0.0f), Vector3(2.75f, 1.5f, 0.0f)};
    sampler.PrepareForSurfacePositions(Zantiv::Span<const Vector3>(coordinates.data(), int(coordinates.size())));
    ExpectColor(sampler.GetColor(0, 0.0f), 255.0f / 256.0f, 0.0f, 0.0f);
    ExpectColor(sampler.GetColor(1, 0.0f), 0.0f, 0.0f, 255.0f / 256.0f);
}

TEST_F(HostMapTest, AnotherFileTextureGoesThroughDynamicsEvaluation)
{
    const LockedPlug plug(TexturedPlug(WriteImage("flat.png", {51, 102, 153}), false));
    TextureTileCache tiles;
    Host::Evaluate(&plug, &tiles);
    EXPECT_TRUE(tiles.empty());
    ExpectColor(Host::EvaluateTextureColor(&plug, MPoint(0.3, 0.7)), 0.2f, 0.4f, 0.6f, 1e-5f);

    auto sampler = MayaMapSampler::Create(&plug, {Vector3(0.3f, 0.7f, 0.0f), Vector3(0.9f, 0.1f, 0.0f)}, true);
    ASSERT_NE(sampler, nullptr);
    EXPECT_EQ(sampler->GetTextureMap(), &plug);
    ExpectColor(sampler->GetColor(1), 0.8f, 0.6f, 0.4f, 1e-5f);
    EXPECT_NEAR(sampler->GetValue(0), 0.6f, 1e-5f);
}

TEST_F(HostMapTest, AFailedShadingNetworkGivesThePlugsColour)
{
    const LockedPlug plug(MapPlug("target"));
    Mel("createNode transform -n driver");
    Mel("setAttr driver.translate 0.2 0.4 0.6");
    ASSERT_TRUE(Mel("connectAttr driver.translate target.colorGain"));
    Zantiv::Testing::CheckRecorder checks;
    std::vector<MPoint> points(5, MPoint(0.5, 0.5));
    std::vector<Vector3> out(points.size(), Vector3(9.0f, 9.0f, 9.0f));
    Host::Evaluate3(&plug, points.data(), int(points.size()), out.data(), nullptr);
    for (const Vector3& colour : out)
    {
        ExpectColor(colour, 0.2f, 0.4f, 0.6f, 1e-6f);
    }
    EXPECT_GE(checks.Count(), 1u) << "the failed sampling is reported";
}

} // namespace HostMapFunctionsTests
