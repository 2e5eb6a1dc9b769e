#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include "Private/Maps/StrandMapSampler.h"
#include "Private/Operators/Generators/RootGenerator.h"
#include "Private/Operators/Generators/WeightedSampleEliminator.h"
#include "Private/Operators/Strands/PointKdTree.h"
#include "Private/ParallelFor.h"
#include "Private/RandomRealArray.h"
#include "Tests/Support/LargeAllocationGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace RootGeneratorTests
{

namespace
{

using namespace HairTestSupport;
using Zantiv::RandomSeed;
using Zantiv::Hirsuvel::InMemoryPolygonMeshSA;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::ParallelLoopsEnabled;
using Zantiv::Hirsuvel::PointKdTree;
using Zantiv::Hirsuvel::RandomRealArray;
using Zantiv::Hirsuvel::RootGenerator;
using Zantiv::Hirsuvel::UnsetVector;
using Zantiv::Hirsuvel::WeightedSampleEliminator;

const Zantiv::Core::OperatorDefinition& TestDefinition()
{
    static const Zantiv::Core::OperatorDefinition definition("TestRoots", 900, {});
    return definition;
}

// A generator whose acceptance test can be replaced.
class TestRootGenerator final : public RootGenerator
{
public:
    TestRootGenerator()
        : RootGenerator(6, TestDefinition())
    {
    }

    bool GetDistributionValue(const Vector3& textureCoordinate, const MeshSurfacePosition& position, float& value,
                              float threshold) const override
    {
        if (plainValue)
        {
            value = *plainValue;
            return !(value < threshold + 1e-5f);
        }
        if (!valueAt)
        {
            return RootGenerator::GetDistributionValue(textureCoordinate, position, value, threshold);
        }
        value = valueAt(textureCoordinate, position);
        return threshold <= value;
    }

    // When set, every candidate's value, accepted by the rule GetPlainDistributionValue promises; announcePlain
    // says so to the generation, which then decides the candidates without asking.
    std::optional<float> GetPlainDistributionValue() const override
    {
        return announcePlain ? plainValue : std::nullopt;
    }

    std::function<float(const Vector3&, const MeshSurfacePosition&)> valueAt;
    std::optional<float> plainValue;
    bool announcePlain = false;
};

std::vector<RootGenerator::GeneratedRoot> Generate(TestRootGenerator& generator,
                                                   RootGenerator::RootGenerationMethod method, bool* result = nullptr)
{
    RootGenerator::RootList list;
    const bool ok = generator.GenerateRoots(method, list);
    if (result != nullptr)
    {
        *result = ok;
    }
    return std::vector<RootGenerator::GeneratedRoot>(list.begin(), list.end());
}

// Parallel loops on for the test, restored afterwards.
class ParallelSwitch
{
public:
    explicit ParallelSwitch(bool on)
        : previous_(ParallelLoopsEnabled.load())
    {
        ParallelLoopsEnabled = on;
    }
    ~ParallelSwitch() { ParallelLoopsEnabled = previous_; }

private:
    bool previous_;
};

Vector3 SurfacePoint(const InMemoryPolygonMeshSA& mesh, const RootGenerator::GeneratedRoot& root)
{
    return Zantiv::Hirsuvel::GetSurfacePoint(mesh, root.surfacePosition.faceIndex,
                                             root.surfacePosition.barycentricCoordinate);
}

bool SameRoots(const std::vector<RootGenerator::GeneratedRoot>& a, const std::vector<RootGenerator::GeneratedRoot>& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].strandId != b[i].strandId || a[i].surfacePosition.faceIndex != b[i].surfacePosition.faceIndex ||
            a[i].surfacePosition.barycentricCoordinate != b[i].surfacePosition.barycentricCoordinate ||
            a[i].distributionValue != b[i].distributionValue)
        {
            return false;
        }
    }
    return true;
}

void ExpectUniqueIds(const std::vector<RootGenerator::GeneratedRoot>& roots)
{
    std::set<std::uint32_t> ids;
    for (const auto& root : roots)
    {
        EXPECT_NE(root.strandId, 0xFFFFFFFFu);
        ids.insert(root.strandId);
    }
    EXPECT_EQ(ids.size(), roots.size());
}

// Every method on a sphere and a plane: same roots with and without parallel loops, unique ids, roots on their
// triangles.
TEST(RootGenerator, EveryMethodIsReproducibleOnAnyNumberOfThreads)
{
    const InMemoryPolygonMeshSA sphere = MakeSphereMesh(10.0f, 12, 16);
    const InMemoryPolygonMeshSA plane = MakePlaneMesh(20.0f, 20.0f, 6, 6);
    for (const InMemoryPolygonMeshSA* mesh : {&sphere, &plane})
    {
        for (auto method :
             {RootGenerator::Uniform, RootGenerator::RandomUV, RootGenerator::RandomArea, RootGenerator::RandomFace,
              RootGenerator::Vertex, RootGenerator::FaceCenter, RootGenerator::Even})
        {
            SCOPED_TRACE(testing::Message() << "method " << int(method) << (mesh == &sphere ? " sphere" : " plane"));
            TestRootGenerator generator;
            generator.SetDistributionMesh(const_cast<InMemoryPolygonMeshSA*>(mesh));
            generator.SetGenerationMethod(method);
            generator.SetRootCount(500);
            generator.SetRandomSeed(7);
            generator.ResetRandomGenerator(2048);
            std::vector<RootGenerator::GeneratedRoot> parallel;
            std::vector<RootGenerator::GeneratedRoot> serial;
            {
                ParallelSwitch on(true);
                parallel = Generate(generator, method);
            }
            {
                ParallelSwitch off(false);
                serial = Generate(generator, method);
            }
            EXPECT_TRUE(SameRoots(parallel, serial));
            ASSERT_FALSE(parallel.empty());
            ExpectUniqueIds(parallel);
            for (const auto& root : parallel)
            {
                ASSERT_GE(root.surfacePosition.faceIndex, 0);
                ASSERT_LT(root.surfacePosition.faceIndex, mesh->GetTriangleCount());
                const Vector3& b = root.surfacePosition.barycentricCoordinate;
                EXPECT_NEAR(b[0] + b[1] + b[2], 1.0f, 1e-4f);
                EXPECT_GE(std::min({b[0], b[1], b[2]}), -1e-5f);
                EXPECT_EQ(root.distributionValue, 1.0f);
            }
            // A different seed moves the random roots.
            if (method == RootGenerator::RandomArea || method == RootGenerator::Even)
            {
                generator.SetRandomSeed(8);
                EXPECT_FALSE(SameRoots(parallel, Generate(generator, method)));
            }
        }
    }
}

TEST(RootGenerator, UniformGridCoversTheUnitSquareOnce)
{
    // One quad, texture coordinates over the unit square, split into two triangles along the diagonal.
    const InMemoryPolygonMeshSA plane = MakePlaneMesh(1.0f, 1.0f, 1, 1);
    TestRootGenerator generator;
    generator.SetDistributionMesh(const_cast<InMemoryPolygonMeshSA*>(&plane));
    generator.SetRootCount(100);
    const auto roots = Generate(generator, RootGenerator::Uniform);
    // Grid points (i / 10, j / 10) with i, j < 10; the lines u = 1 and v = 1 belong to no triangle. Points of
    // the diagonal may fall to float rounding of the scan lines, never twice.
    EXPECT_GE(roots.size(), 90u);
    EXPECT_LE(roots.size(), 100u);
    ExpectUniqueIds(roots);
    std::set<std::pair<int, int>> cells;
    for (const auto& root : roots)
    {
        const Vector3 p = SurfacePoint(plane, root); // x = u - 0.5, z = v - 0.5
        const float u = p[0] + 0.5f;
        const float v = p[2] + 0.5f;
        const int i = int(std::lround(u * 10.0f));
        const int j = int(std::lround(v * 10.0f));
        EXPECT_NEAR(u, float(i) / 10.0f, 1e-5f);
        EXPECT_NEAR(v, float(j) / 10.0f, 1e-5f);
        EXPECT_LT(i, 10);
        EXPECT_LT(j, 10);
        EXPECT_TRUE(cells.insert({i, j}).second) << i << ", " << j;
        // Candidates of a triangle are numbered on across its two halves.
        EXPECT_EQ(root.strandId / 10000u, std::uint32_t(root.surfacePosition.faceIndex));
    }
}

TEST(RootGenerator, UniformJitterMovesTheFirstTwoWeightsOppositely)
{
    const InMemoryPolygonMeshSA plane = MakePlaneMesh(1.0f, 1.0f, 1, 1);
    TestRootGenerator generator;
    generator.SetDistributionMesh(const_cast<InMemoryPolygonMeshSA*>(&plane));
    generator.SetRootCount(100);
    const auto straight = Generate(generator, RootGenerator::Uniform);
    generator.SetBarycentricJitter(0.1f);
    const auto jittered = Generate(generator, RootGenerator::Uniform);
    ASSERT_EQ(straight.size(), jittered.size());
    int moved = 0;
    for (std::size_t i = 0; i < straight.size(); ++i)
    {
        const Vector3& a = straight[i].surfacePosition.barycentricCoordinate;
        const Vector3& b = jittered[i].surfacePosition.barycentricCoordinate;
        EXPECT_EQ(straight[i].strandId, jittered[i].strandId);
        EXPECT_NEAR(b[0] - a[0], -(b[1] - a[1]), 1e-6f);
        EXPECT_EQ(a[2], b[2]);
        EXPECT_LE(std::abs(b[0] - a[0]), 0.1f + 1e-6f);
        moved += b[0] != a[0] ? 1 : 0;
    }
    EXPECT_GT(moved, 0);
}

TEST(RootGenerator, TextureBarycentricCoordinates)
{
    struct Case
    {
        float u[3];
        float v[3];
        float su;
        float sv;
        Vector3 expected;
    };
    const Case cases[] = {
        // A regular triangle: areas.
        {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.25f, 0.25f, Vector3(0.5f, 0.25f, 0.25f)},
        // A triangle without area: the distances to corners 0 and 1 decide.
        {{0.0f, 0.2f, 0.4f}, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, Vector3(1.0f, 0.0f, 0.0f)},
        {{0.0f, 0.2f, 0.4f}, {0.0f, 0.0f, 0.0f}, 0.1f, 0.0f, Vector3(0.5f, 0.5f, 0.0f)},
        // Corners 0 and 1 at the same point as the candidate: corner 0, never NaN.
        {{0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}, 0.3f, 0.3f, Vector3(1.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        const Vector3 b = RootGenerator::GetTextureBarycentricCoordinate(c.u, c.v, c.su, c.sv);
        ExpectNear(b, c.expected, 1e-5f);
    }
}

TEST(RootGenerator, RandomFaceSharesRoundAlongTheShuffle)
{
    const InMemoryPolygonMeshSA plane = MakePlaneMesh(1.0f, 1.0f, 2, 1); // 2 quads, 4 triangles
    ASSERT_EQ(plane.GetTriangleCount(), 4);
    TestRootGenerator generator;
    generator.SetDistributionMesh(const_cast<InMemoryPolygonMeshSA*>(&plane));
    generator.SetGenerationMethod(RootGenerator::RandomFace);
    generator.SetRootCount(10);
    RootGenerator::RootList list;
    RootGenerator::RandomGenerationStatistics statistics;
    ASSERT_TRUE(generator.GenRootsRandom(list, &statistics));
    EXPECT_EQ(list.size(), 10u);
    EXPECT_EQ(statistics.rootCount, 10);
    std::map<int, int> perFace;
    for (const auto& root : list)
    {
        ++perFace[root.surfacePosition.faceIndex];
        EXPECT_LT(root.strandId % 10000u, 3u);
    }
    std::multiset<int> counts;
    for (const auto& entry : perFace)
    {
        counts.insert(entry.second);
    }
    EXPECT_EQ(counts, (std::multiset<int>{2, 2, 3, 3}));
}

TEST(RootGenerator, RandomAreaFollowsSurfaceArea)
{
    // Two quads of a plane, the second one three times as wide.
    InMemoryPolygonMeshSA mesh;
    mesh.Set(
        {Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(1, 0, 1), Vector3(4, 0, 0), Vector3(4, 0, 1)},
        {4, 4}, {0, 1, 3, 2, 2, 3, 5, 4});
    TestRootGenerator generator;
    generator.SetDistributionMesh(&mesh);
    generator.SetGenerationMethod(RootGenerator::RandomArea);
    generator.SetRootCount(400);
    RootGenerator::RootList list;
    RootGenerator::RandomGenerationStatistics statistics;
    ASSERT_TRUE(generator.GenRootsRandom(list, &statistics));
    EXPECT_NEAR(statistics.totalArea, 4.0f, 1e-5f);
    int left = 0;
    for (const auto& root : list)
    {
        left += root.surfacePosition.faceIndex < 2 ? 1 : 0;
    }
    EXPECT_EQ(list.size(), 400u);
    EXPECT_EQ(left, 100);
}

// The random table is drawn when first read, with the numbers the refreshes before it would have drawn: a refresh of
// the size and seed stream the table already has keeps the numbers it holds, any other draws anew.
TEST(RootGenerator, RandomTableHoldsTheNumbersOfItsRefreshes)
{
    const InMemoryPolygonMeshSA sphere = MakeSphereMesh(5.0f, 6, 8);
    const int vertices = sphere.GetVertexCount();
    const int polygons = sphere.GetPolygonCount();
    struct Refresh
    {
        RootGenerator::RootGenerationMethod method;
        int seed;
        int purpose;
        bool read; // whether the table is read after this refresh
    };
    struct Case
    {
        const char* name;
        std::vector<Refresh> refreshes;
        int seed;    // of the numbers the table holds at the end
        int purpose; // of those numbers
        int size;    // of the table
    };
    const RootGenerator::RootGenerationMethod vertex = RootGenerator::Vertex;
    const RootGenerator::RootGenerationMethod centre = RootGenerator::FaceCenter;
    const std::vector<Case> cases = {
        {"one refresh", {{vertex, 3, 2048, false}}, 3, 2048, vertices},
        {"the same refresh twice", {{vertex, 3, 2048, false}, {vertex, 3, 2048, false}}, 3, 2048, vertices},
        {"another purpose of the same size and seed keeps the first",
         {{vertex, 3, 7, false}, {vertex, 3, 9, false}},
         3,
         7,
         vertices},
        {"another seed draws anew", {{vertex, 3, 7, false}, {vertex, 4, 7, false}}, 4, 7, vertices},
        {"another size draws anew", {{vertex, 3, 7, false}, {centre, 3, 9, false}}, 3, 9, polygons},
        {"back to a size drawn before draws anew",
         {{vertex, 3, 7, false}, {centre, 3, 7, false}, {vertex, 3, 9, false}},
         3,
         9,
         vertices},
        {"a read between refreshes keeps what was read", {{vertex, 3, 7, true}, {vertex, 3, 9, false}}, 3, 7, vertices},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestRootGenerator generator;
        generator.SetDistributionMesh(const_cast<InMemoryPolygonMeshSA*>(&sphere));
        for (const Refresh& refresh : c.refreshes)
        {
            generator.SetGenerationMethod(refresh.method);
            generator.SetRandomSeed(refresh.seed);
            generator.ResetRandomGenerator(refresh.purpose);
            if (refresh.read)
            {
                static_cast<void>(generator.GetRandomNumber(0));
            }
        }
        const RandomRealArray expected(RandomSeed(3, 6, std::uint32_t(c.purpose), std::uint32_t(c.seed)), c.size, 1);
        for (int i = 0; i < c.size + 3; ++i)
        {
            ASSERT_EQ(generator.GetRandomNumber(i), expected.GetNumber(i, 0, true)) << i;
        }
    }
}

TEST(RootGenerator, VertexAndFaceCentreRoots)
{
    const InMemoryPolygonMeshSA sphere = MakeSphereMesh(5.0f, 6, 8);
    TestRootGenerator generator;
    generator.SetDistributionMesh(const_cast<InMemoryPolygonMeshSA*>(&sphere));
    generator.SetGenerationMethod(RootGenerator::Vertex);
    generator.ResetRandomGenerator(2048);
    const auto vertexRoots = Generate(generator, RootGenerator::Vertex);
    ASSERT_EQ(int(vertexRoots.size()), sphere.GetVertexCount());
    for (const auto& root : vertexRoots)
    {
        Vector3 vertex;
        sphere.GetVertices(int(root.strandId), 1, &vertex);
        ExpectNear(SurfacePoint(sphere, root), vertex);
        const Vector3& b = root.surfacePosition.barycentricCoordinate;
        EXPECT_EQ(std::max({b[0], b[1], b[2]}), 1.0f);
    }

    // Face centres of a quad plane: on the first triangle, which holds the centre on its diagonal.
    const InMemoryPolygonMeshSA plane = MakePlaneMesh(2.0f, 2.0f, 2, 2);
    generator.SetDistributionMesh(const_cast<InMemoryPolygonMeshSA*>(&plane));
    generator.SetGenerationMethod(RootGenerator::FaceCenter);
    generator.ResetRandomGenerator(2048);
    const auto centreRoots = Generate(generator, RootGenerator::FaceCenter);
    ASSERT_EQ(int(centreRoots.size()), plane.GetPolygonCount());
    for (const auto& root : centreRoots)
    {
        int triangles[2];
        plane.GetPolygonTriangleIndices(int(root.strandId), 0, 2, triangles);
        EXPECT_EQ(root.surfacePosition.faceIndex, triangles[0]);
        const int p = int(root.strandId);
        ExpectNear(SurfacePoint(plane, root), Vector3(float(p / 2) - 0.5f, 0.0f, float(p % 2) - 0.5f));
    }

    // A polygon with a triangle outside the inclusion mask gets no root.
    std::vector<bool> mask(std::size_t(plane.GetTriangleCount()), true);
    mask[1] = false;
    generator.SetUseFaceInclusionMask(true);
    generator.SetFaceInclusionMask(mask);
    const auto masked = Generate(generator, RootGenerator::FaceCenter);
    EXPECT_EQ(int(masked.size()), plane.GetPolygonCount() - 1);
    for (const auto& root : masked)
    {
        EXPECT_NE(root.strandId, 0u);
    }
}

TEST(RootGenerator, FaceFiltersSelectTriangles)
{
    InMemoryPolygonMeshSA plane = MakePlaneMesh(2.0f, 2.0f, 2, 1);
    plane.SetMaterialID(1, 3);
    TestRootGenerator generator;
    generator.SetDistributionMesh(&plane);
    generator.SetGenerationMethod(RootGenerator::RandomFace);
    generator.SetRootCount(40);
    generator.SetMaterialFilter(true, 3);
    for (const auto& root : Generate(generator, RootGenerator::RandomFace))
    {
        EXPECT_GE(root.surfacePosition.faceIndex, 2);
    }
    generator.SetMaterialFilter(false, 3);
    plane.SetFaceSelected(0, true);
    const auto selected = Generate(generator, RootGenerator::RandomFace);
    EXPECT_FALSE(selected.empty());
    for (const auto& root : selected)
    {
        EXPECT_LT(root.surfacePosition.faceIndex, 2);
    }
}

TEST(RootGenerator, FailuresAndNothingToDo)
{
    ReportCapture capture;
    TestRootGenerator generator;
    RootGenerator::RootList list;
    EXPECT_FALSE(generator.GenRootsRandom(list, nullptr));
    EXPECT_EQ(capture.LastCondition(), "distributionMesh_ != nullptr");

    generator.SetRandomSeed(0);
    EXPECT_EQ(capture.LastCondition(), "value >= 1");
    EXPECT_EQ(generator.GetRandomSeed(), 1);

    InMemoryPolygonMeshSA cube = MakeCubeMesh(2.0f); // no texture coordinates
    generator.SetDistributionMesh(&cube);
    generator.SetGenerationMethod(RootGenerator::RandomUV);
    EXPECT_FALSE(generator.GenRootsRandom(list, nullptr));
    EXPECT_EQ(capture.log.Count(L"Mapping channel 0 doesn't exist for this mesh"), 1);

    InMemoryPolygonMeshSA tiny = MakePlaneMesh(0.001f, 0.001f, 1, 1);
    generator.SetDistributionMesh(&tiny);
    generator.SetGenerationMethod(RootGenerator::RandomArea);
    EXPECT_FALSE(generator.GenRootsRandom(list, nullptr));
    EXPECT_EQ(capture.log.Count(L"Surface area is too small. Not generating..."), 1);
    InMemoryPolygonMeshSA huge = MakePlaneMesh(1e6f, 1e6f, 1, 1);
    generator.SetDistributionMesh(&huge);
    EXPECT_FALSE(generator.GenRootsRandom(list, nullptr));
    EXPECT_EQ(capture.log.Count(L"UVW tri area is too big. Not generating..."), 1);
    EXPECT_TRUE(list.empty());

    bool result = false;
    EXPECT_TRUE(Generate(generator, RootGenerator::GuidesAsHair, &result).empty());
    EXPECT_TRUE(result);
}

// Faces never share ids: a face holds at most its id range, and meshes too large for 10000 ids per face get a
// smaller range instead of overflowing.
TEST(RootGenerator, RootIdsNeverCollideOrOverflow)
{
    EXPECT_EQ(RootGenerator::GetStrandIdsPerFace(2), 10000u);
    EXPECT_EQ(RootGenerator::GetStrandIdsPerFace(429496), 10000u);
    for (int triangles : {429497, 1000000, 50000000})
    {
        const std::uint64_t perFace = RootGenerator::GetStrandIdsPerFace(triangles);
        EXPECT_LT(std::uint64_t(triangles - 1) * perFace + perFace - 1, 0xFFFFFFFFull);
        EXPECT_GE(std::uint64_t(triangles) * (perFace + 1), 0xFFFFFFFFull);
    }

    ReportCapture capture;
    InMemoryPolygonMeshSA plane = MakePlaneMesh(1.0f, 1.0f, 1, 1);
    TestRootGenerator generator;
    generator.SetDistributionMesh(&plane);
    generator.SetGenerationMethod(RootGenerator::RandomFace);
    generator.SetRootCount(30000); // 15000 per triangle
    const auto random = Generate(generator, RootGenerator::RandomFace);
    EXPECT_EQ(random.size(), 20000u);
    ExpectUniqueIds(random);
    generator.SetRootCount(250000000); // a grid of 15811 x 15811 on two triangles
    const auto grid = Generate(generator, RootGenerator::Uniform);
    EXPECT_EQ(grid.size(), 20000u);
    ExpectUniqueIds(grid);
    EXPECT_EQ(capture.log.Count(L"The roots of 2 faces were cut off: a face of this mesh holds at most 10000 roots. "
                                L"Lower the count or subdivide the distribution mesh."),
              2);
}

TEST(RootGenerator, CountsBeyondWhatTheFacesTakeAreSizedByTheFaces)
{
    ReportCapture capture;
    InMemoryPolygonMeshSA plane = MakePlaneMesh(1.0f, 1.0f, 1, 1); // 2 triangles of 10000 roots each
    TestRootGenerator generator;
    generator.SetDistributionMesh(&plane);
    generator.SetRootCount(std::numeric_limits<std::uint32_t>::max());
    // The share pass gives every face more than it takes: the candidates it counts are what the faces take.
    generator.SetGenerationMethod(RootGenerator::RandomArea);
    RootGenerator::RootList list;
    RootGenerator::RandomGenerationStatistics statistics;
    {
        const Zantiv::Testing::LargeAllocationGuard guard(std::size_t(64) << 20);
        ASSERT_TRUE(generator.GenRootsRandom(list, &statistics));
        EXPECT_EQ(guard.RefusedCount(), 0u);
    }
    EXPECT_EQ(list.size(), 20000u);
    EXPECT_EQ(statistics.rootCount, 20000);

    // The even method's four-fold candidates are as many, its roots a quarter of them; no table or list is sized
    // by the count itself.
    generator.SetRootCount(std::uint32_t(std::numeric_limits<int>::max()));
    generator.SetGenerationMethod(RootGenerator::Even);
    {
        const Zantiv::Testing::LargeAllocationGuard guard(std::size_t(64) << 20);
        const auto even = Generate(generator, RootGenerator::Even);
        EXPECT_EQ(guard.RefusedCount(), 0u);
        EXPECT_EQ(even.size(), 5000u);
        ExpectUniqueIds(even);
    }

    // What a hair of such roots would hold: the faces' roots, times the points of each.
    const struct
    {
        RootGenerator::RootGenerationMethod method;
        double bound;
    } bounds[] = {{RootGenerator::RandomArea, 20000.0},
                  {RootGenerator::Uniform, 20000.0},
                  {RootGenerator::Vertex, 4.0},
                  {RootGenerator::FaceCenter, 1.0},
                  {RootGenerator::GuidesAsHair, 0.0}};
    for (const auto& b : bounds)
    {
        EXPECT_EQ(generator.GetRootCountBound(b.method), b.bound) << b.method;
    }
    EXPECT_EQ(generator.FindExcessiveRoots(50.0), "");
    const std::string excess = generator.FindExcessiveRoots(double(std::numeric_limits<int>::max()));
    EXPECT_EQ(excess.rfind("would need 20000 strands and ", 0), 0u) << excess;
    EXPECT_NE(excess.find("more than the 2147483647 a hair holds"), std::string::npos) << excess;
}

TEST(RootGenerator, SequentialIdsFollowTheList)
{
    const InMemoryPolygonMeshSA sphere = MakeSphereMesh(5.0f, 8, 8);
    for (auto method : {RootGenerator::Uniform, RootGenerator::RandomArea, RootGenerator::Vertex, RootGenerator::Even})
    {
        TestRootGenerator generator;
        generator.SetDistributionMesh(const_cast<InMemoryPolygonMeshSA*>(&sphere));
        generator.SetGenerationMethod(method);
        generator.SetRootCount(200);
        generator.SetForceSequentialStrandIds(true);
        generator.ResetRandomGenerator(2048);
        const auto roots = Generate(generator, method);
        ASSERT_FALSE(roots.empty());
        for (std::size_t i = 0; i < roots.size(); ++i)
        {
            EXPECT_EQ(roots[i].strandId, std::uint32_t(i));
        }
    }
}

// A generator that reads its distribution map through the base, as the guide and hair generators do: the value is
// scale times the map's grey under the candidate.
class MappedRootGenerator final : public RootGenerator
{
public:
    MappedRootGenerator(const Zantiv::Hirsuvel::ITextureMapSA& map, float valueScale)
        : RootGenerator(6, TestDefinition())
        , sampler(&map, false)
        , scale(valueScale)
    {
        sampler.PrepareContext();
    }

    bool GetDistributionValue(const Vector3& textureCoordinate, const MeshSurfacePosition& position, float& value,
                              float threshold) const override
    {
        value = scale * SampleDistributionMap(sampler, textureCoordinate, position);
        return threshold <= value;
    }

    Zantiv::Hirsuvel::StrandMapSampler sampler;
    float scale;

protected:
    Zantiv::Hirsuvel::StrandMapSampler* GetDistributionMapSampler() override { return &sampler; }
};

// Roots kept by a map sampled in one batch are, bit for bit, those kept when each candidate reads the map where it
// is drawn: same candidates, order, ids and values, for every method, on any number of threads, with running ids,
// and where the map gives more than the candidates were drawn at (values up to 1.5 at half scale).
TEST(RootGenerator, MapsSampledInOneBatchKeepWhatSamplingInPlaceKeeps)
{
    const InMemoryPolygonMeshSA sphere = MakeSphereMesh(10.0f, 12, 16);
    const InMemoryPolygonMeshSA plane = MakePlaneMesh(20.0f, 20.0f, 6, 6);
    struct MapCase
    {
        float factor;
        float offset;
        float scale;
    };
    for (const MapCase& m : {MapCase{1.0f, 0.0f, 1.0f}, MapCase{2.0f, -0.5f, 0.5f}})
    {
        for (const InMemoryPolygonMeshSA* mesh : {&sphere, &plane})
        {
            for (auto method :
                 {RootGenerator::Uniform, RootGenerator::RandomUV, RootGenerator::RandomArea, RootGenerator::RandomFace,
                  RootGenerator::Vertex, RootGenerator::FaceCenter, RootGenerator::Even})
            {
                for (const bool sequential : {false, true})
                {
                    SCOPED_TRACE(testing::Message()
                                 << "method " << int(method) << (mesh == &sphere ? " sphere" : " plane") << " ramp "
                                 << m.factor << (sequential ? " running ids" : ""));
                    RampMap map(m.factor, m.offset);
                    MappedRootGenerator mapped(map, m.scale);
                    TestRootGenerator inPlace;
                    inPlace.valueAt = [&](const Vector3& textureCoordinate, const MeshSurfacePosition&)
                    {
                        const float grey = textureCoordinate[0] * m.factor + m.offset;
                        return m.scale * ((grey + grey + grey) / 3.0f);
                    };
                    for (RootGenerator* generator :
                         {static_cast<RootGenerator*>(&mapped), static_cast<RootGenerator*>(&inPlace)})
                    {
                        generator->SetDistributionMesh(const_cast<InMemoryPolygonMeshSA*>(mesh));
                        generator->SetGenerationMethod(method);
                        generator->SetRootCount(400);
                        generator->SetForceSequentialStrandIds(sequential);
                        generator->ResetRandomGenerator(2048);
                    }
                    const auto expected = Generate(inPlace, method);
                    ASSERT_FALSE(expected.empty());
                    for (const bool parallel : {true, false})
                    {
                        ParallelSwitch loops(parallel);
                        map.batches = 0;
                        RootGenerator::RootList list;
                        ASSERT_TRUE(mapped.GenerateRoots(method, list));
                        EXPECT_TRUE(
                            SameRoots(std::vector<RootGenerator::GeneratedRoot>(list.begin(), list.end()), expected))
                            << list.size() << " roots instead of " << expected.size();
                        EXPECT_EQ(map.batches, 1) << "the map is sampled in one batch";
                        EXPECT_TRUE(mapped.sampler.IsContextPrepared()) << "the sampler is left as it was given";
                    }
                }
            }
        }
    }
}

// Roots made into arrays are the list's roots, in its order, for every method, with and without a distribution map
// and running ids, and with candidates rejected without a map (gaps the arrays close), on any number of threads.
TEST(RootGenerator, ArraysHoldTheRootsOfTheList)
{
    const InMemoryPolygonMeshSA sphere = MakeSphereMesh(10.0f, 12, 16);
    const InMemoryPolygonMeshSA plane = MakePlaneMesh(20.0f, 20.0f, 6, 6);
    for (const InMemoryPolygonMeshSA* mesh : {&sphere, &plane})
    {
        for (auto method :
             {RootGenerator::Uniform, RootGenerator::RandomUV, RootGenerator::RandomArea, RootGenerator::RandomFace,
              RootGenerator::Vertex, RootGenerator::FaceCenter, RootGenerator::Even})
        {
            for (const bool sequential : {false, true})
            {
                for (const int acceptance : {0, 1, 2})
                {
                    const bool mapped = acceptance == 1;
                    SCOPED_TRACE(testing::Message()
                                 << "method " << int(method) << (mesh == &sphere ? " sphere" : " plane")
                                 << (sequential ? " running ids" : "") << (mapped ? " map" : "")
                                 << (acceptance == 2 ? " rejecting" : ""));
                    RampMap map(2.0f, -0.5f);
                    MappedRootGenerator mappedGenerator(map, 0.5f);
                    TestRootGenerator plainGenerator;
                    if (acceptance == 2)
                    {
                        // About a third of the candidates rejected, more on some faces than on others.
                        plainGenerator.valueAt = [](const Vector3&, const MeshSurfacePosition& position)
                        { return position.faceIndex % 3 == 0 ? 0.2f : 0.8f; };
                    }
                    RootGenerator& generator = mapped ? static_cast<RootGenerator&>(mappedGenerator)
                                                      : static_cast<RootGenerator&>(plainGenerator);
                    generator.SetDistributionMesh(const_cast<InMemoryPolygonMeshSA*>(mesh));
                    generator.SetGenerationMethod(method);
                    generator.SetRootCount(600);
                    generator.SetRandomSeed(9);
                    generator.SetForceSequentialStrandIds(sequential);
                    generator.ResetRandomGenerator(2048);
                    RootGenerator::RootList list;
                    ASSERT_TRUE(generator.GenerateRoots(method, list));
                    ASSERT_GT(list.size(), 0u);
                    for (const bool parallel : {true, false})
                    {
                        ParallelSwitch loops(parallel);
                        UnsetVector<MeshSurfacePosition> positions(3u, MeshSurfacePosition{7, Vector3(1, 2, 3)});
                        UnsetVector<unsigned> ids(5u, 11u);
                        ASSERT_TRUE(generator.GenerateRoots(method, positions, ids));
                        ASSERT_EQ(positions.size(), list.size());
                        ASSERT_EQ(ids.size(), list.size());
                        for (std::size_t i = 0; i < list.size(); ++i)
                        {
                            ASSERT_EQ(ids[i], list[i].strandId) << i;
                            ASSERT_EQ(positions[i].faceIndex, list[i].surfacePosition.faceIndex) << i;
                            ASSERT_EQ(positions[i].barycentricCoordinate, list[i].surfacePosition.barycentricCoordinate)
                                << i;
                        }
                    }
                }
            }
        }
    }
}

// A generation told that every candidate has one value decides the candidates as asking for each value does: the
// same roots in lists and arrays, for values that keep all, none or part of the candidates, and on both sides of
// the threshold's 1e-5.
TEST(RootGenerator, PlainValuesDecideAsAskingDoes)
{
    const InMemoryPolygonMeshSA sphere = MakeSphereMesh(10.0f, 12, 16);
    for (auto method : {RootGenerator::RandomUV, RootGenerator::RandomArea, RootGenerator::RandomFace})
    {
        for (const float value : {1.0f, 0.5f, 0.25f, 1e-5f, 0.0f, std::nextafter(0.5f, 0.0f)})
        {
            SCOPED_TRACE(testing::Message() << "method " << int(method) << " value " << value);
            std::vector<RootGenerator::GeneratedRoot> lists[2];
            std::vector<MeshSurfacePosition> positions[2];
            std::vector<unsigned> ids[2];
            for (const bool announced : {false, true})
            {
                TestRootGenerator generator;
                generator.plainValue = value;
                generator.announcePlain = announced;
                generator.SetDistributionMesh(const_cast<InMemoryPolygonMeshSA*>(&sphere));
                generator.SetGenerationMethod(method);
                generator.SetRootCount(2000);
                generator.SetRandomSeed(5);
                lists[announced] = Generate(generator, method);
                UnsetVector<MeshSurfacePosition> placed;
                UnsetVector<unsigned> placedIds;
                ASSERT_TRUE(generator.GenerateRoots(method, placed, placedIds));
                positions[announced].assign(placed.begin(), placed.end());
                ids[announced].assign(placedIds.begin(), placedIds.end());
            }
            EXPECT_TRUE(SameRoots(lists[0], lists[1]));
            ASSERT_EQ(positions[0].size(), positions[1].size());
            for (std::size_t i = 0; i < positions[0].size(); ++i)
            {
                ASSERT_EQ(positions[0][i].faceIndex, positions[1][i].faceIndex) << i;
                ASSERT_EQ(positions[0][i].barycentricCoordinate, positions[1][i].barycentricCoordinate) << i;
            }
            EXPECT_EQ(ids[0], ids[1]);
            if (value == 1.0f)
            {
                EXPECT_GT(lists[1].size(), 1900u);
            }
            if (value == 0.0f)
            {
                EXPECT_TRUE(lists[1].empty());
            }
        }
    }
}

TEST(RootGenerator, EvenKeepsAQuarterOfTheCandidates)
{
    const InMemoryPolygonMeshSA plane = MakePlaneMesh(10.0f, 10.0f, 10, 10);
    TestRootGenerator generator;
    generator.SetDistributionMesh(const_cast<InMemoryPolygonMeshSA*>(&plane));
    generator.SetRootCount(100);
    generator.SetGenerationMethod(RootGenerator::RandomArea);
    generator.SetRootCount(400);
    const auto candidates = Generate(generator, RootGenerator::RandomArea);
    generator.SetRootCount(100);
    generator.SetGenerationMethod(RootGenerator::Even);
    const auto roots = Generate(generator, RootGenerator::Even);
    EXPECT_EQ(roots.size(), std::size_t(std::roundf(float(candidates.size()) * 0.25f)));
    EXPECT_EQ(generator.GetRootCount(), 100u);
    EXPECT_EQ(generator.GetGenerationMethod(), RootGenerator::Even);
    // Survivors are candidates, and spread out: the closest pair is far apart compared with random roots.
    std::set<std::uint32_t> candidateIds;
    for (const auto& c : candidates)
    {
        candidateIds.insert(c.strandId);
    }
    auto closestPair = [&](const std::vector<RootGenerator::GeneratedRoot>& list)
    {
        float best = 1e30f;
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            for (std::size_t j = i + 1; j < list.size(); ++j)
            {
                best = std::min(best, (SurfacePoint(plane, list[i]) - SurfacePoint(plane, list[j])).length());
            }
        }
        return best;
    };
    for (const auto& root : roots)
    {
        EXPECT_EQ(candidateIds.count(root.strandId), 1u);
    }
    generator.SetGenerationMethod(RootGenerator::RandomArea);
    const auto random = Generate(generator, RootGenerator::RandomArea);
    EXPECT_GT(closestPair(roots), 3.0f * closestPair(random));
}

TEST(RootGenerator, EvenRootsGatherWhereTheValueIsHigh)
{
    const InMemoryPolygonMeshSA plane = MakePlaneMesh(10.0f, 10.0f, 10, 10);
    TestRootGenerator generator;
    generator.SetDistributionMesh(const_cast<InMemoryPolygonMeshSA*>(&plane));
    generator.SetRootCount(400);
    generator.valueAt = [&](const Vector3&, const MeshSurfacePosition& position)
    {
        return Zantiv::Hirsuvel::GetSurfacePoint(plane, position.faceIndex, position.barycentricCoordinate)[0] < 0.0f
                   ? 1.0f
                   : 0.25f;
    };
    const auto roots = Generate(generator, RootGenerator::Even);
    int left = 0;
    for (const auto& root : roots)
    {
        left += SurfacePoint(plane, root)[0] < 0.0f ? 1 : 0;
    }
    EXPECT_GT(left, 3 * (int(roots.size()) - left));
    for (const auto& root : roots)
    {
        EXPECT_TRUE(root.distributionValue == 1.0f || root.distributionValue == 0.25f);
    }

    // One candidate leaves nothing.
    generator.valueAt = nullptr;
    generator.SetRootCount(0);
    EXPECT_TRUE(Generate(generator, RootGenerator::Even).empty());
}

TEST(PointKdTree, VisitsExactlyThePointsWithinTheRadius)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    for (int count : {1, 2, 3, 4, 7, 16, 33, 100})
    {
        std::vector<Vector3> points;
        for (int i = 0; i < count; ++i)
        {
            points.emplace_back(coordinate(random), coordinate(random), i % 3 == 0 ? 0.0f : coordinate(random));
        }
        PointKdTree tree;
        tree.Build(count, points.data());
        for (int q = 0; q < 20; ++q)
        {
            const Vector3 query(coordinate(random), coordinate(random), coordinate(random));
            const float radius = 0.1f + 0.1f * float(q);
            std::multiset<int> found;
            tree.GetPoints(query, radius,
                           [&](int index, const Vector3& position, float distanceSquared)
                           {
                               found.insert(index);
                               EXPECT_EQ(position, points[std::size_t(index)]);
                               EXPECT_NEAR(distanceSquared, (position - query).lengthSquared(), 1e-5f);
                           });
            std::multiset<int> expected;
            for (int i = 0; i < count; ++i)
            {
                if ((points[std::size_t(i)] - query).lengthSquared() < radius * radius)
                {
                    expected.insert(i);
                }
            }
            EXPECT_EQ(found, expected) << "count " << count;
        }
    }
}

TEST(WeightedSampleEliminator, RemovesTheMostCrowdedPoints)
{
    // Two tight pairs and two lone points: removing two leaves one point of each pair.
    const std::vector<Vector3> points{Vector3(0, 0, 0),     Vector3(0.01f, 0, 0), Vector3(5, 0, 0),
                                      Vector3(5.01f, 0, 0), Vector3(10, 0, 0),    Vector3(15, 0, 0)};
    WeightedSampleEliminator eliminator;
    std::vector<int> selected(4, -1);
    eliminator.Eliminate(points.data(), 6, selected.data(), 4, 1.0f, eliminator.GetWeightLimitDistance(6, 4, 1.0f));
    std::set<int> kept(selected.begin(), selected.end());
    EXPECT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept.count(4), 1u);
    EXPECT_EQ(kept.count(5), 1u);
    EXPECT_EQ(kept.count(0) + kept.count(1), 1u);
    EXPECT_EQ(kept.count(2) + kept.count(3), 1u);

    // Keeping everything lists every point.
    std::vector<int> all(6, -1);
    eliminator.Eliminate(points.data(), 6, all.data(), 6, 1.0f, 0.0f);
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

} // namespace

} // namespace RootGeneratorTests
