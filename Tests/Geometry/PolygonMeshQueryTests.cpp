/*
 * Checks point and texture queries on polygon meshes together with the closest-point routine for a
 * single triangle. The triangle routine is tested first, by region and then against an independent
 * reference in double precision, and the same reference later judges the closest points of whole
 * meshes. The texture queries run in both directions, from a position to its uv and back, on small
 * squares whose answers can be read off the coordinates. An evaluation context can be passed
 * between those queries to remember the last face that answered; a query that finds no face
 * returns zeros.
 */
#include "Geometry/Native/ClosestPointOnTriangle.h"
#include "Geometry/Native/PolygonMesh.h"

#include "Tests/Support/CheckRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace PolygonMeshQueryTests
{

using namespace Zantiv::Geometry;
using Zantiv::Hirsuvel::GetClosestPointOnTriangle;
using Zantiv::Hirsuvel::GetClosestPointOnTriangleWeights;
using Zantiv::Hirsuvel::GetTriangleArea;
using Zantiv::Testing::CheckRecorder;

namespace
{

// Reference distance by another route: the plane projection when it falls inside, else the nearest edge.
double ReferenceSquaredDistance(const Vector3& pf, const Vector3& af, const Vector3& bf, const Vector3& cf)
{
    // A small double vector for the reference only, so that its rounding error is far below that
    // of the float code under test.
    struct D
    {
        double x, y, z;
        D operator-(const D& o) const { return {x - o.x, y - o.y, z - o.z}; }
        D operator+(const D& o) const { return {x + o.x, y + o.y, z + o.z}; }
        D operator*(double s) const { return {x * s, y * s, z * s}; }
        double dot(const D& o) const { return x * o.x + y * o.y + z * o.z; }
        D cross(const D& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    };
    const auto d = [](const Vector3& v) { return D{v.x(), v.y(), v.z()}; };
    const D p = d(pf), a = d(af), b = d(bf), c = d(cf);
    // Squared distance from p to the segment from s to e. The projection is clamped to the
    // segment, and a segment of zero length is treated as the single point s.
    const auto segment = [&](const D& s, const D& e)
    {
        const D edge = e - s;
        const double length = edge.dot(edge);
        double t = length > 0 ? (p - s).dot(edge) / length : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const D q = s + edge * t - p;
        return q.dot(q);
    };
    // The edges alone give the right answer whenever the projection falls outside the triangle,
    // and also when the triangle has no area.
    double best = std::min({segment(a, b), segment(b, c), segment(c, a)});
    const D n = (b - a).cross(c - a);
    const double nn = n.dot(n);
    // The squared normal is a divisor below, so triangles with almost no area keep the edge
    // result.
    if (nn > 1e-20)
    {
        const D q = p - n * ((p - a).dot(n) / nn);
        // Each value is positive when q lies on the inner side of one edge. For the triangle (0,
        // 0), (1, 0), (0, 1) and q = (0.25, 0.25) they are 0.25, 0.5 and 0.25, so q is inside.
        const double u = (b - a).cross(q - a).dot(n);
        const double v = (c - b).cross(q - b).dot(n);
        const double w = (a - c).cross(q - c).dot(n);
        if (u >= 0 && v >= 0 && w >= 0)
        {
            const D off = q - p;
            best = std::min(best, off.dot(off));
        }
    }
    return best;
}

PolygonMesh UnitSquareWithUvs()
{
    const std::vector<Vector3> vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)};
    const int four = 4;
    const std::vector<int> corners = {0, 1, 2, 3};
    PolygonMesh mesh;
    // The vertex array doubles as the uv array and both use the same corner indices, so the uv at
    // a point equals its x and y.
    EXPECT_TRUE(mesh.Set(vertices.data(), 4, &four, 1, corners.data(), vertices.data(), 4, corners.data()));
    return mesh;
}

// Two unit squares side by side (x in [0, 1] and [1, 2]) with uvs (x / 2, y).
PolygonMesh TwoSquares()
{
    const std::vector<Vector3> vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0),
                                           Vector3(0, 1, 0), Vector3(2, 0, 0), Vector3(2, 1, 0)};
    std::vector<Vector3> uvs;
    for (const Vector3& v : vertices)
    {
        uvs.emplace_back(v.x() / 2, v.y(), 0);
    }
    const std::vector<int> counts = {4, 4};
    // The faces share vertices 1 and 2, the edge at x = 1. In texture space face 0 covers u from 0
    // to 0.5 and face 1 from 0.5 to 1.
    const std::vector<int> corners = {0, 1, 2, 3, 1, 4, 5, 2};
    PolygonMesh mesh;
    EXPECT_TRUE(mesh.Set(vertices.data(), 6, counts.data(), 2, corners.data(), uvs.data(), 6, corners.data()));
    return mesh;
}

void ExpectVector(const Vector3& actual, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x(), x, tolerance);
    EXPECT_NEAR(actual.y(), y, tolerance);
    EXPECT_NEAR(actual.z(), z, tolerance);
}

} // namespace

TEST(ClosestPointOnTriangle, Regions)
{
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case
    {
        Vector3 point;
        float squaredDistance;
        // Position of the closest point as a + s * (b - a) + t * (c - a), so corner B is (1, 0)
        // and corner C is (0, 1).
        float s, t;
    };
    const Case cases[] = {
        {Vector3(0.25f, 0.25f, 2), 4.0f, 0.25f, 0.25f}, // inside: region 0
        {Vector3(2, -1, 0), 2.0f, 1.0f, 0.0f},          // beyond B
        {Vector3(-1, -1, 0), 2.0f, 0.0f, 0.0f},         // beyond A
        {Vector3(-1, 2, 0), 2.0f, 0.0f, 1.0f},          // beyond C
        {Vector3(0.5f, -1, 0), 1.0f, 0.5f, 0.0f},       // outside AB
        {Vector3(-1, 0.5f, 0), 1.0f, 0.0f, 0.5f},       // outside AC
        {Vector3(1, 1, 0), 0.5f, 0.5f, 0.5f},           // outside BC
    };
    for (const Case& c0 : cases)
    {
        // Starting values outside the valid range reveal an output that is never written.
        float s = -1;
        float t = -1;
        EXPECT_NEAR(GetClosestPointOnTriangle(c0.point, a, b, c, &s, &t), c0.squaredDistance, 1e-6f);
        EXPECT_NEAR(s, c0.s, 1e-6f);
        EXPECT_NEAR(t, c0.t, 1e-6f);
    }
    // The two outputs may be left out. The closest point is (0.5, 0.5, 0), so the squared distance
    // is 6.25 + 6.25 + 9 = 21.5.
    EXPECT_NEAR(GetClosestPointOnTriangle(Vector3(3, 3, 3), a, b, c),
                ReferenceSquaredDistance(Vector3(3, 3, 3), a, b, c), 1e-5);
    EXPECT_FLOAT_EQ(GetTriangleArea(a, b, c), 0.5f);
}

TEST(ClosestPointOnTriangle, DegenerateTrianglesUseTheirEdges)
{
    float s = -1;
    float t = -1;
    // Collinear corners.
    EXPECT_NEAR(
        GetClosestPointOnTriangle(Vector3(1, 1, 0), Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0), &s, &t), 1.0f,
        1e-6f);
    // With collinear corners s and t are not unique: (1, 0) and (0, 0.5) both describe x = 1. Only
    // the x coordinate they produce is checked.
    EXPECT_NEAR(s * 1 + t * 2, 1.0f, 1e-6f);
    // All corners equal.
    EXPECT_NEAR(
        GetClosestPointOnTriangle(Vector3(0, 3, 4), Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0), &s, &t),
        25.0f, 1e-5f);
}

TEST(ClosestPointOnTriangle, WeightsAreExactlyZeroOffTheClosestFeature)
{
    const Vector3 a(0, 0, 0);
    const Vector3 b(1, 0, 0);
    const Vector3 c(0, 1, 0);
    const struct
    {
        Vector3 point;
        // Weights of a, b and c in that order. For the inside point (0.2, 0.2) the weight of a is
        // what remains, 1 - 0.2 - 0.2 = 0.6.
        float weights[3];
    } cases[] = {
        {Vector3(-1, -1, 0), {1, 0, 0}},
        {Vector3(2, -1, 0), {0, 1, 0}},
        {Vector3(-1, 2, 0), {0, 0, 1}},
        {Vector3(0.7f, 0.7f, 0.3f), {0, 0.5f, 0.5f}},
        {Vector3(0.3f, -0.5f, 0), {0.7f, 0.3f, 0}},
        {Vector3(0.2f, 0.2f, 1), {0.6f, 0.2f, 0.2f}},
    };
    for (const auto& c0 : cases)
    {
        float weights[3] = {-1, -1, -1};
        GetClosestPointOnTriangleWeights(c0.point, a, b, c, weights);
        for (int i = 0; i < 3; ++i)
        {
            // A corner that plays no part must have a weight of exactly zero; a tiny rounding
            // residue would pass the tolerance check below but fails here.
            if (c0.weights[i] == 0.0f)
            {
                EXPECT_EQ(weights[i], 0.0f) << i;
            }
            EXPECT_NEAR(weights[i], c0.weights[i], 1e-6f) << i;
        }
    }
}

TEST(ClosestPointOnTriangle, MatchesBruteForceOnRandomTriangles)
{
    // The fixed seed repeats the same triangles on each run of a given build, so the printed trial
    // number is enough to find a failing case again.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
    const auto point = [&] { return Vector3(coordinate(random), coordinate(random), coordinate(random)); };
    for (int trial = 0; trial < 20000; ++trial)
    {
        // The query point is scaled to a range of -3 to 3, wider than the corners, so that it can
        // also fall well outside the triangle.
        const Vector3 a = point(), b = point(), c = point(), p = point() * 1.5f;
        float s = 0;
        float t = 0;
        const float d = GetClosestPointOnTriangle(p, a, b, c, &s, &t);
        const double reference = ReferenceSquaredDistance(p, a, b, c);
        // The allowed error grows with the squared distance, because float error does too.
        ASSERT_NEAR(d, reference, 1e-4 * (1.0 + reference)) << trial;
        ASSERT_GE(s, -1e-6f);
        ASSERT_GE(t, -1e-6f);
        ASSERT_LE(s + t, 1.0f + 1e-5f);
        // Rebuilds the closest point from s and t, which ties the two outputs to the returned
        // distance; a correct distance with wrong weights fails here.
        const Vector3 x = a + (b - a) * s + (c - a) * t;
        ASSERT_NEAR((x - p).lengthSquared(), d, 1e-3f * (1.0f + d)) << trial;
    }
}

TEST(PolygonMeshQueries, TextureCoordinateAtPoint)
{
    const PolygonMesh mesh = UnitSquareWithUvs();
    ExpectVector(mesh.GetTextureCoordinate(Vector3(0.25f, 0.5f, 0), nullptr), 0.25f, 0.5f, 0);
    ExpectVector(mesh.GetTextureCoordinate(Vector3(0.75f, 0.25f, 0), nullptr), 0.75f, 0.25f, 0);

    // One unit above the middle the angle sum is about 3.37: rejected.
    Vector3 out(9, 9, 9);
    // For a point inside the face the angles to its corners add up to a full turn, about 6.28, and
    // they shrink as the point leaves the plane.
    EXPECT_FALSE(mesh.GetTextureCoordinateInFace(Vector3(0.5f, 0.5f, 1), 0, out));
    // A rejected point leaves the output alone, whereas the search over the whole mesh turns the
    // same miss into zeros.
    EXPECT_EQ(out, Vector3(9, 9, 9));
    ExpectVector(mesh.GetTextureCoordinate(Vector3(0.5f, 0.5f, 1), nullptr), 0, 0, 0);

    // Exactly at a corner: accepted by the touching rule.
    EXPECT_TRUE(mesh.GetTextureCoordinateInFace(Vector3(1, 1, 0), 0, out));
    ExpectVector(out, 1, 1, 0);

    // Just outside next to corner 0 of the quad: accepted, but no fan triangle holds it.
    EXPECT_TRUE(mesh.GetTextureCoordinateInFace(Vector3(-0.05f, 0.02f, 0), 0, out));
    // True with a zero result is therefore possible for a quad, so the return value does not prove
    // that the uv was interpolated. A single triangle behaves differently, as the next test shows.
    ExpectVector(out, 0, 0, 0);
}

TEST(PolygonMeshQueries, TouchingTriangleBlendsItsCorners)
{
    const std::vector<Vector3> vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    const std::vector<Vector3> uvs = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    const int three = 3;
    const std::vector<int> corners = {0, 1, 2};
    PolygonMesh mesh;
    ASSERT_TRUE(mesh.Set(vertices.data(), 3, &three, 1, corners.data(), uvs.data(), 3, corners.data()));
    const Vector3 p(-0.05f, 0.02f, 0);
    Vector3 out;
    ASSERT_TRUE(mesh.GetTextureCoordinateInFace(p, 0, out));
    // The weight of a corner is the area of the triangle that p forms with the other two corners.
    const float w0 = GetTriangleArea(p, vertices[1], vertices[2]);
    const float w1 = GetTriangleArea(p, vertices[0], vertices[2]);
    const float w2 = GetTriangleArea(p, vertices[0], vertices[1]);
    // Areas have no sign, so for a point outside the sum exceeds the area of the face: 0.515 +
    // 0.025 + 0.01 = 0.55 against 0.5. Dividing by the sum still makes the weights add up to 1,
    // and the result is about (0.045, 0.018), with a positive u although p has a negative x.
    const float sum = w0 + w1 + w2;
    ExpectVector(out, w1 / sum, w2 / sum, 0);
}

TEST(PolygonMeshQueries, PositionAtTextureCoordinate)
{
    const PolygonMesh mesh = UnitSquareWithUvs();
    ExpectVector(mesh.GetPositionAtTextureCoordinate(Vector2(0.75f, 0.25f), nullptr), 0.75f, 0.25f, 0);
    // A uv outside the face gives zeros, which is also the position of corner 0, so the result
    // alone does not tell the two apart.
    ExpectVector(mesh.GetPositionAtTextureCoordinate(Vector2(1.5f, 0.25f), nullptr), 0, 0, 0);

    // A horizontal texture edge never counts a crossing, so uv on the bottom edge crosses nothing and is outside.
    // A vertical edge counts when u is at most its x: on the right edge only that edge counts (inside); on the
    // left edge both vertical edges count (outside).
    Vector3 out(7, 7, 7);
    EXPECT_FALSE(mesh.GetPositionAtTextureCoordinateInFace(Vector2(0.5f, 0.0f), 0, out));
    EXPECT_FALSE(mesh.GetPositionAtTextureCoordinateInFace(Vector2(0.0f, 0.5f), 0, out));
    EXPECT_EQ(out, Vector3(7, 7, 7));
    EXPECT_TRUE(mesh.GetPositionAtTextureCoordinateInFace(Vector2(1.0f, 0.5f), 0, out));
    ExpectVector(out, 1, 0.5f, 0);
}

TEST(PolygonMeshQueries, ContextRemembersTheFace)
{
    const PolygonMesh mesh = TwoSquares();
    std::unique_ptr<IGeometryEvaluationContext> context(mesh.CreateEvaluationContext());
    // A plain view into the object that context owns, used to read and set the remembered index;
    // it is valid only while context lives.
    auto* remembered = static_cast<PolygonMesh::GeometryEvaluationContext*>(context.get());

    ExpectVector(mesh.GetTextureCoordinate(Vector3(1.5f, 0.5f, 0), context.get()), 0.75f, 0.5f, 0);
    EXPECT_EQ(remembered->lastFaceIndex, 1);
    // u = 0.2 lies in face 0 and maps back to x = 0.4. Both directions of the query update the
    // same remembered index.
    ExpectVector(mesh.GetPositionAtTextureCoordinate(Vector2(0.2f, 0.5f), context.get()), 0.4f, 0.5f, 0);
    EXPECT_EQ(remembered->lastFaceIndex, 0);

    // A remembered face that contains the input answers without a rewrite; a stale index from another mesh only
    // costs one failed test.
    remembered->lastFaceIndex = 1;
    ExpectVector(mesh.GetTextureCoordinate(Vector3(1.25f, 0.5f, 0), context.get()), 0.625f, 0.5f, 0);
    EXPECT_EQ(remembered->lastFaceIndex, 1);
    // The mesh has only two faces, so the index has to be checked against the face count before it
    // is used.
    remembered->lastFaceIndex = 40;
    ExpectVector(mesh.GetTextureCoordinate(Vector3(0.25f, 0.5f, 0), context.get()), 0.125f, 0.5f, 0);
    EXPECT_EQ(remembered->lastFaceIndex, 0);

    // A miss keeps the old value.
    ExpectVector(mesh.GetTextureCoordinate(Vector3(5, 5, 5), context.get()), 0, 0, 0);
    EXPECT_EQ(remembered->lastFaceIndex, 0);
}

TEST(PolygonMeshQueries, MeshWithoutTextureMappingAnswersZero)
{
    PolygonMesh mesh;
    ASSERT_TRUE(CreatePlane(2, 2, mesh));
    ExpectVector(mesh.GetTextureCoordinate(Vector3(0, 0, 0), nullptr), 0, 0, 0);
    // Both directions need uvs, so without them even a point on the plane yields zeros and not an
    // error.
    ExpectVector(mesh.GetPositionAtTextureCoordinate(Vector2(0.5f, 0.5f), nullptr), 0, 0, 0);
}

TEST(PolygonMeshQueries, ClosestPoint)
{
    const PolygonMesh squares = TwoSquares();
    // The point lies above the second square, so it drops straight onto it; the next one is beyond
    // the far corner and is clamped to (2, 1, 0).
    ExpectVector(squares.GetClosestPoint(Vector3(1.5f, 0.25f, 3)), 1.5f, 0.25f, 0);
    ExpectVector(squares.GetClosestPoint(Vector3(3, 2, 0)), 2, 1, 0);
    PolygonMesh empty;
    // A mesh without faces has no closest point and answers with zeros.
    ExpectVector(empty.GetClosestPoint(Vector3(3, 2, 0)), 0, 0, 0);

    // Random meshes against a brute-force scan of their fan triangles.
    std::mt19937 random(99);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::vector<Vector3> vertices(30);
    for (Vector3& v : vertices)
    {
        v = Vector3(coordinate(random), coordinate(random), coordinate(random));
    }
    std::vector<int> counts;
    std::vector<int> corners;
    std::uniform_int_distribution<int> vertexIndex(0, 29);
    for (int face = 0; face < 12; ++face)
    {
        // Cycles through triangles, quads and pentagons.
        const int n = 3 + face % 3;
        counts.push_back(n);
        for (int k = 0; k < n; ++k)
        {
            // Indices are drawn independently, so a corner can repeat within a face. Degenerate
            // fan triangles are thus possible, and the query has to cope with them.
            corners.push_back(vertexIndex(random));
        }
    }
    PolygonMesh mesh;
    ASSERT_TRUE(mesh.Set(vertices.data(), 30, counts.data(), 12, corners.data(), nullptr, 0, nullptr));
    std::vector<Triangle> triangles;
    // The reference scans the mesh's own fan triangles, since faces with random corners are not
    // flat and another split would give a different surface.
    mesh.GetTriangles(triangles);
    for (int query = 0; query < 300; ++query)
    {
        const Vector3 p(coordinate(random) * 2, coordinate(random) * 2, coordinate(random) * 2);
        double best = 1e30;
        for (const Triangle& t : triangles)
        {
            best = std::min(best, ReferenceSquaredDistance(p, vertices[t[0]], vertices[t[1]], vertices[t[2]]));
        }
        const Vector3 x = mesh.GetClosestPoint(p);
        // Distances are compared, not positions, because two places on the mesh can be equally
        // close.
        ASSERT_NEAR((x - p).lengthSquared(), best, 1e-4 * (1 + best)) << query;
    }
}

TEST(PolygonMeshQueries, OtherGeometriesDoNotAnswer)
{
    // Overrides just enough to be instantiated. It reports the polygon mesh type, yet the queries
    // still throw, so the error comes from the base class defaults and not from the reported type.
    struct Bare : IGeometry
    {
        UniqueHandle<IGeometry> Clone() const override { return {}; }
        GeometryType GetType() const override { return GeometryType_PolygonMesh; }
        Box<3, float> GetBoundingBox() const override { return Box<3, float>::makeEmpty(); }
    } bare;
    try
    {
        bare.GetClosestPoint(Vector3(0, 0, 0));
        // Reached only if the call returns normally; the message is checked for this one query,
        // and the others are checked for the exception type alone.
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Not implemented");
    }
    EXPECT_THROW(bare.GetTextureCoordinate(Vector3(0, 0, 0), nullptr), std::runtime_error);
    EXPECT_THROW(bare.GetPositionAtTextureCoordinate(Vector2(0, 0), nullptr), std::runtime_error);
    EXPECT_THROW(bare.CreateEvaluationContext(), std::runtime_error);
}

} // namespace PolygonMeshQueryTests
