// The core's texture-map interface over a Maya map plug: tiled file textures read through the tile cache that
// Prepare loads (bytes divided by 256, missing tiles white), other maps through the shading network, shared tile
// caches that outlive the map, parallel look-ups, and the binding of a node's colour attribute to its map.
#include "Tests/Plugins/Autodesk/Maya/MapPlugTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MayaMapUser.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MPxNode.h>

#include <thread>
#include <vector>

namespace TextureMapSATests
{
using Zantiv::Hirsuvel::TextureMapContext;
using Zantiv::Plugins::TextureMapSA;
using Zantiv::Plugins::TextureTileCache;
using Zantiv::Plugins::Vector3;
using Zantiv::Plugins::Autodesk::Maya::MayaMapUser;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::LockedPlug;
using Zantiv::Testing::CreateTestNode;
using Zantiv::Testing::ExpectColor;
using Zantiv::Testing::Mel;
using Zantiv::Testing::RegisterTestNode;

using TextureMapTest = Zantiv::Testing::MapPlugTest;

TEST_F(TextureMapTest, TiledTexturesAreReadThroughThePreparedTileCache)
{
    WriteImage("skin.1001.png", {255, 0, 0});
    WriteImage("skin.1002.png", {0, 128, 0});
    const LockedPlug plug(TexturedPlug(scratch_.File("skin.<UDIM>.png"), true));
    const TextureMapSA map(&plug);
    TextureMapContext context;
    map.Prepare(context);
    const TextureTileCache* tiles = TextureMapSA::GetTiles(context);
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->size(), 2u);
    EXPECT_EQ(tiles->count(0), 1u);
    EXPECT_EQ(tiles->count(1), 1u);

    const struct
    {
        Vector3 point;
        float r, g, b;
    } cases[] = {
        {Vector3(0.5f, 0.5f, 0.0f), 255.0f / 256.0f, 0.0f, 0.0f},
        {Vector3(1.25f, 0.75f, 0.0f), 0.0f, 0.5f, 0.0f},
        {Vector3(0.5f, 1.5f, 0.0f), 1.0f, 1.0f, 1.0f}, // tile 10 is not there
        {Vector3(2.5f, 0.5f, 0.0f), 1.0f, 1.0f, 1.0f},
    };
    std::vector<Vector3> points;
    for (const auto& c : cases)
    {
        Vector3 colour;
        map.GetColor(colour, context, c.point);
        ExpectColor(colour, c.r, c.g, c.b);
        EXPECT_FLOAT_EQ(map.GetValue(context, c.point), (c.r + c.g + c.b) / 3.0f);
        points.push_back(c.point);
    }
    EXPECT_FLOAT_EQ(map.GetValue(context, cases[0].point), 85.0f / 256.0f);

    std::vector<Vector3> colours(points.size());
    map.GetColors(points.data(), int(points.size()), colours.data(), context);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        ExpectColor(colours[i], cases[i].r, cases[i].g, cases[i].b);
    }
    EXPECT_FALSE(map.EvaluatesSurfacePositions());
    EXPECT_FALSE(map.IsAnimated());
}

TEST_F(TextureMapTest, AnUnpreparedContextReadsWhiteAndOtherMapsLeaveTheContextAlone)
{
    const LockedPlug plug(TexturedPlug(WriteImage("flat.png", {51, 102, 153}), false));
    const TextureMapSA map(&plug);
    TextureMapContext context;
    map.Prepare(context);
    EXPECT_EQ(context.data, nullptr);

    // A context that already holds something keeps it.
    auto held = std::make_shared<int>(3);
    context.data = held;
    map.Prepare(context);
    EXPECT_EQ(context.data, held);
    context.data.reset();

    Vector3 colour;
    map.GetColor(colour, context, Vector3(0.3f, 0.7f, 0.0f));
    ExpectColor(colour, 1.0f, 1.0f, 1.0f);
    // Surface look-ups and batches without tiles go through the texture itself.
    map.GetSurfaceColor(colour, Vector3(0.3f, 0.7f, 0.0f), nullptr);
    ExpectColor(colour, 0.2f, 0.4f, 0.6f, 1e-5f);
    EXPECT_NEAR(map.GetSurfaceValue(Vector3(0.3f, 0.7f, 0.0f), nullptr), 0.4f, 1e-5f);
    const Vector3 points[] = {Vector3(0.1f, 0.1f, 0.0f), Vector3(0.9f, 0.9f, 0.0f)};
    Vector3 colours[2];
    map.GetColors(points, 2, colours, context);
    ExpectColor(colours[1], 0.2f, 0.4f, 0.6f, 1e-5f);
    map.GetColors(points, 0, colours, context);
}

TEST_F(TextureMapTest, AnUnconnectedPlugGivesItsOwnColourAtSurfacePositions)
{
    const LockedPlug plug(MapPlug("target"));
    Mel("setAttr target.colorGain 0.25 0.5 0.75");
    const TextureMapSA map(&plug);
    TextureMapContext context;
    map.Prepare(context);
    EXPECT_EQ(context.data, nullptr);
    Vector3 colour;
    map.GetSurfaceColor(colour, Vector3(4.0f, 4.0f, 0.0f), nullptr);
    ExpectColor(colour, 0.25f, 0.5f, 0.75f);
}

TEST_F(TextureMapTest, ThePreparedTilesOutliveTheMapAndServeParallelReaders)
{
    WriteImage("skin.1001.png", {255, 0, 0});
    TextureMapContext context;
    {
        const LockedPlug plug(TexturedPlug(scratch_.File("skin.<UDIM>.png"), true));
        TextureMapSA(&plug).Prepare(context);
    }
    ASSERT_NE(TextureMapSA::GetTiles(context), nullptr);
    const LockedPlug other(MapPlug("other"));
    const TextureMapSA map(&other);
    std::vector<float> sums(4, 0.0f);
    std::vector<std::thread> readers;
    for (std::size_t t = 0; t < sums.size(); ++t)
    {
        readers.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 1000; ++i)
                {
                    sums[t] += map.GetValue(context, Vector3(float(i % 100) / 100.0f, 0.5f, 0.0f));
                }
            });
    }
    for (std::thread& reader : readers)
    {
        reader.join();
    }
    for (float sum : sums)
    {
        EXPECT_NEAR(sum, 1000.0f * 85.0f / 256.0f, 1e-2f);
    }
}

TEST(TextureMapTiles, LargeBatchesAnswerAsSingleLookUpsDo)
{
    // Two 64 x 64 tiles whose texels all differ, and a tile too short for its size (read white).
    auto tiles = std::make_shared<TextureTileCache>();
    for (const int id : {0, 11})
    {
        Zantiv::Plugins::TextureTileImage& tile = (*tiles)[id];
        tile.width = tile.height = 64;
        for (int y = 0; y < 64; ++y)
        {
            for (int x = 0; x < 64; ++x)
            {
                tile.pixels.insert(tile.pixels.end(),
                                   {std::uint8_t(4 * x), std::uint8_t(4 * y), std::uint8_t(id * 20 + x % 7), 255});
            }
        }
    }
    (*tiles)[1] = {64, 64, std::vector<std::uint8_t>(10, 0)};
    const TextureMapContext context = TextureMapSA::MakeTileContext(tiles);
    ASSERT_EQ(TextureMapSA::GetTiles(context), tiles.get());
    EXPECT_EQ(TextureMapSA::GetTiles(TextureMapSA::MakeTileContext(nullptr)), nullptr);

    // Enough points for the batch to be shared among threads, in runs on one tile and jumps between tiles.
    std::vector<Vector3> points;
    for (int i = 0; i < 50000; ++i)
    {
        const float along = float(i % 997) / 997.0f;
        const float tileU[] = {0.0f, 1.0f, 1.0f, 0.0f, -1.0f, 12.0f};
        const float tileV[] = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        const int kind = (i / 50 + i % 3) % 6;
        points.emplace_back(tileU[kind] + along, tileV[kind] + float((i * 31) % 64) / 64.0f, 0.0f);
    }
    const TextureMapSA map(nullptr);
    std::vector<Vector3> batch(points.size(), Vector3(9.0f, 9.0f, 9.0f));
    map.GetColors(points.data(), int(points.size()), batch.data(), context);
    int wrong = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        Vector3 single;
        map.GetColor(single, context, points[i]);
        wrong += batch[i] != single;
        wrong += map.GetValue(context, points[i]) != (single[0] + single[1] + single[2]) / 3.0f;
    }
    EXPECT_EQ(wrong, 0);
    ExpectColor(batch[0], 0.0f, 0.0f, 0.0f);
    Vector3 colour;
    map.GetColor(colour, context, Vector3(1.5f, 1.25f, 0.0f));
    ExpectColor(colour, 128.0f / 256.0f, 64.0f / 256.0f, (220.0f + 32 % 7) / 256.0f);
    map.GetColor(colour, context, Vector3(1.5f, 0.5f, 0.0f));
    ExpectColor(colour, 1.0f, 1.0f, 1.0f);
}

TEST(TextureMapShared, SharedHoldersDeleteWhatTheyWereGiven)
{
    EXPECT_EQ(Zantiv::Plugins::MakeSharedTextureMap(nullptr), nullptr);
    const LockedPlug* none = nullptr;
    auto map = Zantiv::Plugins::MakeSharedTextureMap(new TextureMapSA(none));
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->IsAnimated());
    auto tiles = Zantiv::Plugins::MakeSharedTileCache(new TextureTileCache{{3, {}}});
    EXPECT_EQ(tiles->size(), 1u);
}

/// A node with one colour attribute to bind and a flag to invert it.
class MapNode : public MPxNode
{
public:
    static void* Create() { return new MapNode(); }
    static MStatus Initialize()
    {
        MFnNumericAttribute numeric;
        map = numeric.createColor("map", "mp");
        invert = numeric.create("invert", "inv", MFnNumericData::kBoolean, 0);
        addAttribute(map);
        return addAttribute(invert);
    }
    static MObject map, invert;
};
MObject MapNode::map, MapNode::invert;

class TextureMapBinding : public Zantiv::Testing::MapPlugTest
{
protected:
    void SetUp() override
    {
        MapPlugTest::SetUp();
        ASSERT_TRUE(RegisterTestNode<MapNode>("TextureMapTestNodes", "textureMapTestNode", MTypeId(0x7f00, 40)));
        user = CreateTestNode<MapNode>("textureMapTestNode", "binder");
        ASSERT_NE(user, nullptr);
        node = Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("binder");
    }
    MObject node;
    MapNode* user = nullptr;
};

TEST_F(TextureMapBinding, AnUnconnectedAttributeBindsNothing)
{
    MDataBlock block = user->forceCache();
    MayaMapUser binding(block, node, MapNode::map, MapNode::invert);
    EXPECT_FALSE(binding.IsMapped());
    EXPECT_EQ(binding.GetPlug(), nullptr);
    EXPECT_EQ(binding.GetMap(), nullptr);
    EXPECT_FALSE(binding.GetPlugSampler().IsConnected());
    EXPECT_FALSE(binding.GetStrandSampler().HasMap());
    EXPECT_FLOAT_EQ(binding.GetStrandSampler().GetValue(0, 0.0f, 0.7f), 0.7f);
}

TEST_F(TextureMapBinding, AConnectedAttributeBindsBothSamplersWithTheInvertFlag)
{
    WriteImage("flat.png", {51, 102, 153});
    Mel("createNode file -n texture");
    Mel("setAttr -type \"string\" texture.fileTextureName \"" + scratch_.File("flat.png") + "\"");
    ASSERT_TRUE(Mel("connectAttr texture.outColor binder.map"));
    for (bool invert : {false, true})
    {
        Mel(std::string("setAttr binder.invert ") + (invert ? "1" : "0"));
        MDataBlock block = user->forceCache();
        MayaMapUser binding(block, node, MapNode::map, invert ? MapNode::invert : MObject());
        ASSERT_TRUE(binding.IsMapped());
        EXPECT_EQ(binding.GetPlug()->plug, MPlug(node, MapNode::map));
        EXPECT_EQ(binding.GetMap()->GetPlug(), binding.GetPlug());
        EXPECT_EQ(binding.GetPlugSampler().GetPlug(), binding.GetPlug());
        EXPECT_EQ(binding.GetStrandSampler().GetMap(), binding.GetMap());
        EXPECT_EQ(binding.GetPlugSampler().IsInverted(), invert);
        EXPECT_EQ(binding.GetStrandSampler().IsInverted(), invert);
        const Vector3 coordinates[] = {Vector3(0.5f, 0.5f, 0.0f)};
        binding.GetStrandSampler().SetStrandCoordinates(Zantiv::Span<const Vector3>(coordinates, 1));
        EXPECT_NEAR(binding.GetStrandSampler().GetValue(0, 0.0f, 0.0f), invert ? 0.6f : 0.4f, 1e-5f);
    }
}

} // namespace TextureMapSATests
