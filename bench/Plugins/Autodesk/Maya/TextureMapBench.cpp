// Texture look-ups of the core through a Maya map's prepared tile cache, at strand coordinates in root order. Goal:
// 100 million look-ups per second or more, one at a time (GetValue) and in batches (GetColors).
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace TextureMapBench
{
namespace
{
using Zantiv::Hirsuvel::TextureMapContext;
using Zantiv::Plugins::TextureMapSA;
using Zantiv::Plugins::TextureTileCache;
using Zantiv::Plugins::Vector3;

/// Four 512 x 512 tiles around the origin, as Prepare leaves them for a tiled file texture.
TextureMapContext TiledContext()
{
    auto tiles = std::make_shared<TextureTileCache>();
    for (const int id : {0, 1, 10, 11})
    {
        Zantiv::Plugins::TextureTileImage& tile = (*tiles)[id];
        tile.width = tile.height = 512;
        tile.pixels.assign(std::size_t(512) * 512 * 4, std::uint8_t(id * 20));
    }
    return TextureMapSA::MakeTileContext(tiles);
}

/// Texture coordinates of strands spread over the four tiles, in the order generators make roots: face by face, so
/// that neighbouring strands lie near each other on the map (16 x 16 faces per tile, 16 roots per face).
std::vector<Vector3> Coordinates(std::size_t count)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> within(0.0f, 1.0f / 16.0f);
    std::vector<Vector3> points(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t face = (i / 16) % (32 * 32);
        const float u = float(face % 32) / 16.0f + within(random);
        const float v = float(face / 32) / 16.0f + within(random);
        points[i] = Vector3(u, v, 0.0f);
    }
    return points;
}

void BM_TextureMapTileValues(benchmark::State& state)
{
    const TextureMapSA map(nullptr);
    const TextureMapContext context = TiledContext();
    const std::vector<Vector3> points = Coordinates(1 << 20);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const Vector3& point : points)
        {
            sum += map.GetValue(context, point);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}
BENCHMARK(BM_TextureMapTileValues)->Unit(benchmark::kMillisecond);

void BM_TextureMapTileColourBatches(benchmark::State& state)
{
    const TextureMapSA map(nullptr);
    const TextureMapContext context = TiledContext();
    const std::vector<Vector3> points = Coordinates(1 << 20);
    std::vector<Vector3> colours(points.size());
    for (auto _ : state)
    {
        map.GetColors(points.data(), int(points.size()), colours.data(), context);
        benchmark::DoNotOptimize(colours.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}
BENCHMARK(BM_TextureMapTileColourBatches)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace TextureMapBench
