// Triangulation of polygons with holes.
#include "StandIns/Maya/src/nodes/PolygonTriangulation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <maya/MVector.h>

namespace MayaHost
{
namespace
{
struct PlanePoint
{
    double x = 0, y = 0;
};

double Turn(const PlanePoint& o, const PlanePoint& a, const PlanePoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool SamePlanePoint(const PlanePoint& a, const PlanePoint& b)
{
    return a.x == b.x && a.y == b.y;
}

double LoopArea(const std::vector<PlanePoint>& p, const std::vector<int>& loop)
{
    double area = 0;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const PlanePoint& a = p[static_cast<std::size_t>(loop[i])];
        const PlanePoint& b = p[static_cast<std::size_t>(loop[(i + 1) % loop.size()])];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

/// The corners in the plane of the outer loop, mirrored so that the outer loop turns counter-clockwise.
std::vector<PlanePoint> ProjectToPlane(const std::vector<MFloatPoint>& corners, int outerSize)
{
    MVector normal;
    for (int k = 0; k < outerSize; ++k)
    {
        const MFloatPoint& a = corners[static_cast<std::size_t>(k)];
        const MFloatPoint& b = corners[static_cast<std::size_t>((k + 1) % outerSize)];
        normal.x += (double(a.y) - b.y) * (double(a.z) + b.z);
        normal.y += (double(a.z) - b.z) * (double(a.x) + b.x);
        normal.z += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    int axis = std::fabs(normal.x) >= std::fabs(normal.y) && std::fabs(normal.x) >= std::fabs(normal.z) ? 0
               : std::fabs(normal.y) >= std::fabs(normal.z)                                             ? 1
                                                                                                        : 2;
    std::vector<PlanePoint> p;
    for (const MFloatPoint& c : corners)
    {
        double xyz[3] = {c.x, c.y, c.z};
        p.push_back(PlanePoint{xyz[(axis + 1) % 3], xyz[(axis + 2) % 3]});
    }
    std::vector<int> outer(static_cast<std::size_t>(outerSize));
    std::iota(outer.begin(), outer.end(), 0);
    if (LoopArea(p, outer) < 0)
        for (auto& q : p)
            q.x = -q.x;
    return p;
}

/// Whether segments ab and cd cross at a point inside both.
bool SegmentsCross(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c, const PlanePoint& d)
{
    double d1 = Turn(a, b, c), d2 = Turn(a, b, d), d3 = Turn(c, d, a), d4 = Turn(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool SegmentCrossesLoop(const std::vector<PlanePoint>& p, const std::vector<int>& loop, const PlanePoint& a,
                        const PlanePoint& b)
{
    for (std::size_t i = 0; i < loop.size(); ++i)
        if (SegmentsCross(a, b, p[static_cast<std::size_t>(loop[i])],
                          p[static_cast<std::size_t>(loop[(i + 1) % loop.size()])]))
            return true;
    return false;
}

/// Whether the direction from loop corner i towards `to` enters the polygon's inside (left of a counter-clockwise
/// loop).
bool BridgeEntersInside(const std::vector<PlanePoint>& p, const std::vector<int>& loop, std::size_t i,
                        const PlanePoint& to)
{
    const PlanePoint& prev = p[static_cast<std::size_t>(loop[(i + loop.size() - 1) % loop.size()])];
    const PlanePoint& at = p[static_cast<std::size_t>(loop[i])];
    const PlanePoint& next = p[static_cast<std::size_t>(loop[(i + 1) % loop.size()])];
    if (Turn(prev, at, next) >= 0)
        return Turn(at, next, to) > 0 && Turn(at, to, prev) > 0;
    return !(Turn(at, prev, to) >= 0 && Turn(at, to, next) >= 0);
}

/// Joins a hole (turning clockwise) into the outer loop through a bridge to a corner it sees.
void BridgeHole(const std::vector<PlanePoint>& p, std::vector<int>& outer, const std::vector<int>& hole,
                const std::vector<std::vector<int>>& otherHoles)
{
    std::size_t m = 0;
    for (std::size_t i = 1; i < hole.size(); ++i)
        if (p[static_cast<std::size_t>(hole[i])].x > p[static_cast<std::size_t>(hole[m])].x)
            m = i;
    const PlanePoint& from = p[static_cast<std::size_t>(hole[m])];
    std::vector<std::size_t> order(outer.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    auto distance = [&](std::size_t i)
    {
        const PlanePoint& q = p[static_cast<std::size_t>(outer[i])];
        return (q.x - from.x) * (q.x - from.x) + (q.y - from.y) * (q.y - from.y);
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
    std::size_t chosen = order.empty() ? 0 : order.front();
    for (std::size_t i : order)
    {
        const PlanePoint& to = p[static_cast<std::size_t>(outer[i])];
        bool blocked = !BridgeEntersInside(p, outer, i, from) || SegmentCrossesLoop(p, outer, from, to) ||
                       SegmentCrossesLoop(p, hole, from, to);
        for (std::size_t h = 0; !blocked && h < otherHoles.size(); ++h)
            blocked = SegmentCrossesLoop(p, otherHoles[h], from, to);
        if (!blocked)
        {
            chosen = i;
            break;
        }
    }
    std::vector<int> joined(outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(chosen) + 1);
    for (std::size_t k = 0; k <= hole.size(); ++k)
        joined.push_back(hole[(m + k) % hole.size()]);
    joined.push_back(outer[chosen]);
    joined.insert(joined.end(), outer.begin() + static_cast<std::ptrdiff_t>(chosen) + 1, outer.end());
    outer = std::move(joined);
}

bool IsClippableEar(const std::vector<PlanePoint>& p, const std::vector<int>& loop, std::size_t i)
{
    std::size_t n = loop.size();
    const PlanePoint& a = p[static_cast<std::size_t>(loop[(i + n - 1) % n])];
    const PlanePoint& b = p[static_cast<std::size_t>(loop[i])];
    const PlanePoint& c = p[static_cast<std::size_t>(loop[(i + 1) % n])];
    if (Turn(a, b, c) <= 0)
        return false;
    for (int corner : loop)
    {
        const PlanePoint& q = p[static_cast<std::size_t>(corner)];
        if (SamePlanePoint(q, a) || SamePlanePoint(q, b) || SamePlanePoint(q, c))
            continue;
        if (Turn(a, b, q) >= 0 && Turn(b, c, q) >= 0 && Turn(c, a, q) >= 0)
            return false;
    }
    return true;
}

void ClipEarsOf(const std::vector<PlanePoint>& p, std::vector<int> loop, std::vector<int>& triangles)
{
    while (loop.size() > 3)
    {
        std::size_t n = loop.size(), ear = n;
        for (std::size_t i = 0; i < n && ear == n; ++i)
            if (IsClippableEar(p, loop, i))
                ear = i;
        if (ear == n)
        {
            // No clean ear (a degenerate loop): clip the first convex corner, or the first corner at all.
            ear = 0;
            for (std::size_t i = 0; i < n; ++i)
                if (Turn(p[static_cast<std::size_t>(loop[(i + n - 1) % n])], p[static_cast<std::size_t>(loop[i])],
                         p[static_cast<std::size_t>(loop[(i + 1) % n])]) > 0)
                {
                    ear = i;
                    break;
                }
        }
        triangles.insert(triangles.end(), {loop[(ear + n - 1) % n], loop[ear], loop[(ear + 1) % n]});
        loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    if (loop.size() == 3)
        triangles.insert(triangles.end(), loop.begin(), loop.end());
}
} // namespace

void TriangulateLoops(const std::vector<MFloatPoint>& corners, const std::vector<int>& loopSizes,
                      std::vector<int>& triangles)
{
    triangles.clear();
    int total = std::accumulate(loopSizes.begin(), loopSizes.end(), 0);
    if (loopSizes.empty() || loopSizes.front() < 3 || total != static_cast<int>(corners.size()))
        return;
    std::vector<PlanePoint> p = ProjectToPlane(corners, loopSizes.front());
    std::vector<std::vector<int>> loops;
    int start = 0;
    for (int size : loopSizes)
    {
        std::vector<int> loop(static_cast<std::size_t>(size));
        std::iota(loop.begin(), loop.end(), start);
        start += size;
        loops.push_back(std::move(loop));
    }
    std::vector<int> outer = loops.front();
    std::vector<std::vector<int>> holes(loops.begin() + 1, loops.end());
    for (auto& hole : holes)
        if (LoopArea(p, hole) > 0)
            std::reverse(hole.begin(), hole.end());
    // Rightmost holes first, so that each bridge runs to the right of the holes still open.
    auto rightmost = [&](const std::vector<int>& loop)
    {
        double x = -HUGE_VAL;
        for (int c : loop)
            x = std::max(x, p[static_cast<std::size_t>(c)].x);
        return x;
    };
    std::stable_sort(holes.begin(), holes.end(),
                     [&](const std::vector<int>& a, const std::vector<int>& b) { return rightmost(a) > rightmost(b); });
    for (std::size_t h = 0; h < holes.size(); ++h)
    {
        std::vector<std::vector<int>> rest(holes.begin() + static_cast<std::ptrdiff_t>(h) + 1, holes.end());
        BridgeHole(p, outer, holes[h], rest);
    }
    ClipEarsOf(p, outer, triangles);
}

} // namespace MayaHost
