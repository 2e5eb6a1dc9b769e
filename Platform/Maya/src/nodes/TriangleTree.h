// A bounding-volume tree over the triangles of a mesh for closest-point and ray queries.
#pragma once

#include <vector>

#include <maya/MPoint.h>
#include <maya/MVector.h>

namespace MayaHost
{

class MeshGeometry;

struct TreeTriangle
{
    MPoint p[3];
    int face = 0;
    /// Index of the triangle within its polygon.
    int local = 0;
};

struct TreeHit
{
    int triangle = -1;
    MPoint point;
    double distance = 0.0;
    /// Barycentric weights of the triangle's first two corners.
    double w0 = 0.0;
    double w1 = 0.0;
};

class TriangleTree
{
public:
    /// The triangles of the mesh in its triangulation, transformed by the matrix.
    void build(const MeshGeometry& mesh, const class MMatrix& matrix);
    bool empty() const { return triangles_.empty(); }
    const std::vector<TreeTriangle>& triangles() const { return triangles_; }
    /// The closest point within maxDistance; false when none.
    bool closest(const MPoint& point, double maxDistance, TreeHit& hit) const;
    /// The nearest ray hit with parameter in [minParam, maxParam] (both directions when bothWays).
    bool ray(const MPoint& origin, const MVector& direction, double maxParam, bool bothWays, double tolerance,
             const std::vector<int>* faceFilter, TreeHit& hit) const;
    /// Every ray hit, sorted by parameter.
    void allHits(const MPoint& origin, const MVector& direction, double maxParam, bool bothWays, double tolerance,
                 std::vector<TreeHit>& hits) const;

private:
    struct Box
    {
        double lo[3];
        double hi[3];
    };
    struct Cell
    {
        Box box;
        int left = -1;
        int right = -1;
        int begin = 0;
        int end = 0;
    };
    int buildCell(int begin, int end);
    static double boxDistance2(const Box& box, const MPoint& p);
    static bool rayBox(const Box& box, const MPoint& o, const MVector& d, double tMin, double tMax);

    std::vector<TreeTriangle> triangles_;
    std::vector<int> order_;
    std::vector<Cell> cells_;
};

/// Closest point on a triangle; w0 and w1 receive the weights of its first two corners.
MPoint ClosestPointOnTriangle(const MPoint& p, const MPoint& a, const MPoint& b, const MPoint& c, double& w0,
                              double& w1);

} // namespace MayaHost
