// Ray casts and closest points on a mesh geometry.
#include "StandIns/Maya/src/nodes/MeshSurfaceQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "StandIns/Maya/src/nodes/MeshGeometry.h"
#include "StandIns/Maya/src/nodes/MeshTriangulation.h"

namespace MayaHost
{

namespace
{
double LargestLinearEntry(const MMatrix& m)
{
    double largest = 0.0;
    for (unsigned r = 0; r < 3; ++r)
        for (unsigned c = 0; c < 3; ++c)
            largest = std::max(largest, std::fabs(m(r, c)));
    return largest;
}

/// Whether the matrix maps space onto space, so that a ray can be taken into object space instead.
bool Invertible(const MMatrix& m)
{
    const double scale = LargestLinearEntry(m);
    const double det = m.det3x3();
    return std::isfinite(det) && scale > 0.0 && std::fabs(det) > 1e-12 * scale * scale * scale;
}

/// The uniform scale of a matrix that keeps angles (rotation, mirror and uniform scale, then a move); 0 for others.
double SimilarityScale(const MMatrix& m)
{
    double dots[3][3];
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            dots[i][j] = m(i, 0) * m(j, 0) + m(i, 1) * m(j, 1) + m(i, 2) * m(j, 2);
    const double square = dots[0][0];
    if (!(square > 0.0) || !std::isfinite(square))
        return 0.0;
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            if (std::fabs(dots[i][j] - (i == j ? square : 0.0)) > 1e-9 * square)
                return 0.0;
    return std::sqrt(square);
}

/// Calls visit(t) for each triangle of the listed polygons (all when null), in triangulation order.
template <typename Visit>
void ForEachTriangle(const MeshTriangulation& triangles, const std::vector<int>* polygons, Visit visit)
{
    if (!polygons)
    {
        for (int t = 0; t < triangles.size(); ++t)
            visit(t);
        return;
    }
    const int count = static_cast<int>(triangles.firstTriangle.size()) - 1;
    for (int p : *polygons)
        if (p >= 0 && p < count)
            for (int t = triangles.firstTriangle[static_cast<std::size_t>(p)];
                 t < triangles.firstTriangle[static_cast<std::size_t>(p) + 1]; ++t)
                visit(t);
}

/// The corners of a triangle, placed: plain object-space points, or points moved by a matrix.
struct ObjectCorners
{
    const MeshTriangulation& triangles;
    const std::vector<MFloatPoint>& points;
    MPoint operator()(int t, int k) const
    {
        return CornerPoint(points[static_cast<std::size_t>(triangles.vertices[static_cast<std::size_t>(3 * t + k)])]);
    }
};
struct PlacedCorners
{
    ObjectCorners object;
    const MMatrix& placement;
    MPoint operator()(int t, int k) const { return object(t, k) * placement; }
};

template <typename Corners>
bool ScanNearest(const MeshTriangulation& triangles, Corners corners, const TreeRay& ray,
                 const std::vector<int>* polygons, TreeHit& hit)
{
    hit = TreeHit();
    ForEachTriangle(triangles, polygons,
                    [&](int t)
                    {
                        double param = 0.0, w0 = 0.0, w1 = 0.0;
                        if (!RayHitsTriangle(ray, corners(t, 0), corners(t, 1), corners(t, 2), param, w0, w1) ||
                            !NearerRayHit(param, t, hit))
                            return;
                        hit.triangle = t;
                        hit.distance = param;
                        hit.w0 = w0;
                        hit.w1 = w1;
                    });
    return hit.triangle >= 0;
}

template <typename Corners>
void ScanAll(const MeshTriangulation& triangles, Corners corners, const TreeRay& ray, const std::vector<int>* polygons,
             std::vector<TreeHit>& hits)
{
    ForEachTriangle(
        triangles, polygons,
        [&](int t)
        {
            TreeHit hit;
            if (!RayHitsTriangle(ray, corners(t, 0), corners(t, 1), corners(t, 2), hit.distance, hit.w0, hit.w1))
                return;
            hit.triangle = t;
            hits.push_back(hit);
        });
}

TreeRay RayOf(const MeshRayCast& cast)
{
    TreeRay ray;
    ray.origin = cast.origin;
    ray.direction = cast.direction;
    ray.minParam = cast.bothWays ? -cast.maxParam : 0.0;
    ray.maxParam = cast.maxParam;
    ray.tolerance = cast.tolerance;
    return ray;
}

/// The ray taken into the mesh's object space: the same parameters reach the same places.
TreeRay ObjectRay(const MeshRayCast& cast)
{
    TreeRay ray = RayOf(cast);
    const MMatrix inverse = cast.placement.inverse();
    ray.origin = cast.origin * inverse;
    ray.direction = cast.direction * inverse;
    return ray;
}
} // namespace

bool NearestMeshHit(const MeshGeometry& mesh, const MeshRayCast& cast, TreeHit& hit)
{
    const MeshTriangulation& triangles = mesh.triangulation();
    bool found = false;
    if (!Invertible(cast.placement))
        found = ScanNearest(triangles, PlacedCorners{{triangles, mesh.points()}, cast.placement}, RayOf(cast),
                            cast.polygons, hit);
    else if (cast.accelerated && !cast.polygons)
        found = mesh.triangleTree()->ray(ObjectRay(cast), hit);
    else
        found = ScanNearest(triangles, ObjectCorners{triangles, mesh.points()}, ObjectRay(cast), cast.polygons, hit);
    if (found)
        hit.point = cast.origin + cast.direction * hit.distance;
    return found;
}

void AllMeshHits(const MeshGeometry& mesh, const MeshRayCast& cast, std::vector<TreeHit>& hits)
{
    hits.clear();
    const MeshTriangulation& triangles = mesh.triangulation();
    if (!Invertible(cast.placement))
        ScanAll(triangles, PlacedCorners{{triangles, mesh.points()}, cast.placement}, RayOf(cast), cast.polygons, hits);
    else if (cast.accelerated && !cast.polygons)
        mesh.triangleTree()->allHits(ObjectRay(cast), hits);
    else
        ScanAll(triangles, ObjectCorners{triangles, mesh.points()}, ObjectRay(cast), cast.polygons, hits);
    SortRayHits(hits);
    for (TreeHit& hit : hits)
        hit.point = cast.origin + cast.direction * hit.distance;
}

bool ClosestMeshPoint(const MeshGeometry& mesh, const MPoint& point, const MMatrix& placement, double maxDistance,
                      TreeHit& hit)
{
    hit = TreeHit();
    const double scale = SimilarityScale(placement);
    if (scale > 0.0)
    {
        // Distances scale alike everywhere: the closest point in object space is the closest placed.
        if (!mesh.triangleTree()->closest(point * placement.inverse(), maxDistance / scale, hit))
            return false;
        hit.point = hit.point * placement;
        hit.distance *= scale;
        return true;
    }
    // Shears and unequal scales do not keep distances: the placed triangles one by one.
    const MeshTriangulation& triangles = mesh.triangulation();
    const PlacedCorners corners{{triangles, mesh.points()}, placement};
    double best = maxDistance * maxDistance;
    if (!std::isfinite(best))
        best = std::numeric_limits<double>::max();
    for (int t = 0; t < triangles.size(); ++t)
    {
        double w0 = 0.0, w1 = 0.0;
        const MPoint q = ClosestPointOnTriangle(point, corners(t, 0), corners(t, 1), corners(t, 2), w0, w1);
        const double d2 = (q - point) * (q - point);
        if (d2 > best || (hit.triangle >= 0 && d2 == best))
            continue;
        best = d2;
        hit.triangle = t;
        hit.point = q;
        hit.distance = std::sqrt(d2);
        hit.w0 = w0;
        hit.w1 = w1;
    }
    return hit.triangle >= 0;
}

} // namespace MayaHost
