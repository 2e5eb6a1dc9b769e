// Mesh queries that derive from the whole geometry, on a grid of about 100,000 triangles: ray casts with and without
// intersection acceleration, closest points, the edge count and polygon UV ids; each also right after a point moved,
// when what a query keeps has to be made again.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MIntArray.h>
#include <maya/MPoint.h>

namespace MeshQueryBench
{

namespace
{
/// Quads per side: 224 x 224 quads make 100,352 triangles.
constexpr int kSide = 224;
constexpr int kRays = 1000;

/// A gently rolling grid over [0, kSide] x [0, kSide] with one UV per vertex, as mesh data.
MObject MakeGrid()
{
    MFloatPointArray points;
    MFloatArray u, v;
    for (int j = 0; j <= kSide; ++j)
        for (int i = 0; i <= kSide; ++i)
        {
            points.append(MFloatPoint(float(i), float(std::sin(0.3 * i) * std::cos(0.2 * j)), float(j)));
            u.append(float(i) / kSide);
            v.append(float(j) / kSide);
        }
    MIntArray counts(kSide * kSide, 4), connects;
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
            for (int corner : {j * (kSide + 1) + i, (j + 1) * (kSide + 1) + i, (j + 1) * (kSide + 1) + i + 1,
                               j * (kSide + 1) + i + 1})
                connects.append(corner);
    MObject data = MFnMeshData().create();
    MFnMesh mesh;
    mesh.create(int(points.length()), kSide * kSide, points, counts, connects, data);
    mesh.setUVs(u, v);
    mesh.assignUVs(counts, connects);
    return data;
}

/// Rays from above the grid straight down, spread over it.
std::vector<MFloatPoint> RayOrigins()
{
    std::vector<MFloatPoint> origins;
    for (int k = 0; k < kRays; ++k)
        origins.emplace_back(float(std::fmod(k * 7.31, kSide)), 5.0f, float(std::fmod(k * 3.17, kSide)));
    return origins;
}

bool CastDown(MFnMesh& mesh, const MFloatPoint& origin, MMeshIsectAccelParams* accel)
{
    MFloatPoint hit;
    float param = 0.0f, b1 = 0.0f, b2 = 0.0f;
    int face = -1, triangle = -1;
    return mesh.closestIntersection(origin, MFloatVector(0, -1, 0), nullptr, nullptr, false, MSpace::kObject, 100.0f,
                                    false, accel, hit, &param, &face, &triangle, &b1, &b2, 1e-6f);
}

/// Moves one vertex up and down, so that each call changes the geometry.
void Nudge(MFnMesh& mesh, int step)
{
    mesh.setPoint(kSide / 2, MPoint(kSide / 2, step % 2 == 0 ? 0.25 : 0.0, 0.0));
}

/// range(0): 1 with autoUniformGridParams(), 0 without.
void BM_ClosestIntersection(benchmark::State& state)
{
    MObject data = MakeGrid();
    MFnMesh mesh(data);
    MMeshIsectAccelParams params = MFnMesh::autoUniformGridParams();
    MMeshIsectAccelParams* accel = state.range(0) != 0 ? &params : nullptr;
    const std::vector<MFloatPoint> origins = RayOrigins();
    std::size_t next = 0, hits = 0;
    for (auto _ : state)
    {
        hits += CastDown(mesh, origins[next], accel) ? 1 : 0;
        next = (next + 1) % origins.size();
    }
    if (hits != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("a ray missed the grid");
    state.SetLabel(accel != nullptr ? "accelerated" : "no accelerator");
}
BENCHMARK(BM_ClosestIntersection)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// A ray cast right after a point moved: with an accelerator this pays for making it again.
void BM_ClosestIntersectionAfterEdit(benchmark::State& state)
{
    MObject data = MakeGrid();
    MFnMesh mesh(data);
    MMeshIsectAccelParams params = MFnMesh::autoUniformGridParams();
    MMeshIsectAccelParams* accel = state.range(0) != 0 ? &params : nullptr;
    const std::vector<MFloatPoint> origins = RayOrigins();
    int step = 0;
    for (auto _ : state)
    {
        Nudge(mesh, step);
        benchmark::DoNotOptimize(CastDown(mesh, origins[static_cast<std::size_t>(step) % origins.size()], accel));
        ++step;
    }
    state.SetLabel(accel != nullptr ? "accelerated" : "no accelerator");
}
BENCHMARK(BM_ClosestIntersectionAfterEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AllIntersections(benchmark::State& state)
{
    MObject data = MakeGrid();
    MFnMesh mesh(data);
    MMeshIsectAccelParams params = MFnMesh::autoUniformGridParams();
    MMeshIsectAccelParams* accel = state.range(0) != 0 ? &params : nullptr;
    const std::vector<MFloatPoint> origins = RayOrigins();
    std::size_t next = 0;
    MFloatPointArray hits;
    for (auto _ : state)
    {
        mesh.allIntersections(origins[next], MFloatVector(0, -1, 0), nullptr, nullptr, false, MSpace::kObject, 100.0f,
                              true, accel, true, hits, nullptr, nullptr, nullptr, nullptr, nullptr, 1e-6f);
        next = (next + 1) % origins.size();
    }
    state.SetLabel(accel != nullptr ? "accelerated" : "no accelerator");
}
BENCHMARK(BM_AllIntersections)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GetClosestPoint(benchmark::State& state)
{
    MObject data = MakeGrid();
    MFnMesh mesh(data);
    const std::vector<MFloatPoint> origins = RayOrigins();
    std::size_t next = 0;
    for (auto _ : state)
    {
        MPoint closest;
        int polygon = -1;
        mesh.getClosestPoint(MPoint(origins[next]), closest, MSpace::kObject, &polygon);
        benchmark::DoNotOptimize(polygon);
        next = (next + 1) % origins.size();
    }
}
BENCHMARK(BM_GetClosestPoint)->Unit(benchmark::kMicrosecond);

void BM_NumEdges(benchmark::State& state)
{
    MObject data = MakeGrid();
    MFnMesh mesh(data);
    int step = 0;
    for (auto _ : state)
    {
        if (state.range(0) != 0)
            Nudge(mesh, step++);
        benchmark::DoNotOptimize(mesh.numEdges());
    }
    state.SetLabel(state.range(0) != 0 ? "after a point moved" : "unchanged mesh");
}
BENCHMARK(BM_NumEdges)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// UV ids of polygons spread over the grid, one call each.
void BM_PolygonUVid(benchmark::State& state)
{
    MObject data = MakeGrid();
    MFnMesh mesh(data);
    int polygon = 0;
    for (auto _ : state)
    {
        int id = -1;
        mesh.getPolygonUVid(polygon, 2, id);
        benchmark::DoNotOptimize(id);
        polygon = (polygon + 7919) % (kSide * kSide);
    }
}
BENCHMARK(BM_PolygonUVid)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace MeshQueryBench
