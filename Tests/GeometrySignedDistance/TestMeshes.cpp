/*
 * Builds simple triangle meshes and computes slow, direct reference values for distance and
 * inside-outside queries on them. The shape builders collect vertices and index triples in lists,
 * and all but the hemisphere, which filters the faces of a full sphere, finish by packing those
 * lists into matrices. The closed shapes wind their faces counter-clockwise seen from outside,
 * which gives the winding number its positive sign inside. The brute-force distance visits each
 * face and relies on the single-triangle closest point.
 */
#include "TestMeshes.h"

#include <Eigen/Geometry>

#include <cmath>
#include <limits>
#include <vector>

namespace Zantiv::Geometry::Testing
{
namespace
{

constexpr double kPi = 3.14159265358979323846;

// Keeps the order of both lists, so an index in a face is the row of its vertex in V.
TriangleMesh FromLists(const std::vector<Eigen::RowVector3d>& vertices, const std::vector<Eigen::RowVector3i>& faces)
{
    TriangleMesh mesh;
    mesh.V.resize(static_cast<Eigen::Index>(vertices.size()), 3);
    mesh.F.resize(static_cast<Eigen::Index>(faces.size()), 3);
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        mesh.V.row(static_cast<Eigen::Index>(i)) = vertices[i];
    }
    for (std::size_t i = 0; i < faces.size(); ++i)
    {
        mesh.F.row(static_cast<Eigen::Index>(i)) = faces[i];
    }
    return mesh;
}

// Projects p onto the line from s to the other end point d, then clamps the parameter to the
// segment. For s = (0, 0, 0), d = (2, 0, 0) and p = (3, 1, 0), t is 6 / 4 = 1.5, clamped to 1,
// which gives d.
Eigen::RowVector3d ClosestOnSegment(const Eigen::RowVector3d& p, const Eigen::RowVector3d& s,
                                    const Eigen::RowVector3d& d)
{
    const Eigen::RowVector3d direction = d - s;
    const double squaredLength = direction.squaredNorm();
    // Coinciding end points would lead to a division by zero below.
    if (squaredLength == 0.0)
    {
        return s;
    }
    double t = direction.dot(p - s) / squaredLength;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return s + t * direction;
}

} // namespace

TriangleMesh MakeCube(double h)
{
    std::vector<Eigen::RowVector3d> vertices;
    for (int i = 0; i < 8; ++i)
    {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is (h, -h, h).
        vertices.emplace_back((i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h);
    }
    // Each side as a quad seen from outside in counter-clockwise order, split along its first diagonal.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<Eigen::RowVector3i> faces;
    for (const auto& q : quads)
    {
        faces.emplace_back(q[0], q[1], q[2]);
        faces.emplace_back(q[0], q[2], q[3]);
    }
    return FromLists(vertices, faces);
}

// Places one vertex at each pole and rings - 1 circles between them, then joins them with triangle
// fans at the poles and split quads in between. Needs at least 2 rings and 3 segments. With 4
// rings and 8 segments it gives 26 vertices and 48 faces.
TriangleMesh MakeSphere(double radius, int rings, int segments)
{
    std::vector<Eigen::RowVector3d> vertices;
    vertices.emplace_back(0.0, 0.0, radius);
    for (int r = 1; r < rings; ++r)
    {
        const double theta = kPi * r / rings;
        for (int s = 0; s < segments; ++s)
        {
            const double phi = 2.0 * kPi * s / segments;
            vertices.emplace_back(radius * std::sin(theta) * std::cos(phi), radius * std::sin(theta) * std::sin(phi),
                                  radius * std::cos(theta));
        }
    }
    vertices.emplace_back(0.0, 0.0, -radius);
    const int south = static_cast<int>(vertices.size()) - 1;
    // The offset 1 skips the north pole, and the modulo closes the circle: with 8 segments,
    // ring(2, 8) is 9, the same as ring(2, 0).
    auto ring = [segments](int r, int s) { return 1 + (r - 1) * segments + (s % segments); };
    std::vector<Eigen::RowVector3i> faces;
    for (int s = 0; s < segments; ++s)
    {
        faces.emplace_back(0, ring(1, s), ring(1, s + 1));
    }
    for (int r = 1; r + 1 < rings; ++r)
    {
        for (int s = 0; s < segments; ++s)
        {
            faces.emplace_back(ring(r, s), ring(r + 1, s), ring(r + 1, s + 1));
            faces.emplace_back(ring(r, s), ring(r + 1, s + 1), ring(r, s + 1));
        }
    }
    for (int s = 0; s < segments; ++s)
    {
        // The circle is walked backwards compared with the northern fan, so that these faces also
        // point outwards.
        faces.emplace_back(south, ring(rings - 1, s + 1), ring(rings - 1, s));
    }
    return FromLists(vertices, faces);
}

TriangleMesh MakeTorus(double majorRadius, double minorRadius, int majorSegments, int minorSegments)
{
    std::vector<Eigen::RowVector3d> vertices;
    for (int i = 0; i < majorSegments; ++i)
    {
        const double u = 2.0 * kPi * i / majorSegments;
        for (int j = 0; j < minorSegments; ++j)
        {
            const double v = 2.0 * kPi * j / minorSegments;
            const double w = majorRadius + minorRadius * std::cos(v);
            vertices.emplace_back(w * std::cos(u), w * std::sin(u), minorRadius * std::sin(v));
        }
    }
    // Both indices wrap, so the last row of quads joins the first in each direction and the
    // surface has no border.
    auto at = [&](int i, int j) { return (i % majorSegments) * minorSegments + (j % minorSegments); };
    std::vector<Eigen::RowVector3i> faces;
    for (int i = 0; i < majorSegments; ++i)
    {
        for (int j = 0; j < minorSegments; ++j)
        {
            faces.emplace_back(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            faces.emplace_back(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return FromLists(vertices, faces);
}

// Makes an open square grid at z = 0 with normals along +z. It needs at least one cell; 2 cells
// per side give 9 vertices and 8 faces.
TriangleMesh MakePlane(double halfSide, int cells)
{
    std::vector<Eigen::RowVector3d> vertices;
    for (int y = 0; y <= cells; ++y)
    {
        for (int x = 0; x <= cells; ++x)
        {
            vertices.emplace_back(-halfSide + 2.0 * halfSide * x / cells, -halfSide + 2.0 * halfSide * y / cells, 0.0);
        }
    }
    auto at = [cells](int x, int y) { return y * (cells + 1) + x; };
    std::vector<Eigen::RowVector3i> faces;
    for (int y = 0; y < cells; ++y)
    {
        for (int x = 0; x < cells; ++x)
        {
            faces.emplace_back(at(x, y), at(x + 1, y), at(x + 1, y + 1));
            faces.emplace_back(at(x, y), at(x + 1, y + 1), at(x, y + 1));
        }
    }
    return FromLists(vertices, faces);
}

TriangleMesh MakeHemisphere(double radius, int rings, int segments)
{
    // The upper half of a sphere with 2·rings rings: its faces down to the equator.
    TriangleMesh sphere = MakeSphere(radius, 2 * rings, segments);
    std::vector<Eigen::RowVector3i> faces;
    for (Eigen::Index f = 0; f < sphere.F.rows(); ++f)
    {
        bool upper = true;
        for (int j = 0; j < 3; ++j)
        {
            // The tolerance keeps equator vertices whose computed z is off zero by rounding.
            upper = upper && sphere.V(sphere.F(f, j), 2) >= -1e-12;
        }
        if (upper)
        {
            faces.push_back(sphere.F.row(f));
        }
    }
    TriangleMesh mesh;
    // All sphere vertices are kept, so the face indices stay valid; those below the equator are
    // left unreferenced.
    mesh.V = sphere.V;
    mesh.F.resize(static_cast<Eigen::Index>(faces.size()), 3);
    for (std::size_t i = 0; i < faces.size(); ++i)
    {
        mesh.F.row(static_cast<Eigen::Index>(i)) = faces[i];
    }
    return mesh;
}

// Adds up the signed solid angles of the faces seen from q and divides by the full sphere. For a
// closed, outward-wound mesh the result is close to 1 inside and 0 outside; an open mesh can give
// fractions.
double WindingNumber(const TriangleMesh& mesh, const Eigen::RowVector3d& q)
{
    double solidAngle = 0.0;
    for (Eigen::Index f = 0; f < mesh.F.rows(); ++f)
    {
        const Eigen::Vector3d a = (mesh.V.row(mesh.F(f, 0)) - q).transpose();
        const Eigen::Vector3d b = (mesh.V.row(mesh.F(f, 1)) - q).transpose();
        const Eigen::Vector3d c = (mesh.V.row(mesh.F(f, 2)) - q).transpose();
        const double la = a.norm();
        const double lb = b.norm();
        const double lc = c.norm();
        const double numerator = a.dot(b.cross(c));
        const double denominator = la * lb * lc + a.dot(b) * lc + a.dot(c) * lb + b.dot(c) * la;
        // The quotient is the tangent of half the solid angle, and atan2 keeps the right quadrant
        // when the denominator is negative. For unit vectors along the three axes both terms are
        // 1, giving 2 · π/4 = π/2, an eighth of the sphere.
        solidAngle += 2.0 * std::atan2(numerator, denominator);
    }
    return solidAngle / (4.0 * kPi);
}

Eigen::RowVector3d ReferenceClosestPoint(const Eigen::RowVector3d& p, const Eigen::RowVector3d& a,
                                         const Eigen::RowVector3d& b, const Eigen::RowVector3d& c)
{
    const Eigen::RowVector3d normal = (b - a).cross(c - a);
    const double squaredNormal = normal.squaredNorm();
    // A triangle without area has no usable normal and is handled by its edges alone.
    if (squaredNormal > 0.0)
    {
        const Eigen::RowVector3d projected = p - normal * (normal.dot(p - a) / squaredNormal);
        // Inside when the projection lies on the inner side of all three edges.
        const bool inside = (b - a).cross(projected - a).dot(normal) >= 0.0 &&
                            (c - b).cross(projected - b).dot(normal) >= 0.0 &&
                            (a - c).cross(projected - c).dot(normal) >= 0.0;
        if (inside)
        {
            return projected;
        }
    }
    const Eigen::RowVector3d candidates[3] = {ClosestOnSegment(p, a, b), ClosestOnSegment(p, b, c),
                                              ClosestOnSegment(p, c, a)};
    Eigen::RowVector3d best = candidates[0];
    for (int e = 1; e < 3; ++e)
    {
        if ((p - candidates[e]).squaredNorm() < (p - best).squaredNorm())
        {
            best = candidates[e];
        }
    }
    return best;
}

// Returns the unsigned distance. The strict comparison keeps the lowest face index on a tie. A
// mesh without faces gives infinity and leaves *face untouched; face may be null.
double BruteForceDistance(const TriangleMesh& mesh, const Eigen::RowVector3d& q, int* face)
{
    double best = std::numeric_limits<double>::infinity();
    for (Eigen::Index f = 0; f < mesh.F.rows(); ++f)
    {
        const Eigen::RowVector3d c =
            ReferenceClosestPoint(q, mesh.V.row(mesh.F(f, 0)), mesh.V.row(mesh.F(f, 1)), mesh.V.row(mesh.F(f, 2)));
        const double d = (q - c).norm();
        if (d < best)
        {
            best = d;
            if (face != nullptr)
            {
                *face = static_cast<int>(f);
            }
        }
    }
    return best;
}

// Draws from the caller's generator, which advances by reference, so successive calls give
// different points. Coordinates are drawn point by point from the half-open range from lo to hi.
Eigen::MatrixX3d RandomPoints(std::mt19937& random, int count, double lo, double hi)
{
    std::uniform_real_distribution<double> coordinate(lo, hi);
    Eigen::MatrixX3d points(count, 3);
    for (int i = 0; i < count; ++i)
    {
        for (int k = 0; k < 3; ++k)
        {
            points(i, k) = coordinate(random);
        }
    }
    return points;
}

} // namespace Zantiv::Geometry::Testing
