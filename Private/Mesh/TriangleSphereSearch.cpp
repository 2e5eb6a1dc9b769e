// The sphere search for the nearest triangle, and its answer among triangles at one least distance.
#include "Private/Mesh/TriangleSphereSearch.h"

#include "Geometry/Native/ClosestPointOnTriangle.h"
#include "NativeTools/Log.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace Zantiv::Hirsuvel
{
namespace
{

constexpr unsigned FirstNeighbourCount = 64;
constexpr unsigned MaxNeighbourCount = 1024;

void LogTriangleOutsideTheMesh(unsigned triangle)
{
    ZANTIV_LOG_ERROR("Strand grounder detected a triangle ({}) with a vertex outside the mesh, skipping it", triangle);
}

} // namespace

void TriangleSphereSearch::LogDegenerateTriangle(unsigned triangle)
{
    ZANTIV_LOG_ERROR("Strand grounder detected a degenerate triangle ({}), skipping it", triangle);
}

TriangleSphereSearch::TriangleSphereSearch(const IPolygonMeshSA* mesh, const std::vector<Geometry::Vector3>& vertices,
                                           const std::vector<int>& indices)
    : mesh_(mesh)
    , vertices_(vertices)
    , triangleCount_(unsigned(indices.size() / 3))
    , vertexCount_(unsigned(vertices.size()))
{
    for (const Geometry::Vector3& vertex : vertices_)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            if (std::isfinite(vertex[axis]))
            {
                extent_ = std::max(extent_, std::fabs(vertex[axis]));
            }
        }
    }
    BoundTriangles(indices);
}

TriangleSphereSearch::~TriangleSphereSearch() = default;

int TriangleSphereSearch::SettleTie(const Geometry::Vector3& point, const std::uint32_t* tied, std::size_t count,
                                    float squaredDistance) const
{
    const int settled = SettleTieWithoutSearch(point, tied, count, squaredDistance);
    return settled >= 0 ? settled : SettleTieBySearch(point, tied, count);
}

TriangleSphereSearch::BoundingSphere TriangleSphereSearch::ComputeBoundingSphere(const Geometry::Vector3& a,
                                                                                 const Geometry::Vector3& b,
                                                                                 const Geometry::Vector3& c)
{
    const float ab = (b - a).lengthSquared();
    const float bc = (c - b).lengthSquared();
    const float ca = (a - c).lengthSquared();

    // h is the longest squared edge; on equal lengths the first in the order AB, BC, CA keeps its place.
    float h = ab;
    float f = bc;
    float g = ca;
    Geometry::Vector3 edgeStart = a;
    Geometry::Vector3 edgeEnd = b;
    if (bc > h)
    {
        h = bc;
        f = ab;
        g = ca;
        edgeStart = b;
        edgeEnd = c;
    }
    if (ca > h)
    {
        h = ca;
        f = ab;
        g = bc;
        edgeStart = c;
        edgeEnd = a;
    }

    BoundingSphere sphere;
    if (h + 1e-5f >= f + g)
    {
        sphere.center = (edgeStart + edgeEnd) * 0.5f;
        sphere.radius = std::sqrt(h) / 2.0f;
        return sphere;
    }
    const Geometry::Vector3 u = b - a;
    const Geometry::Vector3 v = c - a;
    const Geometry::Vector3 normal = u.cross(v);
    sphere.center = a + (v * u.lengthSquared() - u * v.lengthSquared()).cross(normal) / (2.0f * normal.lengthSquared());
    const float cosine = (f + g - h) / (2.0f * std::sqrt(f * g));
    const float sine = std::sqrt(1.0f - cosine * cosine);
    sphere.radius = std::sqrt(h) / (2.0f * sine);
    return sphere;
}

void TriangleSphereSearch::BoundTriangles(const std::vector<int>& indices)
{
    spheres_.resize(triangleCount_);
    centres_.resize(triangleCount_);
    usable_.resize(triangleCount_);
    const Geometry::Vector3 origin(0.0f, 0.0f, 0.0f);
    for (std::size_t triangle = 0; triangle < triangleCount_; ++triangle)
    {
        const int* corners = &indices[triangle * 3];
        const bool distinct = corners[0] != corners[1] && corners[1] != corners[2] && corners[0] != corners[2];
        bool inside = true;
        for (int k = 0; k < 3; ++k)
        {
            inside = inside && corners[k] >= 0 && static_cast<unsigned>(corners[k]) < vertexCount_;
        }
        usable_[triangle] = distinct && inside ? 1 : 0;
        if (!inside)
        {
            LogTriangleOutsideTheMesh(unsigned(triangle));
        }

        // A corner outside the mesh gives no geometry to bound; queries skip such a triangle.
        const auto corner = [&](std::size_t k)
        {
            const int index = indices[triangle * 3 + k];
            return index >= 0 && static_cast<unsigned>(index) < vertexCount_
                       ? vertices_[static_cast<std::size_t>(index)]
                       : origin;
        };
        spheres_[triangle] = ComputeBoundingSphere(corner(0), corner(1), corner(2));
        centres_[triangle] = spheres_[triangle].center;
        largestRadius_ = std::max(largestRadius_, spheres_[triangle].radius);
        if (usable_[triangle] != 0)
        {
            smallestRadius_ = std::min(smallestRadius_, spheres_[triangle].radius);
            for (std::size_t k = 0; k < 3; ++k)
            {
                const float reach = (corner(k) - spheres_[triangle].center).length() - spheres_[triangle].radius;
                largestShortfall_ = std::max(largestShortfall_, reach);
            }
        }
    }
}

const PointSearchTree& TriangleSphereSearch::GetSphereTree() const
{
    // The tree is built on the first tie, often inside the caller's parallel loop. Its build's parallel tasks are
    // kept apart from that loop: a thread waiting for them must not take up another query of the loop, which would
    // wait here for the build it is part of.
    std::call_once(treeBuilt_,
                   [this]
                   {
                       tbb::this_task_arena::isolate(
                           [this]
                           {
                               tree_ = std::make_unique<PointSearchTree>(centres_);
                               leafPlaces_ = tree_->GetLeafPlaces();
                           });
                   });
    return *tree_;
}

int TriangleSphereSearch::SettleTieBySearch(const Geometry::Vector3& point, const std::uint32_t* tied,
                                            std::size_t count) const
{
    // The sphere search's bound is at most that of any one tied triangle, and it admits a triangle only when its
    // centre lies within the bound plus its radius: the centres within that reach of the first tied one, in the
    // order the tree meets them and then by distance, are the first of the search's growing lists of nearest
    // centres, and any centre beyond the reach proves the search short.
    const unsigned first = tied[0];
    const float reach =
        (std::sqrt(CentreDistance(point, first)) + spheres_[first].radius + largestRadius_) * (1.0f + 1e-5f) +
        RoundingSlack(point);
    thread_local std::vector<std::pair<std::uint32_t, float>> nearby;
    GetSphereTree().FindWithinRadius(point, reach * reach, nearby);
    std::stable_sort(nearby.begin(), nearby.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    const std::size_t limit = std::min<std::size_t>(triangleCount_, MaxNeighbourCount);
    float bound = std::numeric_limits<float>::max();
    std::size_t k = FirstNeighbourCount;
    std::size_t firstNew = 0;
    std::size_t found = 0;
    bool useNeighbours = false;
    for (;;)
    {
        k = std::min(k, limit);
        for (std::size_t r = firstNew; r < std::min(k, nearby.size()); ++r)
        {
            if (usable_[nearby[r].first] != 0)
            {
                bound = std::min(bound, std::sqrt(nearby[r].second) + spheres_[nearby[r].first].radius);
            }
        }
        if (k > nearby.size() || std::sqrt(nearby[k - 1].second) - largestRadius_ > bound)
        {
            useNeighbours = true;
            found = std::min(k, nearby.size());
            break;
        }
        if (k == limit)
        {
            break;
        }
        firstNew = k;
        k *= 2;
    }
    const auto isTied = [&](std::uint32_t triangle) { return std::find(tied, tied + count, triangle) != tied + count; };
    if (useNeighbours)
    {
        // The sphere search keeps the first candidate met at the least distance, nearest centre first.
        for (std::size_t r = 0; r < found; ++r)
        {
            const std::uint32_t triangle = nearby[r].first;
            if (isTied(triangle) && bound > std::sqrt(nearby[r].second) - spheres_[triangle].radius)
            {
                return int(triangle);
            }
        }
        return -1;
    }
    // It examines every triangle its bound admits in index order: the lowest admitted index.
    int settled = -1;
    for (std::size_t t = 0; t < count; ++t)
    {
        const unsigned triangle = tied[t];
        if (bound > SphereLowerBound(point, triangle) && (settled < 0 || int(triangle) < settled))
        {
            settled = int(triangle);
        }
    }
    return settled;
}

const std::vector<PointSearchTree::LeafPlace>& TriangleSphereSearch::GetLeafPlaces() const
{
    GetSphereTree();
    return leafPlaces_;
}

float TriangleSphereSearch::CentreDistance(const Geometry::Vector3& point, unsigned triangle) const
{
    // As the k-d tree measures it: the squares of the differences summed in axis order.
    float distance = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float difference = point[axis] - spheres_[triangle].center[axis];
        distance += difference * difference;
    }
    return distance;
}

float TriangleSphereSearch::RoundingSlack(const Geometry::Vector3& point) const
{
    const float magnitude = std::max({extent_, std::fabs(point.x()), std::fabs(point.y()), std::fabs(point.z())});
    return 64.0f * std::numeric_limits<float>::epsilon() * magnitude;
}

int TriangleSphereSearch::SettleTieWithoutSearch(const Geometry::Vector3& point, const std::uint32_t* tied,
                                                 std::size_t count, float squaredDistance) const
{
    // The sphere search's bound is at least the smallest radius, and at least the nearest distance less the most
    // by which a sphere misses its triangle: spheres nearer than that are surely admitted, and their centres come
    // before the last of the centres the search looks at.
    const float slack = RoundingSlack(point);
    const float lowerBound = std::max(smallestRadius_, std::sqrt(squaredDistance) - largestShortfall_) - slack;
    unsigned lowest = tied[0];
    float nearestCentre = std::numeric_limits<float>::infinity();
    float reach = std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < count; ++k)
    {
        const unsigned triangle = tied[k];
        const float centre = CentreDistance(point, triangle);
        if (!(std::sqrt(centre) - spheres_[triangle].radius < lowerBound) ||
            !(SphereLowerBound(point, triangle) < lowerBound))
        {
            return -1;
        }
        lowest = std::min(lowest, triangle);
        nearestCentre = std::min(nearestCentre, centre);
        reach = std::min(reach, std::sqrt(centre) + spheres_[triangle].radius);
    }
    // Among the centres nearest of all, the search meets first the one it finds first: within one leaf of the
    // tree, the one of lowest position.
    int nearest = -1;
    for (std::size_t k = 0; k < count; ++k)
    {
        if (CentreDistance(point, tied[k]) == nearestCentre)
        {
            if (nearest >= 0 && !IsMetBefore(unsigned(nearest), tied[k]))
            {
                if (!IsMetBefore(tied[k], unsigned(nearest)))
                {
                    return -1;
                }
                nearest = int(tied[k]);
            }
            else if (nearest < 0)
            {
                nearest = int(tied[k]);
            }
        }
    }
    if (nearest == int(lowest))
    {
        // First in either order the search may take.
        return nearest;
    }
    // The nearest-centre order is the search's when fewer centres than its last list lie within the bound of
    // a tied triangle plus the largest radius: the list then proves the search short.
    const std::size_t limit = std::min<std::size_t>(triangleCount_, MaxNeighbourCount);
    reach = (reach + largestRadius_) * (1.0f + 1e-5f) + slack;
    return GetSphereTree().HasFewerWithin(point, reach * reach, int(limit)) ? nearest : -1;
}

bool TriangleSphereSearch::IsMetBefore(unsigned a, unsigned b) const
{
    const std::vector<PointSearchTree::LeafPlace>& places = GetLeafPlaces();
    return places[a].leaf == places[b].leaf && places[a].position < places[b].position;
}

float TriangleSphereSearch::SphereLowerBound(const Geometry::Vector3& point, unsigned triangle) const
{
    const BoundingSphere& sphere = spheres_[triangle];
    const double dx = static_cast<double>(point.x()) - sphere.center.x();
    const double dy = static_cast<double>(point.y()) - sphere.center.y();
    const double dz = static_cast<double>(point.z()) - sphere.center.z();
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz)) - sphere.radius;
}

bool TriangleSphereSearch::FindNearest(const Geometry::Vector3& point, Geometry::Vector3& barycentric,
                                       float& squaredDistance, int& triangleIndex, bool log) const
{
    squaredDistance = std::numeric_limits<float>::max();
    // The k-d tree answers nothing for an empty tree or a NaN point.
    if (triangleCount_ == 0 || !std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(point.z()))
    {
        return false;
    }
    int neighbours[MaxNeighbourCount];
    float neighbourDistances[MaxNeighbourCount];
    float bound = std::numeric_limits<float>::max();
    bool useNeighbours = false;
    const std::size_t found = FindCandidates(point, neighbours, neighbourDistances, bound, useNeighbours);
    if (found == 0)
    {
        return false;
    }

    bool result = false;
    if (useNeighbours)
    {
        for (std::size_t r = 0; r < found; ++r)
        {
            const unsigned triangle = unsigned(neighbours[r]);
            const float lowerBound = std::sqrt(neighbourDistances[r]) - spheres_[triangle].radius;
            if (bound > lowerBound &&
                ExamineTriangle(point, triangle, barycentric, squaredDistance, triangleIndex, log))
            {
                result = true;
            }
        }
        return result;
    }
    for (unsigned triangle = 0; triangle < triangleCount_; ++triangle)
    {
        if (bound > SphereLowerBound(point, triangle) &&
            ExamineTriangle(point, triangle, barycentric, squaredDistance, triangleIndex, log))
        {
            result = true;
        }
    }
    return result;
}

std::size_t TriangleSphereSearch::FindCandidates(const Geometry::Vector3& point, int* neighbours,
                                                 float* neighbourDistances, float& bound, bool& useNeighbours) const
{
    unsigned k = FirstNeighbourCount;
    std::size_t firstNew = 0;
    for (;;)
    {
        k = std::min({triangleCount_, k, MaxNeighbourCount});
        const std::size_t found =
            std::size_t(GetSphereTree().FindNearest(point, int(k), neighbours, neighbourDistances));
        if (found == 0)
        {
            return 0;
        }
        for (std::size_t r = firstNew; r < found; ++r)
        {
            if (usable_[std::size_t(neighbours[r])] == 0)
            {
                continue;
            }
            bound = std::min(bound, std::sqrt(neighbourDistances[r]) + spheres_[std::size_t(neighbours[r])].radius);
        }
        if (std::sqrt(neighbourDistances[found - 1]) - largestRadius_ > bound)
        {
            useNeighbours = true;
            return found;
        }
        if (k == triangleCount_ || k == MaxNeighbourCount)
        {
            return found;
        }
        firstNew = found;
        k *= 2;
    }
}

bool TriangleSphereSearch::ExamineTriangle(const Geometry::Vector3& point, unsigned triangle,
                                           Geometry::Vector3& barycentric, float& squaredDistance, int& triangleIndex,
                                           bool log) const
{
    int indices[3];
    mesh_->GetTriangleVertexIndices(static_cast<int>(triangle), 1, indices);
    if (indices[0] == indices[1] || indices[1] == indices[2] || indices[0] == indices[2])
    {
        if (log)
        {
            LogDegenerateTriangle(triangle);
        }
        return false;
    }
    for (const int index : indices)
    {
        if (index < 0 || static_cast<unsigned>(index) >= vertexCount_)
        {
            if (log)
            {
                LogTriangleOutsideTheMesh(triangle);
            }
            return false;
        }
    }
    float s = 0.0f;
    float t = 0.0f;
    const float l = GetClosestPointOnTriangle(point, vertices_[static_cast<std::size_t>(indices[0])],
                                              vertices_[static_cast<std::size_t>(indices[1])],
                                              vertices_[static_cast<std::size_t>(indices[2])], &s, &t);
    if (!(squaredDistance > l))
    {
        return false;
    }
    barycentric = Geometry::Vector3(1.0f - s - t, s, t);
    triangleIndex = static_cast<int>(triangle);
    squaredDistance = l;
    return true;
}

} // namespace Zantiv::Hirsuvel
