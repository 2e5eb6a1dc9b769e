// A bounding-volume tree over the triangles of a mesh for closest-point and ray queries, and the ray test of one
// triangle that queries without a tree share with it, so that both give the same answers.
#pragma once

#include <array>
#include <vector>

#include <maya/MFloatPoint.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

namespace MayaHost
{

struct MeshTriangulation;

struct TreeTriangle
{
    /// The corners as the mesh stores them.
    MFloatPoint p[3];
    int face = 0;
    /// Index of the triangle within its polygon.
    int local = 0;
};

struct TreeHit
{
    /// The triangle's index in the mesh's triangulation.
    int triangle = -1;
    MPoint point;
    /// The distance of a closest point; the ray parameter of a ray hit.
    double distance = 0.0;
    /// Barycentric weights of the triangle's first two corners.
    double w0 = 0.0;
    double w1 = 0.0;
};

/// A ray and the part of it that counts: hits with a parameter in [minParam, maxParam], on a triangle or within
/// `tolerance` (in barycentric weights) of it.
struct TreeRay
{
    MPoint origin;
    MVector direction;
    double minParam = 0.0;
    double maxParam = 0.0;
    double tolerance = 0.0;
};

/// A stored corner in double precision, inline: the ray and distance tests convert every corner they read.
inline MPoint CornerPoint(const MFloatPoint& p)
{
    return MPoint(p.x, p.y, p.z);
}

/// The ray's hit on the triangle (a, b, c) within the ray's range: its parameter and the weights of a and b.
bool RayHitsTriangle(const TreeRay& ray, const MPoint& a, const MPoint& b, const MPoint& c, double& param, double& w0,
                     double& w1);
/// Whether a hit (parameter, triangle) is nearer than the best so far: the smaller absolute parameter, the lower
/// triangle on a tie, so that every order of visiting the triangles picks the same one.
inline bool NearerRayHit(double param, int triangle, const TreeHit& best)
{
    const double distance = param < 0 ? -param : param,
                 bestDistance = best.distance < 0 ? -best.distance : best.distance;
    return best.triangle < 0 || distance < bestDistance || (distance == bestDistance && triangle < best.triangle);
}
/// Sorts hits by parameter, triangle after triangle on a tie.
void SortRayHits(std::vector<TreeHit>& hits);

class TriangleTree
{
public:
    /// The tree of a mesh's triangles, in the mesh's object space.
    void build(const MeshTriangulation& triangulation, const std::vector<MFloatPoint>& points);
    bool empty() const { return triangles_.empty(); }
    /// The triangles in the order of the triangulation.
    const std::vector<TreeTriangle>& triangles() const { return triangles_; }
    /// The closest point within maxDistance (the lower triangle of equally close ones); false when none.
    bool closest(const MPoint& point, double maxDistance, TreeHit& hit) const;
    /// The nearest ray hit, as NearerRayHit orders them; false when none.
    bool ray(const TreeRay& ray, TreeHit& hit) const;
    /// Every ray hit, sorted by SortRayHits.
    void allHits(const TreeRay& ray, std::vector<TreeHit>& hits) const;

private:
    struct Box
    {
        double lo[3];
        double hi[3];
    };
    struct Cell
    {
        Box box;
        /// The length of the box's diagonal: how far the triangles' tolerance zones reach out of it scales with it.
        double diagonal = 0.0;
        int left = -1;
        int right = -1;
        int begin = 0;
        int end = 0;
    };
    /// The sum of a triangle's corners.
    using Centre = std::array<double, 3>;
    int buildCell(int begin, int end, const std::vector<Centre>& centres);
    static double boxDistance2(const Box& box, const MPoint& p);
    /// Whether the ray meets the cell's box (grown by the tolerance's reach) between tMin and tMax; entry receives
    /// the parameter where it enters.
    static bool rayCell(const Cell& cell, const TreeRay& ray, double tMin, double tMax, double& entry);
    template <typename Visit>
    void visitRayLeaves(const TreeRay& ray, const double& reach, Visit visit) const;

    std::vector<TreeTriangle> triangles_;
    std::vector<int> order_;
    std::vector<Cell> cells_;
};

/// Closest point on a triangle; w0 and w1 receive the weights of its first two corners.
MPoint ClosestPointOnTriangle(const MPoint& p, const MPoint& a, const MPoint& b, const MPoint& c, double& w0,
                              double& w1);

} // namespace MayaHost
