// Closed and open triangle meshes and brute-force references shared by the signed-distance tests.
#pragma once

#include <Eigen/Core>

#include <random>

namespace Zantiv::Geometry::Testing
{

struct TriangleMesh
{
    Eigen::MatrixX3d V;
    Eigen::MatrixX3i F;
};

/// Axis-aligned cube [-h, h]³, 12 triangles, outward orientation.
TriangleMesh MakeCube(double halfSide);
/// Closed latitude-longitude sphere of radius r with poles, outward orientation.
TriangleMesh MakeSphere(double radius, int rings, int segments);
/// Closed torus around the z axis, outward orientation.
TriangleMesh MakeTorus(double majorRadius, double minorRadius, int majorSegments, int minorSegments);
/// Open square grid in the plane z = 0 over [-h, h]², normals along +z.
TriangleMesh MakePlane(double halfSide, int cells);
/// Open upper hemisphere (z >= 0) of radius r without its equatorial disc, outward orientation.
TriangleMesh MakeHemisphere(double radius, int rings, int segments);

/// Generalised winding number of a closed outward mesh around q: about 1 inside, 0 outside.
double WindingNumber(const TriangleMesh& mesh, const Eigen::RowVector3d& q);
/// Exact distance from q to the mesh by testing every triangle with an independent closest-point routine.
double BruteForceDistance(const TriangleMesh& mesh, const Eigen::RowVector3d& q, int* face = nullptr);
/// Closest point of triangle a, b, c to p: plane projection when it falls inside, else the nearest edge point.
Eigen::RowVector3d ReferenceClosestPoint(const Eigen::RowVector3d& p, const Eigen::RowVector3d& a,
                                         const Eigen::RowVector3d& b, const Eigen::RowVector3d& c);
/// count random points uniformly in the box [lo, hi]³.
Eigen::MatrixX3d RandomPoints(std::mt19937& random, int count, double lo, double hi);

} // namespace Zantiv::Geometry::Testing
