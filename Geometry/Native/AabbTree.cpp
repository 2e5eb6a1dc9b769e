// Bounding-box tree over triangles: build by median splits, closest-point query by sphere pruning.
#include "Geometry/Native/AabbTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace Zantiv::Geometry
{
namespace
{

// The point of segment s-e closest to p.
Vector3 EdgePoint(const Vector3& p, const Vector3& s, const Vector3& e)
{
    const Vector3 d = e - s;
    const float t = d.dot(s - p) / d.lengthSquared();
    const Vector3 q = p + (s - p) - d * t;
    const Vector3 middle = s + d * 0.5f;
    if ((middle - q).lengthSquared() <= 0.25f * d.lengthSquared())
    {
        return q;
    }
    return (e - p).lengthSquared() < (s - p).lengthSquared() ? e : s;
}

std::size_t NodeCount(std::size_t faceCount)
{
    std::size_t leaves = 1;
    while (leaves < faceCount)
    {
        leaves *= 2;
    }
    return 2 * leaves - 1;
}

} // namespace

Vector3 AabbTree::ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c)
{
    const Vector3 n = (b - a).cross(c - b);
    const bool outsideAB = n.dot((b - a).cross(p - a)) < 0.0f;
    const bool outsideBC = n.dot((c - b).cross(p - b)) < 0.0f;
    const bool outsideCA = n.dot((a - c).cross(p - a)) < 0.0f;
    if (!outsideAB && !outsideBC && !outsideCA)
    {
        const float s = (p - a).dot(n) / n.lengthSquared();
        return p - n * s;
    }

    // A point outside the triangle is nearest to one of the edges it lies outside of; at an obtuse corner that
    // need not be the first such edge, so every one of them is examined.
    Vector3 best;
    float bestDistance = std::numeric_limits<float>::infinity();
    const auto consider = [&](bool outside, const Vector3& s, const Vector3& e)
    {
        if (!outside)
        {
            return;
        }
        const Vector3 x = EdgePoint(p, s, e);
        const float distance = (x - p).lengthSquared();
        if (distance < bestDistance || bestDistance == std::numeric_limits<float>::infinity())
        {
            best = x;
            bestDistance = distance;
        }
    };
    consider(outsideAB, a, b);
    consider(outsideBC, b, c);
    consider(outsideCA, c, a);
    return best;
}

AabbTree::AabbTree(const IndexedTriangles& mesh)
    : mesh_(&mesh)
{
    const std::size_t faceCount = mesh.faces.size();
    nodes_.assign(NodeCount(faceCount), Node{Vector3(0.0f, 0.0f, 0.0f), 0.0f, NoFace});
    if (faceCount == 0)
    {
        return;
    }
    std::vector<std::uint64_t> order(faceCount);
    std::iota(order.begin(), order.end(), std::uint64_t(0));
    Build(0, 0, faceCount, 0, order);
}

AabbTree::Box3 AabbTree::Build(std::size_t node, std::size_t begin, std::size_t end, int axis,
                               std::vector<std::uint64_t>& order)
{
    Box3 box;
    if (end - begin == 1)
    {
        const std::uint64_t face = order[begin];
        const auto& indices = mesh_->faces[face];
        box.min = box.max = mesh_->vertices[indices[0]];
        for (int corner = 1; corner < 3; ++corner)
        {
            const Vector3& v = mesh_->vertices[indices[corner]];
            for (int k = 0; k < 3; ++k)
            {
                box.min[k] = std::min(box.min[k], v[k]);
                box.max[k] = std::max(box.max[k], v[k]);
            }
        }
        nodes_[node].face = face;
    }
    else
    {
        const std::size_t mid = begin + (end - begin) / 2;
        const auto key = [this, axis](std::uint64_t face) { return mesh_->vertices[mesh_->faces[face][0]][axis]; };
        std::nth_element(order.begin() + static_cast<std::ptrdiff_t>(begin),
                         order.begin() + static_cast<std::ptrdiff_t>(mid),
                         order.begin() + static_cast<std::ptrdiff_t>(end),
                         [&key](std::uint64_t a, std::uint64_t b) { return key(a) < key(b); });
        const int next = (axis + 1) % 3;
        const Box3 left = Build(2 * node + 1, begin, mid, next, order);
        const Box3 right = Build(2 * node + 2, mid, end, next, order);
        for (int k = 0; k < 3; ++k)
        {
            box.min[k] = std::min(left.min[k], right.min[k]);
            box.max[k] = std::max(left.max[k], right.max[k]);
        }
    }
    const Vector3 center = (box.min + box.max) * 0.5f;
    nodes_[node].center = center;
    nodes_[node].radius = (center - box.min).length();
    return box;
}

float AabbTree::FindClosestPoint(const Vector3& point, Vector3& closestPoint, std::uint64_t& faceIndex) const
{
    float best = std::numeric_limits<float>::infinity();
    float bound = std::numeric_limits<float>::infinity();
    if (mesh_->faces.empty())
    {
        return best;
    }
    Visit(0, (point - nodes_[0].center).lengthSquared(), point, best, bound, closestPoint, faceIndex);
    return best;
}

void AabbTree::Visit(std::size_t node, float distanceSquared, const Vector3& point, float& best, float& bound,
                     Vector3& closestPoint, std::uint64_t& faceIndex) const
{
    const float reach = bound + nodes_[node].radius;
    if (distanceSquared > reach * reach)
    {
        return;
    }
    const Node& current = nodes_[node];
    if (current.face != NoFace)
    {
        const auto& indices = mesh_->faces[current.face];
        const Vector3 x = ClosestPointOnTriangle(point, mesh_->vertices[indices[0]], mesh_->vertices[indices[1]],
                                                 mesh_->vertices[indices[2]]);
        const float d2 = (point - x).lengthSquared();
        if (d2 < bound * bound)
        {
            best = std::sqrt(d2);
            bound = std::min(0.990099f * best, std::max(best - 0.001f, 0.0f));
            closestPoint = x;
            faceIndex = current.face;
        }
        return;
    }
    const std::size_t left = 2 * node + 1;
    const std::size_t right = 2 * node + 2;
    if (left >= nodes_.size())
    {
        return;
    }
    const float d1 = (point - nodes_[left].center).lengthSquared();
    const float d2 = (point - nodes_[right].center).lengthSquared();
    if (d2 < d1)
    {
        Visit(right, d2, point, best, bound, closestPoint, faceIndex);
        Visit(left, d1, point, best, bound, closestPoint, faceIndex);
    }
    else
    {
        Visit(left, d1, point, best, bound, closestPoint, faceIndex);
        Visit(right, d2, point, best, bound, closestPoint, faceIndex);
    }
}

} // namespace Zantiv::Geometry
