// Benchmarks of the surface operators on a plane mesh of about 100k triangles: surface comb of 1M strands of 10
// segments, grounding (GroundHair and Apply) of 100k strands of 10 points, and signed-distance queries of the push
// away from surface operator, ray queries of the resolve collisions operator and UV-to-world lookups of the weaver.
// Those built on closest-point searches run on 1, 2 and 8 threads beside the searches they replaced: grounding's
// root queries by the sphere search, push-away's queries by the signed-distance tree alone.
#include "Geometry/SignedDistance/SignedDistanceTree.h"
#include "Private/Hair/CommonHairSA.h"
#include "Private/HairPointDigest.h"
#include "Private/Mesh/InMemoryPolygonMeshSA.h"
#include "Private/Mesh/NearestTriangleFinder.h"
#include "Private/Operators/SurfaceAndWeaving/CollisionRayScene.h"
#include "Private/Operators/SurfaceAndWeaving/HairGrounder.h"
#include "Private/Operators/SurfaceAndWeaving/PushAwayFromSurface.h"
#include "Private/Operators/SurfaceAndWeaving/SurfaceComber.h"
#include "Private/Operators/SurfaceAndWeaving/Weaver.h"
#include "Private/ParallelFor.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <tbb/global_control.h>

#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SurfaceOperatorsBench
{

using namespace Zantiv::Hirsuvel;

namespace
{
class BenchHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new BenchHair(); }
};

// A size x size plane in y = 0 centred on the origin, of divisions x divisions quads (two triangles each).
InMemoryPolygonMeshSA MakePlane(float size, int divisions)
{
    std::vector<Vector3> vertices;
    for (int i = 0; i <= divisions; ++i)
    {
        for (int j = 0; j <= divisions; ++j)
        {
            vertices.push_back(Vector3((float(i) / float(divisions) - 0.5f) * size, 0.0f,
                                       (float(j) / float(divisions) - 0.5f) * size));
        }
    }
    std::vector<int> corners;
    for (int i = 0; i < divisions; ++i)
    {
        for (int j = 0; j < divisions; ++j)
        {
            const int a = i * (divisions + 1) + j;
            corners.insert(corners.end(), {a, a + 1, a + divisions + 2, a + divisions + 1});
        }
    }
    InMemoryPolygonMeshSA mesh;
    mesh.Set(vertices, std::vector<int>(std::size_t(divisions) * std::size_t(divisions), 4), corners);
    return mesh;
}

const InMemoryPolygonMeshSA& GetPlane()
{
    static const InMemoryPolygonMeshSA plane = MakePlane(100.0f, 224);
    return plane;
}

// strandCount strands on a square grid of roots over the plane, pointCount points along +Y with a slight lean,
// stored in object space, ids on, surface positions on the plane and strand transforms derived from it.
std::unique_ptr<BenchHair> MakeRootedHair(int strandCount, int pointCount)
{
    const InMemoryPolygonMeshSA& plane = GetPlane();
    const int side = int(std::ceil(std::sqrt(double(strandCount))));
    auto hair = std::make_unique<BenchHair>();
    hair->SetUsesStrandTopology(true);
    hair->SetHasSurfaceDependency(true);
    hair->SetHasStrandToObjectTransforms(true);
    hair->SetUsesStrandIds(true);
    hair->SetStrandCount(strandCount);
    hair->SetVertexCount(strandCount * pointCount);
    hair->SetCoordinateSpaceValue(CoordinateSpace_Object);
    std::vector<StrandTopology> topologies(static_cast<std::size_t>(strandCount));
    std::vector<Vector3> roots(static_cast<std::size_t>(strandCount));
    std::vector<Vector3> points(static_cast<std::size_t>(strandCount) * std::size_t(pointCount));
    for (int s = 0; s < strandCount; ++s)
    {
        topologies[std::size_t(s)] = StrandTopology{s * pointCount, pointCount};
        const Vector3 root((float(s % side) + 0.5f) / float(side) * 98.0f - 49.0f, 0.0f,
                           (float(s / side) + 0.5f) / float(side) * 98.0f - 49.0f);
        roots[std::size_t(s)] = root;
        for (int p = 0; p < pointCount; ++p)
        {
            points[std::size_t(s) * std::size_t(pointCount) + std::size_t(p)] =
                root + Vector3(0.01f * float(p), 0.1f * float(p), 0.0f);
        }
    }
    std::vector<MeshSurfacePosition> surface;
    plane.GetSurfaceDependenciesFromPositions(roots, surface, nullptr);
    std::vector<StrandTransform> identities(static_cast<std::size_t>(strandCount), StrandTransform::Identity());
    hair->SetStrandTopologies(0, strandCount, topologies.data());
    hair->SetVertices(0, int(points.size()), points.data(), CoordinateSpace_Object);
    hair->SetSurfaceDependencies(0, strandCount, surface.data());
    hair->SetStrandToObjectTransforms(0, strandCount, identities.data());
    hair->InvalidateCaches();
    hair->UpdateStrandTransformationsIfNeeded(&plane, false);
    return hair;
}

// Surface comb of 1M strands of 11 points (10 segments) with a kept comb field of four sinks. Items are strands; the
// label is a digest of the combed points.
void BM_SurfaceComb(benchmark::State& state)
{
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    constexpr int StrandCount = 1000000;
    const InMemoryPolygonMeshSA& plane = GetPlane();
    static const std::unique_ptr<BenchHair> source = MakeRootedHair(StrandCount, 11);
    SurfaceComber comber;
    comber.SetDistributionMesh(&plane);
    const Vector3 sinkPoints[] = {Vector3(-20.0f, 0.0f, 10.0f), Vector3(25.0f, 0.0f, -5.0f), Vector3(0.0f, 0.0f, 30.0f),
                                  Vector3(-10.0f, 0.0f, -30.0f)};
    std::vector<MeshSurfacePosition> surface;
    plane.GetSurfaceDependenciesFromPositions(std::vector<Vector3>(std::begin(sinkPoints), std::end(sinkPoints)),
                                              surface, nullptr);
    for (int k = 0; k < 4; ++k)
    {
        const int sink = comber.AddSink();
        comber.SetSinkSurfacePosition(sink, surface[std::size_t(k)].faceIndex,
                                      surface[std::size_t(k)].barycentricCoordinate);
        comber.SetSinkType(sink, k % 2 == 0 ? SurfaceComber::Repel : SurfaceComber::Attract);
    }
    auto hair = std::make_unique<BenchHair>();
    for (auto _ : state)
    {
        state.PauseTiming();
        hair = std::make_unique<BenchHair>();
        hair->CopyFrom(*source, true, true, true, true, true);
        comber.SetHair(hair.get());
        state.ResumeTiming();
        bool rebuilt = false;
        comber.Apply(rebuilt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount));
    // The label is a digest of the combed points as stored, so that a change made for speed can show that it left
    // every point bit for bit where it was.
    const std::optional<std::uint64_t> digest = HairPointDigest(*hair, hair->GetCoordinateSpace());
    state.SetLabel(digest ? fmt::format("points {:016x}", *digest) : std::string("points unreadable"));
}
BENCHMARK(BM_SurfaceComb)->ArgName("threads")->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Apply of a grounding of 100k strands of 10 points onto a moved copy of the plane. Items are strands.
void BM_GroundStrandsApply(benchmark::State& state)
{
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    constexpr int StrandCount = 100000;
    const InMemoryPolygonMeshSA& plane = GetPlane();
    static const std::unique_ptr<BenchHair> source = MakeRootedHair(StrandCount, 10);
    HairGrounder grounder;
    {
        auto hair = std::make_unique<BenchHair>();
        hair->CopyFrom(*source, true, true, true, true, true);
        grounder.GroundHair(*hair, StrandTransform::Identity(), plane, StrandTransform::Identity(), false);
    }
    InMemoryPolygonMeshSA moved = plane;
    std::vector<Vector3> vertices = plane.GetVertexArray();
    for (Vector3& v : vertices)
    {
        v[1] += 0.1f * std::sin(v[0] * 0.2f);
    }
    moved.SetVertices(0, int(vertices.size()), vertices.data());
    BenchHair surface;
    grounder.SetSurfaceDependencies(surface);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto hair = std::make_unique<BenchHair>();
        hair->CopyFrom(*source, true, true, true, true, true);
        state.ResumeTiming();
        grounder.Apply(surface, *hair, StrandTransform::Identity(), StrandTransform::Identity(), moved);
        benchmark::ClobberMemory();
        state.PauseTiming();
        hair.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount));
}
BENCHMARK(BM_GroundStrandsApply)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// GroundHair of 100k strands of 10 points onto the plane: the finder's build and one exact nearest-triangle query per
// root. Items are strands.
void BM_GroundHair(benchmark::State& state)
{
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    constexpr int StrandCount = 100000;
    static const std::unique_ptr<BenchHair> source = MakeRootedHair(StrandCount, 10);
    BenchHair hair;
    hair.CopyFrom(*source, true, true, true, true, true);
    HairGrounder grounder;
    for (auto _ : state)
    {
        grounder.GroundHair(hair, StrandTransform::Identity(), GetPlane(), StrandTransform::Identity(), false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount));
}
BENCHMARK(BM_GroundHair)->ArgName("threads")->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// What grounding's root queries cost by the sphere search the finder used before (the same roots and finder, built
// once outside the timing). Items are strands.
void BM_GroundHairRootsBySpheres(benchmark::State& state)
{
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    constexpr int StrandCount = 100000;
    static const std::unique_ptr<BenchHair> source = MakeRootedHair(StrandCount, 10);
    std::vector<Vector3> roots(static_cast<std::size_t>(StrandCount));
    for (int s = 0; s < StrandCount; ++s)
    {
        source->GetVertices(s * 10, 1, &roots[std::size_t(s)], CoordinateSpace_Object);
    }
    const StrandTransform identity = StrandTransform::Identity();
    const NearestTriangleFinder finder(&identity, &GetPlane(), &identity);
    for (auto _ : state)
    {
        std::atomic<int> found{0};
        const bool done =
            ParallelFor(0, StrandCount,
                        [&](int first, int last)
                        {
                            int local = 0;
                            for (int s = first; s < last; ++s)
                            {
                                Vector3 barycentric;
                                float squaredDistance = 0.0f;
                                int triangle = -1;
                                local += finder.FindNearestTriangleBySpheres(roots[std::size_t(s)], barycentric,
                                                                             squaredDistance, triangle, false)
                                             ? 1
                                             : 0;
                            }
                            found += local;
                        });
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(found.load());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount));
}
BENCHMARK(BM_GroundHairRootsBySpheres)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Push of 100k strands of 10 points rising from the plane, distance 0.1: every non-root point is one signed-distance
// query per pass, one pass. Items are queries.
void BM_PushAwayFromSurface(benchmark::State& state)
{
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    constexpr int StrandCount = 100000;
    constexpr int PointCount = 10;
    const InMemoryPolygonMeshSA& plane = GetPlane();
    static const std::unique_ptr<BenchHair> source = MakeRootedHair(StrandCount, PointCount);
    PushAwayFromSurface push;
    push.iterationCount_ = 1;
    PolygonMeshWithTransform target;
    target.mesh = &plane;
    push.SetTargetCollisionObjects(Zantiv::Span<const PolygonMeshWithTransform>(&target, 1), -1);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto hair = std::make_unique<BenchHair>();
        hair->CopyFrom(*source, true, true, true, true, true);
        state.ResumeTiming();
        push.Apply(*hair, nullptr);
        benchmark::ClobberMemory();
        state.PauseTiming();
        hair.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount) * (PointCount - 1));
}
BENCHMARK(BM_PushAwayFromSurface)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The signed-distance queries of that push (every non-root point of the strands, as they stand) on a record of the
// plane: state.range(1) 0 through Embree's hierarchy as the push asks them, 1 by the tree alone as it asked them
// before. Items are queries.
void BM_PushAwaySignedDistances(benchmark::State& state)
{
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    constexpr int StrandCount = 100000;
    constexpr int PointCount = 10;
    static const std::unique_ptr<BenchHair> source = MakeRootedHair(StrandCount, PointCount);
    static const std::unique_ptr<Zantiv::Geometry::SignedDistanceTree> tree = []
    {
        const InMemoryPolygonMeshSA& plane = GetPlane();
        auto record = std::make_unique<Zantiv::Geometry::SignedDistanceTree>();
        const std::vector<Vector3>& vertices = plane.GetVertexArray();
        record->V.resize(Eigen::Index(vertices.size()), 3);
        for (std::size_t v = 0; v < vertices.size(); ++v)
        {
            record->V.row(Eigen::Index(v)) << vertices[v][0], vertices[v][1], vertices[v][2];
        }
        std::vector<int> corners(std::size_t(plane.GetTriangleCount()) * 3u);
        plane.GetTriangleVertexIndices(0, plane.GetTriangleCount(), corners.data());
        record->F.resize(plane.GetTriangleCount(), 3);
        for (int t = 0; t < plane.GetTriangleCount(); ++t)
        {
            record->F.row(t) << corners[3u * std::size_t(t)], corners[3u * std::size_t(t) + 1u],
                corners[3u * std::size_t(t) + 2u];
        }
        record->Prepare();
        return record;
    }();
    std::vector<Vector3> points(std::size_t(StrandCount) * PointCount);
    source->GetVertices(0, int(points.size()), points.data(), CoordinateSpace_Object);
    const bool byTree = state.range(1) != 0;
    for (auto _ : state)
    {
        std::atomic<int> faces{0};
        const bool done = ParallelFor(0, StrandCount,
                                      [&](int first, int last)
                                      {
                                          Eigen::MatrixX3d point(1, 3);
                                          Eigen::VectorXd S;
                                          Eigen::VectorXi I;
                                          Eigen::MatrixX3d C;
                                          Eigen::MatrixX3d N;
                                          int local = 0;
                                          for (int s = first; s < last; ++s)
                                          {
                                              for (int p = 1; p < PointCount; ++p)
                                              {
                                                  const Vector3& q =
                                                      points[std::size_t(s) * PointCount + std::size_t(p)];
                                                  point << q[0], q[1], q[2];
                                                  if (byTree)
                                                  {
                                                      tree->SignedDistanceByTree(point, S, I, C, N);
                                                  }
                                                  else
                                                  {
                                                      tree->SignedDistance(point, S, I, C, N);
                                                  }
                                                  local += I(0);
                                              }
                                          }
                                          faces += local;
                                      });
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(faces.load());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount) * (PointCount - 1));
}
BENCHMARK(BM_PushAwaySignedDistances)
    ->ArgNames({"threads", "byTree"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Ray queries of the resolve-collisions scene: 100k strands of 10 points standing on the plane, each tested
// segment by segment against the plane mesh (no hits, so every segment is one ray), over all threads. Items are
// rays.
void BM_ResolveCollisionsRays(benchmark::State& state)
{
    constexpr int StrandCount = 100000;
    constexpr int PointCount = 10;
    static const std::unique_ptr<BenchHair> source = MakeRootedHair(StrandCount, PointCount);
    std::vector<Vector3> points(std::size_t(StrandCount) * PointCount);
    source->GetVertices(0, int(points.size()), points.data(), CoordinateSpace_Object);
    PolygonMeshWithTransform target;
    target.mesh = &GetPlane();
    CollisionRayScene scene;
    scene.Build(Zantiv::Span<const PolygonMeshWithTransform>(&target, 1));
    for (auto _ : state)
    {
        std::atomic<int> hits{0};
        const bool done = ParallelFor(0, StrandCount,
                                      [&](int first, int last)
                                      {
                                          for (int s = first; s < last; ++s)
                                          {
                                              const Vector3* strand = points.data() + std::size_t(s) * PointCount;
                                              hits += scene.FirstHitAlongStrand(strand, PointCount, nullptr, nullptr);
                                          }
                                      });
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(hits.load());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount) * (PointCount - 1));
}
BENCHMARK(BM_ResolveCollisionsRays)->Unit(benchmark::kMillisecond)->UseRealTime();

// Weaver UV-to-world mapping on one thread: 1M points spread over the UV layout of a 64 x 64 quad target (the
// lookup grid stops at 32 x 32 cells, so its cost grows with the triangles per cell).
// Items are lookups.
void BM_WeaverUvToWorld(benchmark::State& state)
{
    constexpr int Divisions = 64;
    Zantiv::Geometry::PolygonMesh target;
    {
        std::vector<Vector3> points;
        for (int j = 0; j <= Divisions; ++j)
        {
            for (int i = 0; i <= Divisions; ++i)
            {
                const float u = float(i) / float(Divisions);
                const float v = float(j) / float(Divisions);
                points.push_back(Vector3(u, v, 0.0f));
            }
        }
        std::vector<int> counts;
        std::vector<int> corners;
        for (int j = 0; j < Divisions; ++j)
        {
            for (int i = 0; i < Divisions; ++i)
            {
                const int a = j * (Divisions + 1) + i;
                counts.push_back(4);
                corners.insert(corners.end(), {a, a + 1, a + Divisions + 2, a + Divisions + 1});
            }
        }
        target.Set(points.data(), unsigned(points.size()), counts.data(), unsigned(counts.size()), corners.data(),
                   points.data(), unsigned(points.size()), corners.data());
        target.GetVertexNormals().assign(points.size(), Vector3(0.0f, 0.0f, 1.0f));
    }
    Weaver weaver;
    weaver.SetValue(Weaver::Value_TargetMesh, target);
    weaver.PrepareMeshes();
    constexpr int LookupCount = 1000000;
    std::vector<Vector3> queries;
    for (std::uint64_t k = 0; k < std::uint64_t(LookupCount); ++k)
    {
        queries.push_back(
            Vector3(float((k * 7919u) % 10007u) / 10007.0f, float((k * 104729u) % 9973u) / 9973.0f, 0.1f));
    }
    for (auto _ : state)
    {
        int mapped = 0;
        for (const Vector3& query : queries)
        {
            Vector3 out;
            mapped += weaver.MapPointToWorld(query, out, true, true) ? 1 : 0;
        }
        benchmark::DoNotOptimize(mapped);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(LookupCount));
}
BENCHMARK(BM_WeaverUvToWorld)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace SurfaceOperatorsBench
