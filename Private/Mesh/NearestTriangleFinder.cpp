// Exact nearest triangle through a k-d tree over triangle bounding spheres.
#include "Private/Mesh/NearestTriangleFinder.h"

#include "Geometry/Native/ClosestPointOnTriangle.h"
#include "NativeTools/Log.h"
#include "Private/Mesh/PointSearchTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Zantiv::Hirsuvel
{
namespace
{

constexpr unsigned FirstNeighbourCount = 64;
constexpr unsigned MaxNeighbourCount = 1024;

} // namespace

NearestTriangleFinder::BoundingSphere NearestTriangleFinder::ComputeBoundingSphere(const Geometry::Vector3& a,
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

NearestTriangleFinder::NearestTriangleFinder(const Geometry::Transform* ownerTransform, const IPolygonMeshSA* mesh,
                                             const Geometry::Transform* meshTransform)
    : ownerTransform_(ownerTransform)
    , mesh_(mesh)
    , meshTransform_(meshTransform)
{
    if (mesh_ != nullptr)
    {
        const int triangleCount = mesh_->GetTriangleCount();
        const int vertexCount = mesh_->GetVertexCount();
        triangleCount_ = triangleCount > 0 ? static_cast<unsigned>(triangleCount) : 0u;
        vertexCount_ = vertexCount > 0 ? static_cast<unsigned>(vertexCount) : 0u;
    }

    vertices_.resize(vertexCount_);
    if (vertexCount_ > 0)
    {
        mesh_->GetVertices(0, static_cast<int>(vertexCount_), vertices_.data());
        if (meshTransform_ != nullptr)
        {
            for (Geometry::Vector3& vertex : vertices_)
            {
                vertex = meshTransform_->transformPoint(vertex);
            }
        }
    }

    std::vector<int> indices(static_cast<std::size_t>(triangleCount_) * 3);
    if (triangleCount_ > 0)
    {
        mesh_->GetTriangleVertexIndices(0, static_cast<int>(triangleCount_), indices.data());
    }
    spheres_.resize(triangleCount_);
    centres_.resize(triangleCount_);
    usable_.resize(triangleCount_);
    const Geometry::Vector3 origin(0.0f, 0.0f, 0.0f);
    for (std::size_t triangle = 0; triangle < triangleCount_; ++triangle)
    {
        const int* corners = &indices[triangle * 3];
        bool usable = corners[0] != corners[1] && corners[1] != corners[2] && corners[0] != corners[2];
        for (int k = 0; k < 3; ++k)
        {
            usable = usable && corners[k] >= 0 && static_cast<unsigned>(corners[k]) < vertexCount_;
        }
        usable_[triangle] = usable ? 1 : 0;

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
    }

    tree_ = std::make_unique<PointSearchTree>(centres_);
}

NearestTriangleFinder::~NearestTriangleFinder() = default;

bool NearestTriangleFinder::FindNearestTriangle(const Geometry::Vector3& point, Geometry::Vector3& barycentric,
                                                float& squaredDistance, int& triangleIndex) const
{
    squaredDistance = std::numeric_limits<float>::max();
    // The k-d tree answers nothing for an empty tree or a NaN point; there is no nearest triangle then.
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
            if (bound > lowerBound && ExamineTriangle(point, triangle, barycentric, squaredDistance, triangleIndex))
            {
                result = true;
            }
        }
        return result;
    }
    for (unsigned triangle = 0; triangle < triangleCount_; ++triangle)
    {
        const BoundingSphere& sphere = spheres_[triangle];
        const double dx = static_cast<double>(point.x()) - sphere.center.x();
        const double dy = static_cast<double>(point.y()) - sphere.center.y();
        const double dz = static_cast<double>(point.z()) - sphere.center.z();
        const auto distance = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
        if (bound > distance - sphere.radius &&
            ExamineTriangle(point, triangle, barycentric, squaredDistance, triangleIndex))
        {
            result = true;
        }
    }
    return result;
}

std::size_t NearestTriangleFinder::FindCandidates(const Geometry::Vector3& point, int* neighbours,
                                                  float* neighbourDistances, float& bound, bool& useNeighbours) const
{
    unsigned k = FirstNeighbourCount;
    std::size_t firstNew = 0;
    for (;;)
    {
        k = std::min({triangleCount_, k, MaxNeighbourCount});
        const std::size_t found = std::size_t(tree_->FindNearest(point, int(k), neighbours, neighbourDistances));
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

bool NearestTriangleFinder::ExamineTriangle(const Geometry::Vector3& point, unsigned triangle,
                                            Geometry::Vector3& barycentric, float& squaredDistance,
                                            int& triangleIndex) const
{
    int indices[3];
    mesh_->GetTriangleVertexIndices(static_cast<int>(triangle), 1, indices);
    if (indices[0] == indices[1] || indices[1] == indices[2] || indices[0] == indices[2])
    {
        ZANTIV_LOG_ERROR("Strand grounder detected a degenerate triangle ({}), skipping it", triangle);
        return false;
    }
    for (const int index : indices)
    {
        if (index < 0 || static_cast<unsigned>(index) >= vertexCount_)
        {
            ZANTIV_LOG_ERROR("Strand grounder detected a triangle ({}) with a vertex outside the mesh, skipping it",
                             triangle);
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
