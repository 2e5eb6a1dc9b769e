// Signed-distance throughput on a closed torus of about 100k triangles: record preparation, batched queries and
// one-point queries as the strand loops make them (also from several threads at once); on 1, 2 and 8 threads the
// queries through Embree's hierarchy beside the same queries searching from an unbounded start, beside the tree's
// own search and beside a bare Embree point query measuring the same triangles.
#include "Geometry/SignedDistance/NearVertexGrid.h"
#include "Geometry/SignedDistance/SignedDistanceTree.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace SignedDistanceBench
{

namespace
{

using Zantiv::Geometry::SignedDistanceTree;

// Generates a torus mesh and times preparing it and finding the surface point nearest to sample
// points. PreparedTorus builds the mesh once and shares it as const, while UnboundedTorus keeps a
// second one without its near-vertex grid. QueryPoints draws from the prepared mesh with a fixed
// seed, so the compared searches answer the same points. RunOnThreads owns the thread limit and
// the timing loop, and each compared benchmark hands it a callable that answers one point. Prepare
// has to run after V and F are filled and before the tree is queried.
constexpr double kPi = 3.14159265358979323846;
constexpr int kMajorSegments = 224;
constexpr int kMinorSegments = 224;

// Lays vertex (i, j) in row i * 224 + j, with i going around the ring and j around the tube. This
// gives 50,176 vertices and 100,352 triangles.
void FillTorus(SignedDistanceTree& tree)
{
    const double majorRadius = 1.0;
    const double minorRadius = 0.35;
    tree.V.resize(kMajorSegments * kMinorSegments, 3);
    for (int i = 0; i < kMajorSegments; ++i)
    {
        const double u = 2.0 * kPi * i / kMajorSegments;
        for (int j = 0; j < kMinorSegments; ++j)
        {
            const double v = 2.0 * kPi * j / kMinorSegments;
            const double w = majorRadius + minorRadius * std::cos(v);
            tree.V.row(i * kMinorSegments + j) << w * std::cos(u), w * std::sin(u), minorRadius * std::sin(v);
        }
    }
    // The modulo closes the surface in both directions: at(224, 0) is vertex 0 again, and at(0,
    // 224) is also vertex 0. Without it the last strip would refer to wrong rows or to rows past
    // the end of V.
    auto at = [](int i, int j) { return (i % kMajorSegments) * kMinorSegments + (j % kMinorSegments); };
    tree.F.resize(2 * kMajorSegments * kMinorSegments, 3);
    int f = 0;
    for (int i = 0; i < kMajorSegments; ++i)
    {
        for (int j = 0; j < kMinorSegments; ++j)
        {
            // Both triangles of a cell share the diagonal from (i, j) to (i + 1, j + 1) and wind
            // the same way, so their normals point out of the tube. Reversing one would make the
            // orientation inconsistent, and a signed distance depends on it.
            tree.F.row(f++) << at(i, j), at(i + 1, j), at(i + 1, j + 1);
            tree.F.row(f++) << at(i, j), at(i + 1, j + 1), at(i, j + 1);
        }
    }
}

const SignedDistanceTree& PreparedTorus()
{
    // The first call builds and prepares the mesh, and later calls return the same object.
    // Initialization of a local static is thread-safe, so benchmark threads may call this
    // together.
    static const std::unique_ptr<SignedDistanceTree> tree = []()
    {
        auto record = std::make_unique<SignedDistanceTree>();
        FillTorus(*record);
        record->Prepare();
        return record;
    }();
    return *tree;
}

// Points spread through the torus's box (kind 0), within a few hundredths of its surface (kind 1), or half of each
// (kind 2).
Eigen::MatrixX3d QueryPoints(int count, int kind)
{
    const SignedDistanceTree& tree = PreparedTorus();
    // The constant seed makes calls with the same count and kind return the same points, so their
    // timings can be compared.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> inBox(-1.5, 1.5);
    std::uniform_int_distribution<int> vertex(0, static_cast<int>(tree.V.rows()) - 1);
    std::normal_distribution<double> jitter(0.0, 0.03);
    Eigen::MatrixX3d points(count, 3);
    for (int i = 0; i < count; ++i)
    {
        // Kind 2 alternates: even rows fall in the box, odd rows near the surface. The box spans
        // 1.5 either way in x and y and 0.75 in z, while the torus reaches only 1.35 and 0.35, so
        // box points land both inside and outside it.
        if (kind == 0 || (kind == 2 && i % 2 == 0))
        {
            points.row(i) << inBox(random), inBox(random), 0.5 * inBox(random);
        }
        else
        {
            points.row(i) =
                tree.V.row(vertex(random)) + Eigen::RowVector3d(jitter(random), jitter(random), jitter(random));
        }
    }
    return points;
}

void BM_PrepareTorus100k(benchmark::State& state)
{
    SignedDistanceTree filled;
    FillTorus(filled);
    for (auto _ : state)
    {
        // A new tree in each round makes Prepare start from nothing. Copying V and F and
        // destroying the tree are therefore part of the measured time.
        SignedDistanceTree tree;
        tree.V = filled.V;
        tree.F = filled.F;
        tree.Prepare();
        benchmark::DoNotOptimize(tree.edgeSlotMap.data());
    }
    state.counters["faces"] = static_cast<double>(filled.F.rows());
}
BENCHMARK(BM_PrepareTorus100k)->Unit(benchmark::kMillisecond);

// The near-vertex grid alone, the part of preparation that starts the hierarchy's searches; bytes is its size.
void BM_NearVertexGridTorus100k(benchmark::State& state)
{
    const SignedDistanceTree& tree = PreparedTorus();
    // The grid takes flat arrays, three floats per vertex and three indices per triangle. They are
    // filled before the loop so that only building the grid is timed.
    std::vector<float> positions;
    for (Eigen::Index v = 0; v < tree.V.rows(); ++v)
    {
        for (Eigen::Index k = 0; k < 3; ++k)
        {
            positions.push_back(float(tree.V(v, k)));
        }
    }
    std::vector<std::uint32_t> corners;
    for (Eigen::Index f = 0; f < tree.F.rows(); ++f)
    {
        for (Eigen::Index k = 0; k < 3; ++k)
        {
            corners.push_back(std::uint32_t(tree.F(f, k)));
        }
    }
    for (auto _ : state)
    {
        const Zantiv::Geometry::NearVertexGrid grid(positions.data(), std::size_t(tree.V.rows()), corners.data(),
                                                    std::size_t(tree.F.rows()));
        benchmark::DoNotOptimize(&grid);
    }
    // The size is read from the grid that the prepared tree holds, so this needs a tree whose
    // nearVertices has not been reset, unlike the one from UnboundedTorus.
    state.counters["bytes"] = static_cast<double>(tree.nearVertices->GetMemoryBytes());
}
BENCHMARK(BM_NearVertexGridTorus100k)->Unit(benchmark::kMillisecond);

void BM_BatchQueriesTorus100k(benchmark::State& state)
{
    const SignedDistanceTree& tree = PreparedTorus();
    const Eigen::MatrixX3d points = QueryPoints(4096, static_cast<int>(state.range(0)));
    Eigen::VectorXd S;
    Eigen::VectorXi I;
    Eigen::MatrixX3d C;
    Eigen::MatrixX3d N;
    for (auto _ : state)
    {
        tree.SignedDistance(points, S, I, C, N);
        benchmark::DoNotOptimize(S.data());
    }
    state.SetItemsProcessed(state.iterations() * points.rows());
}
BENCHMARK(BM_BatchQueriesTorus100k)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SinglePointQueriesTorus100k(benchmark::State& state)
{
    const SignedDistanceTree& tree = PreparedTorus();
    // Static, so the benchmark's threads share one set of points, which is only read. The result
    // matrices below are locals, one set per thread.
    static const Eigen::MatrixX3d points = QueryPoints(4096, 2);
    Eigen::VectorXd S;
    Eigen::VectorXi I;
    Eigen::MatrixX3d C;
    Eigen::MatrixX3d N;
    // Threads start on neighbouring rows, 0 to 3 with four threads, so they don't all ask for the
    // same point at the same moment.
    Eigen::Index next = state.thread_index();
    for (auto _ : state)
    {
        tree.SignedDistance(points.row(next), S, I, C, N);
        benchmark::DoNotOptimize(S.data());
        next = (next + 1) % points.rows();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SinglePointQueriesTorus100k)->Threads(1)->Threads(4)->UseRealTime();

// Embree's closest-point query as its own documentation shows it, measuring each triangle by the tree's rule.
class BareEmbreeScene
{
public:
    explicit BareEmbreeScene(const SignedDistanceTree& tree)
        : tree_(tree)
    {
        device_ = rtcNewDevice(nullptr);
        scene_ = rtcNewScene(device_);
        RTCGeometry geometry = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
        // The stride is four floats, so vertex v starts at element 4 * v and its fourth float is
        // unused padding. The loop below must use the same stride.
        auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 4 * sizeof(float), std::size_t(tree.V.rows())));
        for (Eigen::Index v = 0; v < tree.V.rows(); ++v)
        {
            for (Eigen::Index k = 0; k < 3; ++k)
            {
                vertices[4 * v + k] = float(tree.V(v, k));
            }
        }
        // Triangles keep the row order of F, so the primID that Embree reports is directly a row
        // of F. Closest relies on this.
        auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), std::size_t(tree.F.rows())));
        for (Eigen::Index f = 0; f < tree.F.rows(); ++f)
        {
            for (Eigen::Index k = 0; k < 3; ++k)
            {
                indices[3 * f + k] = unsigned(tree.F(f, k));
            }
        }
        // The buffers must be filled before the geometry is committed. Attaching gives the scene
        // its own reference, so the local one can be released. Committing the scene builds the
        // hierarchy and has to come before any query.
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
    // The destructor releases the raw handles, so a copied object would release them a second
    // time.
    BareEmbreeScene(const BareEmbreeScene&) = delete;
    BareEmbreeScene& operator=(const BareEmbreeScene&) = delete;

    // Starts with an infinite radius so that no triangle is excluded, and lets Closest narrow it.
    // Embree receives the point as floats, but Closest measures from the original doubles. The
    // result is a row of F, or -1 if no triangle was accepted.
    int Nearest(const Eigen::RowVector3d& q) const
    {
        RTCPointQuery query;
        query.x = float(q(0));
        query.y = float(q(1));
        query.z = float(q(2));
        query.radius = std::numeric_limits<float>::infinity();
        query.time = 0.0f;
        RTCPointQueryContext context;
        rtcInitPointQueryContext(&context);
        Result result{&tree_, &q, std::numeric_limits<double>::infinity(), -1};
        rtcPointQuery(scene_, &query, &context, &Closest, &result);
        return result.face;
    }

private:
    // State of one query, passed to the callback through userPtr. The pointers own nothing; they
    // stay valid because rtcPointQuery returns only after its callbacks have finished.
    struct Result
    {
        const SignedDistanceTree* tree;
        const Eigen::RowVector3d* q;
        double squaredDistance;
        int face;
    };

    static bool Closest(RTCPointQueryFunctionArguments* arguments)
    {
        auto& result = *static_cast<Result*>(arguments->userPtr);
        Eigen::RowVector3d closest;
        const double d = Zantiv::Geometry::TriangleBoxTree::FaceSquaredDistance(
            *result.q, result.tree->V, result.tree->F, int(arguments->primID), closest);
        // The strict comparison keeps the first face found when several are equally near, as along
        // a shared edge.
        if (d < result.squaredDistance)
        {
            result.squaredDistance = d;
            result.face = int(arguments->primID);
            // Embree's radius is a plain distance while d is squared: d = 0.04 gives a radius of
            // 0.2. Returning true tells Embree that the radius changed, so it can skip boxes
            // farther away.
            arguments->query->radius = float(std::sqrt(d));
            return true;
        }
        return false;
    }

    // Only a reference is kept, so the tree must outlive the scene.
    const SignedDistanceTree& tree_;
    RTCDevice device_;
    RTCScene scene_;
};

// One-point queries of kind state.range(1) (see QueryPoints) on state.range(0) threads, each answered by query.
// Items are queries.
template <class Query>
void RunOnThreads(benchmark::State& state, const Query& query)
{
    // The limit applies while this object lives, so it must stay in scope around the timing loop.
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    const Eigen::MatrixX3d points = QueryPoints(1 << 15, static_cast<int>(state.range(1)));
    for (auto _ : state)
    {
        // A range of 256 points or fewer is not split further, which keeps scheduling cost small
        // beside the queries.
        tbb::parallel_for(tbb::blocked_range<Eigen::Index>(0, points.rows(), 256),
                          [&](const tbb::blocked_range<Eigen::Index>& range)
                          {
                              // Declared inside the task, so no two tasks write to the same
                              // results, and reused for the points of one range.
                              Eigen::VectorXd S;
                              Eigen::VectorXi I;
                              Eigen::MatrixX3d C;
                              Eigen::MatrixX3d N;
                              for (Eigen::Index i = range.begin(); i < range.end(); ++i)
                              {
                                  // The callable takes a whole matrix, so each row is first copied
                                  // into a temporary matrix of one row. The compared searches all
                                  // carry this cost.
                                  benchmark::DoNotOptimize(query(points.row(i), S, I, C, N));
                              }
                          });
    }
    state.SetItemsProcessed(state.iterations() * points.rows());
}

void BM_QueriesThroughHierarchy(benchmark::State& state)
{
    const SignedDistanceTree& tree = PreparedTorus();
    RunOnThreads(
        state,
        [&](const Eigen::MatrixX3d& q, Eigen::VectorXd& S, Eigen::VectorXi& I, Eigen::MatrixX3d& C, Eigen::MatrixX3d& N)
        {
            tree.SignedDistance(q, S, I, C, N);
            return I(0);
        });
}

// The torus searched from an unbounded start, as before the near-vertex grid.
const SignedDistanceTree& UnboundedTorus()
{
    static const std::unique_ptr<SignedDistanceTree> tree = []()
    {
        auto record = std::make_unique<SignedDistanceTree>();
        FillTorus(*record);
        record->Prepare();
        // Removed after Prepare, which creates it. This is done on a separate tree because the
        // prepared one is shared with benchmarks that use its grid.
        record->nearVertices.reset();
        return record;
    }();
    return *tree;
}

void BM_QueriesThroughHierarchyUnbounded(benchmark::State& state)
{
    const SignedDistanceTree& tree = UnboundedTorus();
    RunOnThreads(
        state,
        [&](const Eigen::MatrixX3d& q, Eigen::VectorXd& S, Eigen::VectorXi& I, Eigen::MatrixX3d& C, Eigen::MatrixX3d& N)
        {
            tree.SignedDistance(q, S, I, C, N);
            return I(0);
        });
}

void BM_QueriesByTree(benchmark::State& state)
{
    const SignedDistanceTree& tree = PreparedTorus();
    RunOnThreads(
        state,
        [&](const Eigen::MatrixX3d& q, Eigen::VectorXd& S, Eigen::VectorXi& I, Eigen::MatrixX3d& C, Eigen::MatrixX3d& N)
        {
            tree.SignedDistanceByTree(q, S, I, C, N);
            return I(0);
        });
}

// The nearest face alone, without the sign.
void BM_BareEmbreeNearestFace(benchmark::State& state)
{
    // Built on the first run and reused, so building the hierarchy stays outside the timing loop.
    // The torus is constructed before the scene and so is destroyed after it.
    static const BareEmbreeScene scene(PreparedTorus());
    RunOnThreads(state, [&](const Eigen::MatrixX3d& q, Eigen::VectorXd&, Eigen::VectorXi&, Eigen::MatrixX3d&,
                            Eigen::MatrixX3d&) { return scene.Nearest(q.row(0)); });
}

// Threads by kind of query points.
void ThreadsAndKinds(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"threads", "kind"});
    for (const int kind : {0, 1})
    {
        for (const int threads : {1, 2, 8})
        {
            // The order must match RunOnThreads, which reads threads from range(0) and kind from
            // range(1). The loops register six runs per benchmark.
            benchmark->Args({threads, kind});
        }
    }
    // Wall time is needed because much of the work runs on TBB's worker threads, whose processor
    // time the benchmark's default clock does not count.
    benchmark->UseRealTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_QueriesThroughHierarchy)->Apply(ThreadsAndKinds);
BENCHMARK(BM_QueriesThroughHierarchyUnbounded)->Apply(ThreadsAndKinds);
BENCHMARK(BM_QueriesByTree)->Apply(ThreadsAndKinds);
BENCHMARK(BM_BareEmbreeNearestFace)->Apply(ThreadsAndKinds);

} // namespace

} // namespace SignedDistanceBench
