// The triangle tree.
#include "StandIns/Maya/src/nodes/TriangleTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "StandIns/Maya/src/nodes/MeshTriangulation.h"

namespace MayaHost
{

MPoint ClosestPointOnTriangle(const MPoint& p, const MPoint& a, const MPoint& b, const MPoint& c, double& w0,
                              double& w1)
{
    MVector ab = b - a, ac = c - a, ap = p - a;
    double d1 = ab * ap, d2 = ac * ap;
    if (d1 <= 0 && d2 <= 0)
    {
        w0 = 1;
        w1 = 0;
        return a;
    }
    MVector bp = p - b;
    double d3 = ab * bp, d4 = ac * bp;
    if (d3 >= 0 && d4 <= d3)
    {
        w0 = 0;
        w1 = 1;
        return b;
    }
    double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
    {
        double v = d1 / (d1 - d3);
        w0 = 1 - v;
        w1 = v;
        return a + ab * v;
    }
    MVector cp = p - c;
    double d5 = ab * cp, d6 = ac * cp;
    if (d6 >= 0 && d5 <= d6)
    {
        w0 = 0;
        w1 = 0;
        return c;
    }
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
    {
        double w = d2 / (d2 - d6);
        w0 = 1 - w;
        w1 = 0;
        return a + ac * w;
    }
    double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    {
        double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        w0 = 0;
        w1 = 1 - w;
        return b + (c - b) * w;
    }
    double denom = 1.0 / (va + vb + vc);
    double v = vb * denom, w = vc * denom;
    w0 = 1 - v - w;
    w1 = v;
    return a + ab * v + ac * w;
}

void TriangleTree::build(const MeshTriangulation& triangulation, const std::vector<MFloatPoint>& points)
{
    triangles_.clear();
    cells_.clear();
    order_.clear();
    triangles_.resize(static_cast<std::size_t>(triangulation.size()));
    for (int t = 0; t < triangulation.size(); ++t)
    {
        TreeTriangle& tri = triangles_[static_cast<std::size_t>(t)];
        tri.face = triangulation.polygons[static_cast<std::size_t>(t)];
        tri.local = triangulation.localIndex(t);
        for (int k = 0; k < 3; ++k)
            tri.p[k] = points[static_cast<std::size_t>(triangulation.vertices[static_cast<std::size_t>(3 * t + k)])];
    }
    order_.resize(triangles_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<int>(i);
    std::vector<Centre> centres(triangles_.size());
    for (std::size_t t = 0; t < triangles_.size(); ++t)
        for (unsigned k = 0; k < 3; ++k)
            centres[t][k] = double(triangles_[t].p[0][k]) + triangles_[t].p[1][k] + triangles_[t].p[2][k];
    // Leaves hold at least two triangles and half of them at least three.
    cells_.reserve(triangles_.size() * 4 / 5 + 1);
    if (!triangles_.empty())
        buildCell(0, static_cast<int>(triangles_.size()), centres);
}

namespace
{
void SetDiagonal(double& diagonal, const double lo[3], const double hi[3])
{
    diagonal = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                         (hi[2] - lo[2]) * (hi[2] - lo[2]));
}
} // namespace

// Cells split at the median of their triangles' centres along the axis the centres spread most; a cell's box is
// its triangles' (a leaf) or its children's together, so each triangle's corners are read once.
int TriangleTree::buildCell(int begin, int end, const std::vector<Centre>& centres)
{
    const int index = static_cast<int>(cells_.size());
    cells_.emplace_back();
    cells_.back().begin = begin;
    cells_.back().end = end;
    Box box;
    for (int k = 0; k < 3; ++k)
    {
        box.lo[k] = std::numeric_limits<double>::max();
        box.hi[k] = -std::numeric_limits<double>::max();
    }
    if (end - begin <= 4)
    {
        for (int i = begin; i < end; ++i)
            for (const MFloatPoint& p : triangles_[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])].p)
                for (int k = 0; k < 3; ++k)
                {
                    box.lo[k] = std::min(box.lo[k], double(p[static_cast<unsigned>(k)]));
                    box.hi[k] = std::max(box.hi[k], double(p[static_cast<unsigned>(k)]));
                }
        cells_.back().box = box;
        SetDiagonal(cells_.back().diagonal, box.lo, box.hi);
        return index;
    }
    for (int i = begin; i < end; ++i)
    {
        const Centre& c = centres[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])];
        for (int k = 0; k < 3; ++k)
        {
            box.lo[k] = std::min(box.lo[k], c[static_cast<std::size_t>(k)]);
            box.hi[k] = std::max(box.hi[k], c[static_cast<std::size_t>(k)]);
        }
    }
    std::size_t axis = 0;
    for (std::size_t k = 1; k < 3; ++k)
        if (box.hi[k] - box.lo[k] > box.hi[axis] - box.lo[axis])
            axis = k;
    const int mid = (begin + end) / 2;
    std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                     [&](int a, int b) {
                         return centres[static_cast<std::size_t>(a)][axis] < centres[static_cast<std::size_t>(b)][axis];
                     });
    const int left = buildCell(begin, mid, centres);
    const int right = buildCell(mid, end, centres);
    Cell& cell = cells_[static_cast<std::size_t>(index)];
    cell.left = left;
    cell.right = right;
    const Box& a = cells_[static_cast<std::size_t>(left)].box;
    const Box& b = cells_[static_cast<std::size_t>(right)].box;
    for (int k = 0; k < 3; ++k)
    {
        cell.box.lo[k] = std::min(a.lo[k], b.lo[k]);
        cell.box.hi[k] = std::max(a.hi[k], b.hi[k]);
    }
    SetDiagonal(cell.diagonal, cell.box.lo, cell.box.hi);
    return index;
}

double TriangleTree::boxDistance2(const Box& box, const MPoint& p)
{
    double d = 0;
    for (int k = 0; k < 3; ++k)
    {
        double v = p[static_cast<unsigned>(k)];
        double e = v < box.lo[k] ? box.lo[k] - v : (v > box.hi[k] ? v - box.hi[k] : 0.0);
        d += e * e;
    }
    return d;
}

bool TriangleTree::rayCell(const Cell& cell, const TreeRay& ray, double tMin, double tMax, double& entry)
{
    // A hit within the tolerance lies off its triangle by at most about three times the tolerance of each edge.
    const double margin = 8.0 * std::max(ray.tolerance, 0.0) * cell.diagonal + 1e-9;
    for (int k = 0; k < 3; ++k)
    {
        const double origin = ray.origin[static_cast<unsigned>(k)], dir = ray.direction[static_cast<unsigned>(k)];
        const double lo = cell.box.lo[k] - margin, hi = cell.box.hi[k] + margin;
        if (std::fabs(dir) < 1e-300)
        {
            if (origin < lo || origin > hi)
                return false;
            continue;
        }
        double t1 = (lo - origin) / dir, t2 = (hi - origin) / dir;
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1 - 1e-9);
        tMax = std::min(tMax, t2 + 1e-9);
        if (tMin > tMax)
            return false;
    }
    entry = tMin > 0 ? tMin : (tMax < 0 ? -tMax : 0.0);
    return true;
}

bool TriangleTree::closest(const MPoint& point, double maxDistance, TreeHit& hit) const
{
    if (cells_.empty())
        return false;
    double best = maxDistance * maxDistance;
    if (!std::isfinite(best))
        best = std::numeric_limits<double>::max();
    bool found = false;
    // The tree splits at the median, so its depth stays below 64 levels (each level leaves at most one cell
    // waiting): a fixed stack serves every query without allocating.
    int stack[64];
    int size = 0;
    stack[size++] = 0;
    while (size > 0)
    {
        const Cell& cell = cells_[static_cast<std::size_t>(stack[--size])];
        if (boxDistance2(cell.box, point) > best)
            continue;
        if (cell.left < 0)
        {
            for (int i = cell.begin; i < cell.end; ++i)
            {
                int t = order_[static_cast<std::size_t>(i)];
                const auto& tri = triangles_[static_cast<std::size_t>(t)];
                double w0, w1;
                MPoint q = ClosestPointOnTriangle(point, CornerPoint(tri.p[0]), CornerPoint(tri.p[1]),
                                                  CornerPoint(tri.p[2]), w0, w1);
                double d2 = (q - point) * (q - point);
                if (d2 <= best && (!found || d2 < best || t < hit.triangle))
                {
                    best = d2;
                    found = true;
                    hit.triangle = t;
                    hit.point = q;
                    hit.distance = std::sqrt(d2);
                    hit.w0 = w0;
                    hit.w1 = w1;
                }
            }
            continue;
        }
        // The nearer child is searched first (pushed last): its triangles shrink the distance that prunes the other.
        const double toLeft = boxDistance2(cells_[static_cast<std::size_t>(cell.left)].box, point);
        const double toRight = boxDistance2(cells_[static_cast<std::size_t>(cell.right)].box, point);
        const bool leftFirst = toLeft <= toRight;
        stack[size++] = leftFirst ? cell.right : cell.left;
        stack[size++] = leftFirst ? cell.left : cell.right;
    }
    return found;
}

bool RayHitsTriangle(const TreeRay& ray, const MPoint& a, const MPoint& b, const MPoint& c, double& param, double& w0,
                     double& w1)
{
    const MVector e1 = b - a, e2 = c - a;
    const MVector pv = ray.direction ^ e2;
    const double det = e1 * pv;
    if (std::fabs(det) < 1e-20)
        return false;
    const double inv = 1.0 / det;
    const MVector tv = ray.origin - a;
    const double u = (tv * pv) * inv;
    if (u < -ray.tolerance || u > 1 + ray.tolerance)
        return false;
    const MVector qv = tv ^ e1;
    const double v = (ray.direction * qv) * inv;
    if (v < -ray.tolerance || u + v > 1 + ray.tolerance)
        return false;
    param = (e2 * qv) * inv;
    if (param < ray.minParam || param > ray.maxParam)
        return false;
    w0 = 1 - u - v;
    w1 = u;
    return true;
}

void SortRayHits(std::vector<TreeHit>& hits)
{
    std::sort(hits.begin(), hits.end(),
              [](const TreeHit& a, const TreeHit& b)
              { return a.distance < b.distance || (a.distance == b.distance && a.triangle < b.triangle); });
}

/// Visits the triangles of the leaves the ray meets within [-reach, reach] of its range, nearer cells first; `reach`
/// may shrink while the visit goes on.
template <typename Visit>
void TriangleTree::visitRayLeaves(const TreeRay& ray, const double& reach, Visit visit) const
{
    if (cells_.empty())
        return;
    // The tree splits at the median, so its depth stays below 64 levels and each level leaves at most one cell
    // waiting: a fixed stack serves every query without allocating.
    int stack[128];
    int size = 0;
    stack[size++] = 0;
    while (size > 0)
    {
        const Cell& cell = cells_[static_cast<std::size_t>(stack[--size])];
        const double tMin = std::max(ray.minParam, -reach), tMax = std::min(ray.maxParam, reach);
        double entry = 0.0;
        if (!rayCell(cell, ray, tMin, tMax, entry))
            continue;
        if (cell.left < 0)
        {
            for (int i = cell.begin; i < cell.end; ++i)
                visit(order_[static_cast<std::size_t>(i)]);
            continue;
        }
        double leftEntry = 0.0, rightEntry = 0.0;
        const bool left = rayCell(cells_[static_cast<std::size_t>(cell.left)], ray, tMin, tMax, leftEntry);
        const bool right = rayCell(cells_[static_cast<std::size_t>(cell.right)], ray, tMin, tMax, rightEntry);
        const bool leftFirst = leftEntry <= rightEntry;
        if (leftFirst ? right : left)
            stack[size++] = leftFirst ? cell.right : cell.left;
        if (leftFirst ? left : right)
            stack[size++] = leftFirst ? cell.left : cell.right;
    }
}

bool TriangleTree::ray(const TreeRay& ray, TreeHit& hit) const
{
    hit = TreeHit();
    double reach = std::numeric_limits<double>::infinity();
    visitRayLeaves(ray, reach,
                   [&](int t)
                   {
                       const TreeTriangle& tri = triangles_[static_cast<std::size_t>(t)];
                       double param = 0.0, w0 = 0.0, w1 = 0.0;
                       if (!RayHitsTriangle(ray, CornerPoint(tri.p[0]), CornerPoint(tri.p[1]), CornerPoint(tri.p[2]),
                                            param, w0, w1) ||
                           !NearerRayHit(param, t, hit))
                           return;
                       hit.triangle = t;
                       hit.distance = param;
                       hit.point = ray.origin + ray.direction * param;
                       hit.w0 = w0;
                       hit.w1 = w1;
                       reach = std::fabs(param);
                   });
    return hit.triangle >= 0;
}

void TriangleTree::allHits(const TreeRay& ray, std::vector<TreeHit>& hits) const
{
    hits.clear();
    const double reach = std::numeric_limits<double>::infinity();
    visitRayLeaves(ray, reach,
                   [&](int t)
                   {
                       const TreeTriangle& tri = triangles_[static_cast<std::size_t>(t)];
                       TreeHit hit;
                       if (!RayHitsTriangle(ray, CornerPoint(tri.p[0]), CornerPoint(tri.p[1]), CornerPoint(tri.p[2]),
                                            hit.distance, hit.w0, hit.w1))
                           return;
                       hit.triangle = t;
                       hit.point = ray.origin + ray.direction * hit.distance;
                       hits.push_back(hit);
                   });
    SortRayHits(hits);
}

} // namespace MayaHost
