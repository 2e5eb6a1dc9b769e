// Closest-point queries per second on a 100k-triangle surface: the bounding-box tree (through the transformed
// closest-point object) on one thread, and on 1, 2 and 8 threads the exact nearest-triangle finder beside the same
// finder with unbounded searches, beside its sphere search alone (what it was before) and beside Embree's own point
// query with a bare closest-point callback on the same mesh and queries.
#include "BenchMeshes.h"

#include "Geometry/Native/ClosestPointOnTriangle.h"
#include "Private/Mesh/NearestTriangleFinder.h"
#include "Private/Mesh/PointDistanceMesh.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <limits>

namespace ClosestPointBench
{

namespace
{

using namespace Zantiv;

const Bench::TriangleMeshSA& Surface()
{
    static const Bench::TriangleMeshSA surface = Bench::WavySurface();
    return surface;
}

const std::vector<Geometry::Vector3>& Queries()
{
    static const std::vector<Geometry::Vector3> queries = Bench::QueriesNearTheSurface(1 << 16);
    return queries;
}

// Runs query(k) for every query point on state.range(0) threads, once per iteration. Items are queries.
template <class Query>
void RunQueries(benchmark::State& state, const Query& query)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    const std::size_t count = Queries().size();
    for (auto _ : state)
    {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 256),
                          [&](const tbb::blocked_range<std::size_t>& range)
                          {
                              for (std::size_t k = range.begin(); k < range.end(); ++k)
                              {
                                  benchmark::DoNotOptimize(query(k));
                              }
                          });
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(count));
}

void BM_AabbTreeClosestPoint(benchmark::State& state)
{
    const Hirsuvel::PointDistanceMesh distances(Surface(), Geometry::Transform());
    const std::vector<Geometry::Vector3>& queries = Queries();
    std::size_t k = 0;
    for (auto _ : state)
    {
        Geometry::Vector3 closest;
        int face = -1;
        benchmark::DoNotOptimize(distances.GetClosestPoint(queries[k], closest, face));
        benchmark::DoNotOptimize(face);
        k = (k + 1) & (queries.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AabbTreeClosestPoint);

const Hirsuvel::NearestTriangleFinder& Finder()
{
    static const Geometry::Transform identity;
    static const Hirsuvel::NearestTriangleFinder finder(&identity, &Surface(), &identity);
    return finder;
}

const Hirsuvel::NearestTriangleFinder& UnboundedFinder()
{
    static const Geometry::Transform identity;
    static const Hirsuvel::NearestTriangleFinder finder(&identity, &Surface(), &identity,
                                                        Hirsuvel::NearestTriangleFinder::SearchStart::Unbounded);
    return finder;
}

void RunFinder(benchmark::State& state, const Hirsuvel::NearestTriangleFinder& finder)
{
    RunQueries(state,
               [&](std::size_t k)
               {
                   Geometry::Vector3 barycentric;
                   float squaredDistance = 0;
                   int triangle = -1;
                   finder.FindNearestTriangle(Queries()[k], barycentric, squaredDistance, triangle);
                   return triangle;
               });
}

void BM_NearestTriangleFinder(benchmark::State& state)
{
    RunFinder(state, Finder());
}

// Searches that start unbounded, as they did before the near-vertex grid.
void BM_NearestTriangleFinderUnbounded(benchmark::State& state)
{
    RunFinder(state, UnboundedFinder());
}

void BM_NearestTriangleFinderSpheres(benchmark::State& state)
{
    const Hirsuvel::NearestTriangleFinder& finder = Finder();
    RunQueries(state,
               [&](std::size_t k)
               {
                   Geometry::Vector3 barycentric;
                   float squaredDistance = 0;
                   int triangle = -1;
                   finder.FindNearestTriangleBySpheres(Queries()[k], barycentric, squaredDistance, triangle);
                   return triangle;
               });
}

// Embree's closest-point query as its own documentation shows it: one triangle geometry, and a callback that
// measures the triangle and shrinks the query radius.
class BareEmbreeScene
{
public:
    BareEmbreeScene()
    {
        const Bench::TriangleMeshSA& mesh = Surface();
        device_ = rtcNewDevice(nullptr);
        scene_ = rtcNewScene(device_);
        RTCGeometry geometry = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 4 * sizeof(float), mesh.Vertices().size()));
        for (std::size_t v = 0; v < mesh.Vertices().size(); ++v)
        {
            for (int k = 0; k < 3; ++k)
            {
                vertices[4 * v + std::size_t(k)] = mesh.Vertices()[v][k];
            }
        }
        auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), mesh.Triangles().size()));
        for (std::size_t t = 0; t < mesh.Triangles().size(); ++t)
        {
            for (int k = 0; k < 3; ++k)
            {
                indices[3 * t + std::size_t(k)] = unsigned(mesh.Triangles()[t][std::size_t(k)]);
            }
        }
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene_, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(scene_);
    }
    ~BareEmbreeScene()
    {
        rtcReleaseScene(scene_);
        rtcReleaseDevice(device_);
    }
    BareEmbreeScene(const BareEmbreeScene&) = delete;
    BareEmbreeScene& operator=(const BareEmbreeScene&) = delete;

    unsigned Nearest(const Geometry::Vector3& point) const
    {
        RTCPointQuery query;
        query.x = point[0];
        query.y = point[1];
        query.z = point[2];
        query.radius = std::numeric_limits<float>::infinity();
        query.time = 0.0f;
        RTCPointQueryContext context;
        rtcInitPointQueryContext(&context);
        Result result{&point, std::numeric_limits<float>::infinity(), 0};
        rtcPointQuery(scene_, &query, &context, &Closest, &result);
        return result.triangle;
    }

private:
    struct Result
    {
        const Geometry::Vector3* point;
        float squaredDistance;
        unsigned triangle;
    };

    static bool Closest(RTCPointQueryFunctionArguments* arguments)
    {
        auto& result = *static_cast<Result*>(arguments->userPtr);
        const auto& t = Surface().Triangles()[arguments->primID];
        const auto& v = Surface().Vertices();
        const float d = Hirsuvel::GetClosestPointOnTriangle(*result.point, v[std::size_t(t[0])], v[std::size_t(t[1])],
                                                            v[std::size_t(t[2])]);
        if (d < result.squaredDistance)
        {
            result.squaredDistance = d;
            result.triangle = arguments->primID;
            arguments->query->radius = std::sqrt(d);
            return true;
        }
        return false;
    }

    RTCDevice device_;
    RTCScene scene_;
};

void BM_EmbreeClosestPoint(benchmark::State& state)
{
    static const BareEmbreeScene scene;
    RunQueries(state, [&](std::size_t k) { return scene.Nearest(Queries()[k]); });
}

BENCHMARK(BM_NearestTriangleFinder)->Arg(1)->Arg(2)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestTriangleFinderUnbounded)->Arg(1)->Arg(2)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestTriangleFinderSpheres)->Arg(1)->Arg(2)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbreeClosestPoint)->Arg(1)->Arg(2)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AabbTreeBuild(benchmark::State& state)
{
    for (auto _ : state)
    {
        const Hirsuvel::PointDistanceMesh distances(Surface(), Geometry::Transform());
        benchmark::DoNotOptimize(&distances);
    }
    state.SetItemsProcessed(state.iterations() * Surface().GetTriangleCount());
}
BENCHMARK(BM_AabbTreeBuild)->Unit(benchmark::kMillisecond);

void BM_NearestTriangleFinderBuild(benchmark::State& state)
{
    const Geometry::Transform identity;
    for (auto _ : state)
    {
        const Hirsuvel::NearestTriangleFinder finder(&identity, &Surface(), &identity);
        benchmark::DoNotOptimize(&finder);
    }
    state.SetItemsProcessed(state.iterations() * Surface().GetTriangleCount());
}
BENCHMARK(BM_NearestTriangleFinderBuild)->Unit(benchmark::kMillisecond);

// The build without the near-vertex grid, as it was before; bytes is the grid's size in the finder with it.
void BM_NearestTriangleFinderBuildUnbounded(benchmark::State& state)
{
    const Geometry::Transform identity;
    for (auto _ : state)
    {
        const Hirsuvel::NearestTriangleFinder finder(&identity, &Surface(), &identity,
                                                     Hirsuvel::NearestTriangleFinder::SearchStart::Unbounded);
        benchmark::DoNotOptimize(&finder);
    }
    state.SetItemsProcessed(state.iterations() * Surface().GetTriangleCount());
    state.counters["bytes"] = static_cast<double>(Finder().GetStartingRadiusBytes());
}
BENCHMARK(BM_NearestTriangleFinderBuildUnbounded)->Unit(benchmark::kMillisecond);

// The build grounding makes: no near-vertex grid and no plane bounds of the candidates.
void BM_NearestTriangleFinderBuildWithoutPlanes(benchmark::State& state)
{
    const Geometry::Transform identity;
    for (auto _ : state)
    {
        const Hirsuvel::NearestTriangleFinder finder(&identity, &Surface(), &identity,
                                                     Hirsuvel::NearestTriangleFinder::SearchStart::Unbounded,
                                                     Hirsuvel::NearestTriangleFinder::CandidateBounds::None);
        benchmark::DoNotOptimize(&finder);
    }
    state.SetItemsProcessed(state.iterations() * Surface().GetTriangleCount());
}
BENCHMARK(BM_NearestTriangleFinderBuildWithoutPlanes)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace ClosestPointBench
