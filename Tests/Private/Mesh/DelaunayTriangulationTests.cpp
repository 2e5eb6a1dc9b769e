#include "Tests/Private/PointCloudTestSupport.h"

#include "Private/Mesh/DelaunayTriangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace DelaunayTriangulationTests
{

namespace
{

using namespace PointCloudTestSupport;
using Zantiv::Hirsuvel::GetDelaunayTriangulation;

constexpr float Scale = 100000.0f;

struct Triangulation
{
    std::vector<Simplex> simplices;
    std::vector<int> duplicates;
    int cdim = 0;
};

Triangulation Triangulate(const std::vector<Vector3>& points, bool planar = false)
{
    Triangulation result;
    result.simplices = GetDelaunayTriangulation(points, result.duplicates, result.cdim, Scale, planar);
    return result;
}

int CountFinite(const Triangulation& t)
{
    return static_cast<int>(
        std::count_if(t.simplices.begin(), t.simplices.end(), [&](const Simplex& s) { return IsFinite(s, t.cdim); }));
}

std::set<int> UsedPoints(const Triangulation& t)
{
    std::set<int> used;
    for (const Simplex& s : t.simplices)
    {
        for (int k = 0; k < t.cdim; ++k)
        {
            if (s.pointIndices[static_cast<std::size_t>(k)] >= 0)
            {
                used.insert(s.pointIndices[static_cast<std::size_t>(k)]);
            }
        }
    }
    return used;
}

/// The quantised position the triangulation works on.
std::array<long double, 3> Site(const Vector3& p)
{
    return {std::round(static_cast<long double>(p[0]) * Scale), std::round(static_cast<long double>(p[1]) * Scale),
            std::round(static_cast<long double>(p[2]) * Scale)};
}

/// Largest violation of the empty-circumsphere property over all finite simplices (positive: a point strictly
/// inside, relative to the squared radius).
long double WorstCircumsphereViolation(const Triangulation& t, const std::vector<Vector3>& points, int dimensions)
{
    long double worst = -1.0L;
    for (const Simplex& simplex : t.simplices)
    {
        if (!IsFinite(simplex, t.cdim))
        {
            continue;
        }
        std::array<std::array<long double, 3>, 4> v;
        for (int k = 0; k < dimensions + 1; ++k)
        {
            v[static_cast<std::size_t>(k)] = Site(points[static_cast<std::size_t>(simplex.pointIndices[k])]);
        }
        // Solve 2 (v_k - v_0) · c = |v_k|² - |v_0|² for the centre c (Cramer's rule).
        long double m[3][3] = {};
        long double rhs[3] = {};
        for (int k = 1; k <= dimensions; ++k)
        {
            for (int d = 0; d < dimensions; ++d)
            {
                m[k - 1][d] = 2.0L * (v[k][d] - v[0][d]);
                rhs[k - 1] += v[k][d] * v[k][d] - v[0][d] * v[0][d];
            }
        }
        std::array<long double, 3> centre = {0.0L, 0.0L, 0.0L};
        if (dimensions == 2)
        {
            const long double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
            if (det == 0.0L)
            {
                continue;
            }
            centre[0] = (rhs[0] * m[1][1] - m[0][1] * rhs[1]) / det;
            centre[1] = (m[0][0] * rhs[1] - rhs[0] * m[1][0]) / det;
        }
        else
        {
            const auto det3 = [](long double a[3][3])
            {
                return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
            };
            const long double det = det3(m);
            if (det == 0.0L)
            {
                continue;
            }
            for (int c = 0; c < 3; ++c)
            {
                long double mc[3][3];
                for (int r = 0; r < 3; ++r)
                {
                    for (int d = 0; d < 3; ++d)
                    {
                        mc[r][d] = d == c ? rhs[r] : m[r][d];
                    }
                }
                centre[static_cast<std::size_t>(c)] = det3(mc) / det;
            }
        }
        const auto distance2 = [&](const std::array<long double, 3>& p)
        {
            long double sum = 0.0L;
            for (int d = 0; d < dimensions; ++d)
            {
                sum += (p[static_cast<std::size_t>(d)] - centre[static_cast<std::size_t>(d)]) *
                       (p[static_cast<std::size_t>(d)] - centre[static_cast<std::size_t>(d)]);
            }
            return sum;
        };
        const long double radius2 = distance2(v[0]);
        for (const Vector3& p : points)
        {
            worst = std::max(worst, (radius2 - distance2(Site(p))) / radius2);
        }
    }
    return worst;
}

TEST(DelaunayTriangulation, TetrahedronHasOneFiniteAndFourInfiniteSimplices)
{
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Triangulation t = Triangulate(points);
    ASSERT_EQ(t.cdim, 4);
    EXPECT_TRUE(t.duplicates.empty());
    ASSERT_EQ(t.simplices.size(), 5u);
    EXPECT_EQ(CountFinite(t), 1);
    ExpectValidTriangulation(t.simplices, t.cdim);
    for (const Simplex& s : t.simplices)
    {
        if (!IsFinite(s, 4))
        {
            EXPECT_EQ(std::count(s.pointIndices.begin(), s.pointIndices.end(), -1), 1);
        }
    }
}

TEST(DelaunayTriangulation, DuplicatesStayOutOfEverySimplexAndIndicesStayInputIndices)
{
    // Point 2 repeats point 0 exactly; point 4 rounds to the same multiple of 0.00001 as point 1.
    const std::vector<Vector3> points = {
        {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1.000001f, 0.000002f, -0.000003f}, {0, 0, 1}, {0.3f, 0.3f, 0.3f}};
    const Triangulation t = Triangulate(points);
    ASSERT_EQ(t.cdim, 4);
    EXPECT_EQ(t.duplicates, (std::vector<int>{2, 4}));
    ExpectValidTriangulation(t.simplices, t.cdim);
    EXPECT_EQ(UsedPoints(t), (std::set<int>{0, 1, 3, 5, 6}));
}

TEST(DelaunayTriangulation, LowerDimensionalInputsGiveTheirResultDimension)
{
    struct Case
    {
        const char* name;
        std::vector<Vector3> points;
        bool planar;
        int cdim;
        int finite;
        int total;
    };
    const std::vector<Case> cases = {
        {"one site", {{1, 2, 3}, {1, 2, 3}, {1.000001f, 2, 3}}, false, 1, 1, 2},
        {"collinear", {{0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {3, 3, 3}}, false, 2, 3, 5},
        {"coplanar square", {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}, {0.5f, 0.4f, 5}}, false, 3, 4, 8},
        {"tilted triangle", {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}}, false, 3, 1, 4},
        {"planar triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true, 3, 1, 4},
        {"planar collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true, 2, 2, 4},
        {"planar, z separates sites", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, true, 3, 1, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Triangulation t = Triangulate(c.points, c.planar);
        ASSERT_EQ(t.cdim, c.cdim);
        EXPECT_EQ(CountFinite(t), c.finite);
        EXPECT_EQ(static_cast<int>(t.simplices.size()), c.total);
        ExpectValidTriangulation(t.simplices, t.cdim);
    }
}

TEST(DelaunayTriangulation, PlanarModeKeepsPointsThatDifferOnlyInZ)
{
    // Point 1 shares x and y with point 0 but not z: it is no duplicate (callers pass z = 0 for that reason).
    const std::vector<Vector3> points = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const Triangulation t = Triangulate(points, true);
    EXPECT_TRUE(t.duplicates.empty());
    ASSERT_EQ(t.cdim, 3);
    ExpectValidTriangulation(t.simplices, t.cdim);
}

TEST(DelaunayTriangulation, RandomPointsHaveEmptyCircumspheres)
{
    for (unsigned seed : {1u, 2u, 3u})
    {
        SCOPED_TRACE(seed);
        const std::vector<Vector3> points = RandomCubePoints(300, seed);
        const Triangulation t = Triangulate(points);
        ASSERT_EQ(t.cdim, 4);
        ExpectValidTriangulation(t.simplices, t.cdim);
        EXPECT_EQ(UsedPoints(t).size(), points.size());
        EXPECT_LT(WorstCircumsphereViolation(t, points, 3), 1e-9L);
    }
}

TEST(DelaunayTriangulation, RandomPlanarPointsHaveEmptyCircumcircles)
{
    std::vector<Vector3> points = RandomCubePoints(400, 7);
    for (Vector3& p : points)
    {
        p[2] = 0.0f;
    }
    const Triangulation planar = Triangulate(points, true);
    ASSERT_EQ(planar.cdim, 3);
    ExpectValidTriangulation(planar.simplices, planar.cdim);
    EXPECT_LT(WorstCircumsphereViolation(planar, points, 2), 1e-9L);

    // The same points in space are coplanar: the same finite triangles.
    const Triangulation spatial = Triangulate(points, false);
    ASSERT_EQ(spatial.cdim, 3);
    EXPECT_EQ(CountFinite(spatial), CountFinite(planar));
    EXPECT_LT(WorstCircumsphereViolation(spatial, points, 2), 1e-9L);
}

TEST(DelaunayTriangulation, CosphericalGridIsAConsistentTriangulationOfEveryPoint)
{
    std::vector<Vector3> points;
    for (int i = 0; i < 5; ++i)
    {
        for (int j = 0; j < 5; ++j)
        {
            for (int k = 0; k < 5; ++k)
            {
                points.emplace_back(0.1f * static_cast<float>(i), 0.1f * static_cast<float>(j),
                                    0.1f * static_cast<float>(k));
            }
        }
    }
    const Triangulation t = Triangulate(points);
    ASSERT_EQ(t.cdim, 4);
    ExpectValidTriangulation(t.simplices, t.cdim);
    EXPECT_EQ(UsedPoints(t).size(), points.size());
    EXPECT_LT(WorstCircumsphereViolation(t, points, 3), 1e-9L);
}

TEST(DelaunayTriangulation, EmptyAndNonFiniteInputsAreRefused)
{
    std::vector<int> duplicates;
    int cdim = 0;
    EXPECT_TRUE(GetDelaunayTriangulation({}, duplicates, cdim, Scale, false).empty());
    EXPECT_EQ(cdim, -1);

    std::vector<Vector3> points = RandomCubePoints(20, 5);
    points[7][1] = std::nanf("");
    cdim = 0;
    EXPECT_TRUE(GetDelaunayTriangulation(points, duplicates, cdim, Scale, false).empty());
    EXPECT_EQ(cdim, -1);

    points[7][1] = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(GetDelaunayTriangulation(points, duplicates, cdim, Scale, false).empty());
    EXPECT_EQ(cdim, -1);

    // The next call works normally.
    points[7][1] = 0.5f;
    EXPECT_FALSE(GetDelaunayTriangulation(points, duplicates, cdim, Scale, false).empty());
    EXPECT_EQ(cdim, 4);
}

/// Small flattened neighbourhoods as the neighbour filter of the point-cloud mesher makes them: a dozen points
/// around the origin, the origin itself last.
std::vector<std::vector<Vector3>> SmallPlanarSets(int count, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> uniform(-0.02f, 0.02f);
    std::vector<std::vector<Vector3>> sets(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < sets.size(); ++k)
    {
        for (std::size_t i = 0; i < 4 + k % 12; ++i)
        {
            const float u = uniform(engine);
            const float v = uniform(engine);
            sets[k].emplace_back(u, v, 0.0f);
        }
        sets[k].emplace_back(0.0f, 0.0f, 0.0f);
    }
    return sets;
}

TEST(DelaunayTriangulation, OutputOfFixedInputsStaysExactlyTheSame)
{
    // Every simplex, slot, neighbour and duplicate of these inputs, in order, as the triangulation gives them
    // today with the Debian qhull 2020.2 library: a change of the library may reorder them, any other change
    // must not.
    std::vector<Vector3> cospherical;
    for (int i = 0; i < 6; ++i)
    {
        for (int j = 0; j < 6; ++j)
        {
            for (int k = 0; k < 6; ++k)
            {
                cospherical.emplace_back(0.1f * static_cast<float>(i), 0.1f * static_cast<float>(j),
                                         0.1f * static_cast<float>(k));
            }
        }
    }
    std::vector<Vector3> planar = RandomCubePoints(800, 32);
    for (Vector3& p : planar)
    {
        p[2] = 0.0f;
    }
    std::vector<Vector3> planarGrid;
    for (int i = 0; i < 12; ++i)
    {
        for (int j = 0; j < 12; ++j)
        {
            planarGrid.emplace_back(0.25f * static_cast<float>(i), 0.25f * static_cast<float>(j), 0.0f);
        }
    }
    std::vector<Vector3> tilted = RandomCubePoints(700, 34);
    for (Vector3& p : tilted)
    {
        p[2] = p[0];
    }
    std::vector<Vector3> repeats = RandomCubePoints(400, 33);
    for (std::size_t i = 0; i < 400; i += 7)
    {
        repeats.push_back(repeats[i]);
        repeats.push_back(repeats[i + 3] + Vector3(0.000001f, 0.0f, -0.000002f));
    }
    std::vector<Vector3> sheet;
    std::vector<Vector3> sheetNormals;
    WavySheetPoints(40, 35, sheet, sheetNormals);
    std::vector<Vector3> collinear;
    for (int i = 0; i < 50; ++i)
    {
        collinear.push_back(Vector3(0.3f, -0.2f, 0.1f) * static_cast<float>((i * 17) % 50));
    }

    struct Case
    {
        const char* name;
        std::vector<std::vector<Vector3>> inputs;
        bool planar;
        std::size_t simplexCount;
        std::uint64_t fingerprint;
    };
    const std::vector<Case> cases = {
        {"random cube", {RandomCubePoints(3000, 31)}, false, 19747, 0x3ef48fa3443c701aull},
        {"cospherical grid", {cospherical}, false, 1243, 0xc5a582e861eaa4c5ull},
        {"planar random", {planar}, true, 1598, 0x0c237ad15335977dull},
        {"planar grid", {planarGrid}, true, 286, 0x38e5408f0d3bd753ull},
        {"small planar sets", SmallPlanarSets(60, 36), true, 1140, 0x9737668192495e9full},
        {"tilted plane in space", {tilted}, false, 1398, 0xe107ca0f8a65215dull},
        {"repeats", {repeats}, false, 2601, 0x295a52f677b8cd82ull},
        {"wavy sheet", {sheet}, false, 11352, 0xf08219f786a919d2ull},
        {"collinear", {collinear}, false, 51, 0xfad89cc115ac3328ull},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fingerprint fingerprint;
        std::size_t simplexCount = 0;
        for (const std::vector<Vector3>& points : c.inputs)
        {
            const Triangulation t = Triangulate(points, c.planar);
            ASSERT_GE(t.cdim, 2);
            simplexCount += t.simplices.size();
            fingerprint.Add(static_cast<std::int64_t>(TriangulationFingerprint(t.simplices, t.cdim)));
            for (int duplicate : t.duplicates)
            {
                fingerprint.Add(duplicate);
            }
        }
        EXPECT_EQ(simplexCount, c.simplexCount);
        EXPECT_EQ(fingerprint.Value(), c.fingerprint) << std::hex << fingerprint.Value();
    }
}

TEST(DelaunayTriangulation, ConcurrentCallsMatchSerialOnes)
{
    std::vector<std::vector<Vector3>> inputs;
    for (unsigned seed = 10; seed < 18; ++seed)
    {
        inputs.push_back(RandomCubePoints(500, seed));
    }
    std::vector<std::vector<std::array<int, 4>>> serial(inputs.size());
    std::vector<std::vector<std::array<int, 4>>> parallel(inputs.size());
    const auto run = [&](std::size_t k, std::vector<std::vector<std::array<int, 4>>>& out)
    {
        const Triangulation t = Triangulate(inputs[k]);
        for (const Simplex& s : t.simplices)
        {
            out[k].push_back(s.pointIndices);
        }
    };
    for (std::size_t k = 0; k < inputs.size(); ++k)
    {
        run(k, serial);
    }
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < inputs.size(); ++k)
    {
        threads.emplace_back([&, k] { run(k, parallel); });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(serial, parallel);
}

} // namespace

} // namespace DelaunayTriangulationTests
