// The lasso tesselator: batches, index and vertex buffers for convex, self-intersecting and doubled contours, the
// cases that give nothing, and the iterator's guard.
#include "Plugins/Autodesk/Maya/PolygonTesselator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

namespace PolygonTesselatorTests
{
using Zantiv::Plugins::Autodesk::Maya::PolygonTesselator;

MPointArray Contour(const std::vector<std::pair<double, double>>& points)
{
    MPointArray contour;
    for (const auto& [x, y] : points)
    {
        contour.append(MPoint(x, y, 0.0));
    }
    return contour;
}

std::vector<float> Vertices(PolygonTesselator& t)
{
    const auto& bytes = t.GetVertexBuffer().hostStorage().committed;
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), bytes.size());
    return values;
}

/// Whether a triangle of the result covers the point (x, y).
bool Covered(PolygonTesselator& t, double x, double y)
{
    const std::vector<float> v = Vertices(t);
    const std::vector<unsigned> indices = t.GetIndexBuffer().hostIndices();
    const auto side = [&v, x, y](unsigned a, unsigned b)
    { return (v[3 * b] - v[3 * a]) * (y - v[3 * a + 1]) - (v[3 * b + 1] - v[3 * a + 1]) * (x - v[3 * a]); };
    for (const auto& batch : t)
    {
        for (int k = 0; k + 2 < batch.count; k += 3)
        {
            const unsigned* tri = &indices[batch.firstIndex + unsigned(k)];
            const double s0 = side(tri[0], tri[1]), s1 = side(tri[1], tri[2]), s2 = side(tri[2], tri[0]);
            if ((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0))
            {
                return true;
            }
        }
    }
    return false;
}

/// Twice the signed area covered by the triangles of every batch (all batches must be triangle lists).
double TriangleArea(PolygonTesselator& t)
{
    const std::vector<float> v = Vertices(t);
    const std::vector<unsigned> indices = t.GetIndexBuffer().hostIndices();
    double area = 0.0;
    for (const auto& batch : t)
    {
        EXPECT_EQ(batch.type, 4);
        EXPECT_EQ(batch.count % 3, 0);
        for (int k = 0; k + 2 < batch.count; k += 3)
        {
            const unsigned a = indices[batch.firstIndex + unsigned(k)], b = indices[batch.firstIndex + unsigned(k) + 1],
                           c = indices[batch.firstIndex + unsigned(k) + 2];
            const double abx = v[3 * b] - v[3 * a], aby = v[3 * b + 1] - v[3 * a + 1];
            const double acx = v[3 * c] - v[3 * a], acy = v[3 * c + 1] - v[3 * a + 1];
            area += std::abs(abx * acy - aby * acx);
        }
    }
    return area / 2.0;
}

TEST(PolygonTesselatorTest, ConvexContoursBecomeTriangleLists)
{
    const struct
    {
        const char* what;
        std::vector<std::pair<double, double>> points;
        double area;
    } cases[] = {
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, 50.0},
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100.0},
        {"hexagon", {{0, 0}, {10, 0}, {15, 5}, {10, 10}, {0, 10}, {-5, 5}}, 150.0},
    };
    for (const auto& c : cases)
    {
        PolygonTesselator t;
        ASSERT_TRUE(t.Tesselate(Contour(c.points))) << c.what;
        EXPECT_EQ(t.GetError(), 0u);
        int indexCount = 0;
        for (const auto& batch : t)
        {
            indexCount += batch.count;
        }
        EXPECT_EQ(indexCount, 3 * int(c.points.size() - 2)) << c.what << ": n - 2 triangles";
        EXPECT_EQ(t.GetVertexBuffer().vertexCount(), c.points.size()) << c.what << ": no vertex was added";
        EXPECT_NEAR(TriangleArea(t), c.area, 1e-3) << c.what;
        const std::vector<unsigned> indices = t.GetIndexBuffer().hostIndices();
        EXPECT_EQ(std::set<unsigned>(indices.begin(), indices.end()).size(), c.points.size()) << c.what;
    }
}

TEST(PolygonTesselatorTest, FigureEightGetsOneCrossingVertexAndBothLobes)
{
    // Two 10 x 10 lobes crossing at (10, 5).
    PolygonTesselator t;
    ASSERT_TRUE(t.Tesselate(Contour({{0, 0}, {20, 10}, {20, 0}, {0, 10}})));
    ASSERT_EQ(t.GetVertexBuffer().vertexCount(), 5u);
    const std::vector<float> v = Vertices(t);
    EXPECT_NEAR(v[12], 10.0f, 1e-4) << "the crossing is numbered after the contour points";
    EXPECT_NEAR(v[13], 5.0f, 1e-4);
    EXPECT_NEAR(TriangleArea(t), 100.0, 1e-3) << "both lobes are filled";
    const struct
    {
        double x, y;
        bool covered;
    } samples[] = {{3, 5, true}, {17, 5, true}, {10, 2, false}, {10, 8, false}, {25, 5, false}};
    for (const auto& p : samples)
    {
        EXPECT_EQ(Covered(t, p.x, p.y), p.covered) << p.x << ", " << p.y;
    }
}

TEST(PolygonTesselatorTest, AContourTraversedTwiceIsFilled)
{
    // Winding number 2 is inside under the nonzero rule (GLU may cover it twice, which a stencil mask ignores).
    PolygonTesselator t;
    ASSERT_TRUE(t.Tesselate(Contour({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}})));
    EXPECT_TRUE(Covered(t, 6, 3));
    EXPECT_TRUE(Covered(t, 3, 6));
    EXPECT_FALSE(Covered(t, 15, 5));
}

TEST(PolygonTesselatorTest, TooFewPointsGiveNothingAndClearTheLastResult)
{
    PolygonTesselator t;
    ASSERT_TRUE(t.Tesselate(Contour({{0, 0}, {10, 0}, {0, 10}})));
    ASSERT_EQ(t.GetPolygonCount(), 1u);
    for (const auto& points : {std::vector<std::pair<double, double>>{}, {{0, 0}}, {{0, 0}, {5, 5}}})
    {
        EXPECT_FALSE(t.Tesselate(Contour(points))) << points.size() << " points";
        EXPECT_EQ(t.GetPolygonCount(), 0u);
        EXPECT_TRUE(t.begin() == t.end());
    }
}

TEST(PolygonTesselatorTest, DereferencingTheEndRaises)
{
    PolygonTesselator t;
    EXPECT_THROW(*t.end(), std::logic_error);
    EXPECT_THROW(*PolygonTesselator::PolygonIterator(), std::logic_error);
}

} // namespace PolygonTesselatorTests
