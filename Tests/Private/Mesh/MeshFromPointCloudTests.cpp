#include "Tests/Private/PointCloudTestSupport.h"

#include "NativeTools/AssertManager.h"
#include "NativeTools/Logger.h"
#include "Private/Mesh/MeshFromPointCloud.h"
#include "Private/Mesh/SurfaceBuilder.h"
#include "Private/ParallelFor.h"

#include <gtest/gtest.h>
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace MeshFromPointCloudTests
{

namespace
{

using namespace PointCloudTestSupport;
using Zantiv::Hirsuvel::MeshFromPointCloud;
using Zantiv::Hirsuvel::TriangleWeights;
using Triangles = std::vector<std::array<int, 3>>;

/// Failed checks go to a silent manager of their own while it lives.
class QuietChecks
{
public:
    QuietChecks()
        : logger_(Zantiv::Log::Level::None)
        , manager_(&logger_, nullptr)
        , previous_(*Zantiv::AssertManager::Instance())
    {
        manager_.stackDepth = 0;
        *Zantiv::AssertManager::Instance() = &manager_;
    }
    ~QuietChecks() { *Zantiv::AssertManager::Instance() = previous_; }
    QuietChecks(const QuietChecks&) = delete;
    QuietChecks& operator=(const QuietChecks&) = delete;

    std::uint32_t Count() const { return manager_.GetFailureCount(); }

private:
    Zantiv::Log::Logger logger_;
    Zantiv::AssertManager manager_;
    Zantiv::AssertManager* previous_;
};

std::shared_ptr<MeshFromPointCloud> Create(const std::vector<Vector3>& points, int method = 0)
{
    return MeshFromPointCloud::TryCreate(points, std::vector<Vector3>(points.size(), Vector3(0, 0, 1)), method);
}

float Area(const MeshFromPointCloud& mesh)
{
    float area = 0.0f;
    for (const auto& t : mesh.GetTriangles())
    {
        const Vector3& a = mesh.GetPoints()[static_cast<std::size_t>(t[0])];
        const Vector3& b = mesh.GetPoints()[static_cast<std::size_t>(t[1])];
        const Vector3& c = mesh.GetPoints()[static_cast<std::size_t>(t[2])];
        area += 0.5f * (b - a).cross(c - a).length();
    }
    return area;
}

/// Structure of a grown surface: ascending triangles, each once, no edge with more than two triangles.
void ExpectGrownSurface(const MeshFromPointCloud& mesh)
{
    std::set<std::array<int, 3>> seen;
    std::map<std::pair<int, int>, int> edges;
    for (const auto& t : mesh.GetTriangles())
    {
        EXPECT_TRUE(t[0] < t[1] && t[1] < t[2]);
        EXPECT_TRUE(seen.insert(t).second);
        ++edges[{t[0], t[1]}];
        ++edges[{t[1], t[2]}];
        ++edges[{t[0], t[2]}];
    }
    for (const auto& [edge, count] : edges)
    {
        EXPECT_LE(count, 2);
    }
}

std::set<int> UsedPoints(const MeshFromPointCloud& mesh)
{
    std::set<int> used;
    for (const auto& t : mesh.GetTriangles())
    {
        used.insert(t.begin(), t.end());
    }
    return used;
}

/// Weights are non-negative, sum to 1 and reproduce a point of the mesh no farther than the brute-force nearest
/// distance plus the closest-point tree's tolerance.
void ExpectGoodWeights(const MeshFromPointCloud& mesh, const Vector3& query)
{
    const TriangleWeights w = mesh.GetClosestTriangleWeights(query);
    Vector3 p(0, 0, 0);
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        ASSERT_GE(w.pointIndices[static_cast<std::size_t>(k)], 0);
        ASSERT_LT(w.pointIndices[static_cast<std::size_t>(k)], static_cast<int>(mesh.GetPoints().size()));
        EXPECT_GE(w.weights[static_cast<std::size_t>(k)], -1e-6f);
        sum += w.weights[static_cast<std::size_t>(k)];
        p += mesh.GetPoints()[static_cast<std::size_t>(w.pointIndices[static_cast<std::size_t>(k)])] *
             w.weights[static_cast<std::size_t>(k)];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
    EXPECT_TRUE(std::find(mesh.GetTriangles().begin(), mesh.GetTriangles().end(), w.pointIndices) !=
                mesh.GetTriangles().end());

    float nearest = std::numeric_limits<float>::max();
    for (const auto& t : mesh.GetTriangles())
    {
        // Sampled brute force over the triangle: fine enough next to the tolerance below.
        const Vector3& a = mesh.GetPoints()[static_cast<std::size_t>(t[0])];
        const Vector3& b = mesh.GetPoints()[static_cast<std::size_t>(t[1])];
        const Vector3& c = mesh.GetPoints()[static_cast<std::size_t>(t[2])];
        const int steps = 24;
        for (int i = 0; i <= steps; ++i)
        {
            for (int j = 0; i + j <= steps; ++j)
            {
                const float u = float(i) / steps;
                const float v = float(j) / steps;
                nearest = std::min(nearest, (a + (b - a) * u + (c - a) * v - query).length());
            }
        }
    }
    EXPECT_LE((p - query).length(), nearest * 1.011f + 0.002f);
}

TEST(MeshFromPointCloud, SmallAndDegenerateInputs)
{
    struct Case
    {
        const char* name;
        std::vector<Vector3> points;
        bool made;
        Triangles triangles;
    };
    const std::vector<Case> cases = {
        {"no point", {}, false, {}},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, false, {}},
        {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true, {{0, 1, 2}}},
        {"three collinear points", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true, {{0, 1, 2}}},
        {"three very close points", {{0, 0, 0}, {1e-7f, 0, 0}, {0, 1e-7f, 0}}, true, {{0, 1, 2}}},
        {"three points, two equal", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, false, {}},
        {"four collinear points", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, false, {}},
        {"four points on one site", {{1, 1, 1}, {1, 1, 1}, {1.000001f, 1, 1}, {1, 1, 1}}, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto mesh = Create(c.points);
        ASSERT_EQ(mesh != nullptr, c.made);
        if (mesh)
        {
            EXPECT_EQ(mesh->GetTriangles(), c.triangles);
            EXPECT_EQ(mesh->GetPoints().size(), c.points.size());
        }
    }
}

TEST(MeshFromPointCloud, PointsThatQuantiseAlikeCountOnce)
{
    // Point 3 rounds to the same multiple of 0.00001 as point 1: one planar triangle over the distinct positions.
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1.000002f, 0, 0.000001f}};
    const auto mesh = Create(points);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetTriangles().size(), 1u);
    EXPECT_EQ(UsedPoints(*mesh), (std::set<int>{0, 1, 2}));
}

TEST(MeshFromPointCloud, CoplanarPointsGiveThePlanarDelaunayTriangles)
{
    const std::vector<Vector3> points = JitteredPlanePoints(9, 5);
    for (int method : {0, 1})
    {
        const auto mesh = Create(points, method);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(UsedPoints(*mesh).size(), points.size());
        EXPECT_NEAR(Area(*mesh), 4.0f, 0.5f);
        for (const Vector3& q : {Vector3(0.1f, 0.2f, 0.3f), Vector3(-0.7f, 0.4f, -1.0f)})
        {
            ExpectGoodWeights(*mesh, q);
        }
    }
}

TEST(MeshFromPointCloud, PointsOnASphereGiveTheirConvexHull)
{
    const std::vector<Vector3> points = RandomSpherePoints(200, 9);
    for (int method : {0, 1, 7})
    {
        SCOPED_TRACE(method);
        const auto mesh = MeshFromPointCloud::TryCreate(points, points, method);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->GetTriangles().size(), 2 * points.size() - 4);
        EXPECT_EQ(UsedPoints(*mesh).size(), points.size());
    }
}

TEST(MeshFromPointCloud, SurfaceIsGrownOverASphereWithInnerPoints)
{
    std::vector<Vector3> points = RandomSpherePoints(300, 12);
    std::vector<Vector3> normals = points;
    for (const Vector3& inner : {Vector3(0.05f, 0.02f, -0.03f), Vector3(-0.1f, 0.1f, 0.0f)})
    {
        points.push_back(inner);
        normals.push_back(Vector3(0, 0, 1));
    }
    for (int method : {0, 1})
    {
        SCOPED_TRACE(method);
        const auto mesh = MeshFromPointCloud::TryCreate(points, normals, method);
        ASSERT_NE(mesh, nullptr);
        ExpectGrownSurface(*mesh);
        const std::set<int> used = UsedPoints(*mesh);
        if (method == 1)
        {
            // The inner points have no neighbours in their tangent planes that see them back. (With method 0 each
            // point offers its own seed face, so the inner pair may keep a face of its own.)
            EXPECT_EQ(used.count(300), 0u);
            EXPECT_EQ(used.count(301), 0u);
        }
        EXPECT_GE(used.size(), 290u);
        const float sphereArea = 4.0f * 3.14159265f;
        EXPECT_NEAR(Area(*mesh), sphereArea, 0.1f * sphereArea);
        ExpectGoodWeights(*mesh, Vector3(0.3f, 1.2f, -0.4f));
    }
}

TEST(MeshFromPointCloud, SurfaceIsGrownOverAWavySheet)
{
    std::vector<Vector3> points;
    std::vector<Vector3> normals;
    WavySheetPoints(14, 6, points, normals);
    for (int method : {0, 1})
    {
        SCOPED_TRACE(method);
        const auto mesh = MeshFromPointCloud::TryCreate(points, normals, method);
        ASSERT_NE(mesh, nullptr);
        ExpectGrownSurface(*mesh);
        EXPECT_GE(UsedPoints(*mesh).size(), points.size() * 95 / 100);
        // Seen from above the sheet covers a little more than [-1, 1]²; the grown surface misses little of it.
        // Along the border growth may add a few steep faces (folds up to a right angle are accepted).
        float projected = 0.0f;
        std::size_t steep = 0;
        for (const auto& t : mesh->GetTriangles())
        {
            const Vector3 n = (points[std::size_t(t[1])] - points[std::size_t(t[0])])
                                  .cross(points[std::size_t(t[2])] - points[std::size_t(t[0])]);
            projected += 0.5f * std::abs(n[2]);
            steep += std::abs(n.Normalized()[2]) < 0.7f ? 1 : 0;
        }
        EXPECT_NEAR(projected, 4.15f, 0.25f);
        EXPECT_LE(steep, mesh->GetTriangles().size() / 20);
        for (const Vector3& q : {Vector3(0.1f, 0.2f, 0.3f), Vector3(-0.5f, 0.6f, -0.2f), Vector3(3, 3, 1)})
        {
            ExpectGoodWeights(*mesh, q);
        }
    }
}

TEST(MeshFromPointCloud, WeightsAtVerticesAndEdges)
{
    const std::vector<Vector3> points = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    const auto mesh = Create(points);
    ASSERT_NE(mesh, nullptr);

    const TriangleWeights atVertex = mesh->GetClosestTriangleWeights(Vector3(2, 0, 0));
    EXPECT_EQ(atVertex.pointIndices, (std::array<int, 3>{0, 1, 2}));
    EXPECT_NEAR(atVertex.weights[0], 0.0f, 1e-6f);
    EXPECT_NEAR(atVertex.weights[1], 1.0f, 1e-6f);
    EXPECT_NEAR(atVertex.weights[2], 0.0f, 1e-6f);

    const TriangleWeights onEdge = mesh->GetClosestTriangleWeights(Vector3(1, 0, 0));
    EXPECT_NEAR(onEdge.weights[2], 0.0f, 1e-6f);
    EXPECT_NEAR(onEdge.weights[0], 0.5f, 1e-6f);

    // Far off the mesh: the weights of the closest mesh point (here the vertex (0, 2, 0)).
    const TriangleWeights far = mesh->GetClosestTriangleWeights(Vector3(-5, 9, 4));
    EXPECT_NEAR(far.weights[2], 1.0f, 1e-5f);
}

TEST(MeshFromPointCloud, QueriesWithoutATriangleStayInRangeAndFinite)
{
    // Three collinear points: the only triangle has no area, so the closest-point tree finds no triangle.
    const auto line = Create({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    ASSERT_NE(line, nullptr);
    const TriangleWeights nearEnd = line->GetClosestTriangleWeights(Vector3(2.2f, 0.1f, 0));
    EXPECT_EQ(nearEnd.pointIndices, (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(nearEnd.weights, (std::array<float, 3>{0, 0, 1}));

    const auto plane = Create(JitteredPlanePoints(5, 1));
    ASSERT_NE(plane, nullptr);
    for (const auto& mesh : {line, plane})
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const TriangleWeights w = mesh->GetClosestTriangleWeights(Vector3(nan, 0, nan));
        float sum = 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_GE(w.pointIndices[static_cast<std::size_t>(k)], 0);
            EXPECT_LT(w.pointIndices[static_cast<std::size_t>(k)], static_cast<int>(mesh->GetPoints().size()));
            EXPECT_TRUE(std::isfinite(w.weights[static_cast<std::size_t>(k)]));
            sum += w.weights[static_cast<std::size_t>(k)];
        }
        EXPECT_EQ(sum, 1.0f);
    }
}

TEST(MeshFromPointCloud, FailuresAreRaisedAsLogicErrors)
{
    std::vector<Vector3> points;
    std::vector<Vector3> normals;
    WavySheetPoints(8, 3, points, normals);
    const QuietChecks checks;

    const auto expectError = [&](const std::vector<Vector3>& withNormals, int method, const std::string& text)
    {
        try
        {
            MeshFromPointCloud::TryCreate(points, withNormals, method);
            ADD_FAILURE() << "no error for " << text;
        }
        catch (const std::logic_error& error)
        {
            EXPECT_EQ(std::string(error.what()), text);
        }
    };
    expectError(normals, 3, "Assert failed");
    // Zero normals give no tangent plane: no point keeps a filtered neighbour, so no seed and no triangle.
    expectError(std::vector<Vector3>(points.size(), Vector3(0, 0, 0)), 1, "faceCount > 0u");
    expectError({}, 1, "normals.size() == points.size()");
    EXPECT_EQ(checks.Count(), 3u);

    // Method 0 does not read the normals.
    EXPECT_NE(MeshFromPointCloud::TryCreate(points, {}, 0), nullptr);
}

TEST(MeshFromPointCloud, TrianglesOfFixedInputsStayExactlyTheSame)
{
    // The triangles of these inputs, in order, as they are made today over the Debian qhull 2020.2 library: a
    // change of the library may change them where growth breaks ties by order, any other change must not.
    std::vector<Vector3> sheet;
    std::vector<Vector3> sheetNormals;
    WavySheetPoints(30, 41, sheet, sheetNormals);
    std::vector<Vector3> sphere = RandomSpherePoints(400, 42);
    std::vector<Vector3> sphereNormals = sphere;
    const std::vector<Vector3> inner = RandomCubePoints(12, 43);
    for (const Vector3& p : inner)
    {
        sphere.push_back(p * 0.3f);
        sphereNormals.push_back(Vector3(0, 0, 1));
    }
    // Every fifth point repeated, and a few repeats that differ below the quantisation step.
    std::vector<Vector3> repeats = sheet;
    std::vector<Vector3> repeatNormals = sheetNormals;
    for (std::size_t i = 0; i < sheet.size(); i += 5)
    {
        repeats.push_back(sheet[i] + Vector3(0.0f, i % 2 ? 0.000001f : 0.0f, 0.0f));
        repeatNormals.push_back(sheetNormals[i]);
    }
    const std::vector<Vector3> hull = RandomSpherePoints(300, 44);
    std::vector<Vector3> plane = JitteredPlanePoints(20, 45);
    // A regular grid waved along x: its rows are rectangles, with many edges of equal length and cocircular corners.
    std::vector<Vector3> waved;
    std::vector<Vector3> wavedNormals;
    for (int i = 0; i < 20; ++i)
    {
        for (int j = 0; j < 20; ++j)
        {
            const float x = 0.1f * static_cast<float>(i) - 1.0f;
            waved.emplace_back(x, 0.1f * static_cast<float>(j), 0.2f * std::sin(3.0f * x));
            wavedNormals.emplace_back(-0.6f * std::cos(3.0f * x), 0.0f, 1.0f);
        }
    }

    struct Case
    {
        const char* name;
        const std::vector<Vector3>& points;
        const std::vector<Vector3>& normals;
        int method;
        std::size_t triangleCount;
        std::uint64_t fingerprint;
    };
    const std::vector<Case> cases = {
        {"sheet, nearest-neighbour seeds", sheet, sheetNormals, 0, 1781, 0x3af4989bf3bc4c4cull},
        {"sheet, filtered seeds", sheet, sheetNormals, 1, 1779, 0xe00ed5356a429a7full},
        {"sphere with inner points, nearest-neighbour seeds", sphere, sphereNormals, 0, 816, 0x549f50ead94a3b74ull},
        {"sphere with inner points, filtered seeds", sphere, sphereNormals, 1, 815, 0x40693c2690caef3aull},
        {"sheet with repeats, nearest-neighbour seeds", repeats, repeatNormals, 0, 1801, 0x5c72c7f05a2e84dfull},
        {"sheet with repeats, filtered seeds", repeats, repeatNormals, 1, 1799, 0xdee2b189edb70009ull},
        {"convex hull", hull, hull, 0, 596, 0x1edc87daba54e75bull},
        {"plane", plane, plane, 0, 781, 0x661ba4bc97b49badull},
        {"waved grid, nearest-neighbour seeds", waved, wavedNormals, 0, 756, 0x37b321827104b5e1ull},
        {"waved grid, filtered seeds", waved, wavedNormals, 1, 753, 0xe28a70f629d65a50ull},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto mesh = MeshFromPointCloud::TryCreate(c.points, c.normals, c.method);
        ASSERT_NE(mesh, nullptr);
        Fingerprint fingerprint;
        for (const auto& triangle : mesh->GetTriangles())
        {
            for (int index : triangle)
            {
                fingerprint.Add(index);
            }
        }
        EXPECT_EQ(mesh->GetTriangles().size(), c.triangleCount);
        EXPECT_EQ(fingerprint.Value(), c.fingerprint) << std::hex << fingerprint.Value();
    }
}

TEST(MeshFromPointCloud, MeshesDoNotDependOnTheNumberOfThreads)
{
    std::vector<Vector3> points;
    std::vector<Vector3> normals;
    WavySheetPoints(30, 46, points, normals);
    for (int method : {0, 1})
    {
        SCOPED_TRACE(method);
        Zantiv::Hirsuvel::ParallelLoopsEnabled = false;
        const auto serial = MeshFromPointCloud::TryCreate(points, normals, method);
        Zantiv::Hirsuvel::ParallelLoopsEnabled = true;
        ASSERT_NE(serial, nullptr);
        for (std::size_t threads : {1u, 2u, 7u})
        {
            SCOPED_TRACE(threads);
            const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
            const auto mesh = MeshFromPointCloud::TryCreate(points, normals, method);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->GetTriangles(), serial->GetTriangles());
        }
    }
}

TEST(MeshFromPointCloud, ConcurrentCreationAndQueriesMatchSerialOnes)
{
    std::vector<Vector3> points;
    std::vector<Vector3> normals;
    WavySheetPoints(12, 30, points, normals);

    const auto serial0 = MeshFromPointCloud::TryCreate(points, normals, 0);
    const auto serial1 = MeshFromPointCloud::TryCreate(points, normals, 1);
    ASSERT_NE(serial0, nullptr);
    ASSERT_NE(serial1, nullptr);
    std::vector<Triangles> concurrent(8);
    std::vector<std::thread> threads;
    for (int k = 0; k < 8; ++k)
    {
        threads.emplace_back(
            [&, k]
            {
                const auto mesh = MeshFromPointCloud::TryCreate(points, normals, k % 2);
                concurrent[static_cast<std::size_t>(k)] = mesh->GetTriangles();
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ(concurrent[static_cast<std::size_t>(k)], (k % 2 ? serial1 : serial0)->GetTriangles());
    }

    const std::vector<Vector3> queries = RandomCubePoints(2000, 31);
    std::vector<TriangleWeights> one(queries.size());
    std::vector<TriangleWeights> many(queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i)
    {
        one[i] = serial0->GetClosestTriangleWeights(queries[i]);
    }
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, queries.size(), 1),
                      [&](const auto& range)
                      {
                          for (std::size_t i = range.begin(); i != range.end(); ++i)
                          {
                              many[i] = serial0->GetClosestTriangleWeights(queries[i]);
                          }
                      });
    for (std::size_t i = 0; i < queries.size(); ++i)
    {
        EXPECT_EQ(one[i].pointIndices, many[i].pointIndices);
        EXPECT_EQ(one[i].weights, many[i].weights);
    }
}

} // namespace

} // namespace MeshFromPointCloudTests
