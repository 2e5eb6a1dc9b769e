#include "Zuvo/solver/PolygonMeshCollisionModel.h"

#include "Geometry/Native/AabbTree.h"
#include "NativeTools/Assert.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zantiv
{
namespace Zuvo
{

namespace
{

PBD::Vector3 ToSolver(const Geometry::Vector3& v)
{
    return PBD::Vector3(v[0], v[1], v[2]);
}

Geometry::Vector3 ToTreePoint(const PBD::Vector3& point)
{
    return Geometry::Vector3(point.x(), point.y(), point.z());
}

// The tree's answer as a model result: no face when the tree found none.
CollisionModelResult FromClosestTriangle(const Geometry::AabbTree::ClosestTriangle& found)
{
    CollisionModelResult result;
    if (found.face == Geometry::AabbTree::NoFace || !std::isfinite(found.distance))
    {
        return result;
    }
    result.point = ToSolver(found.point);
    result.distance = found.distance;
    result.faceIndex = static_cast<std::int32_t>(found.face);
    result.hasCorners = true;
    for (std::size_t corner = 0; corner < 3; ++corner)
    {
        result.corners[corner] = ToSolver(found.corners[corner]);
        result.cornerVertices[corner] = static_cast<std::uint32_t>(found.vertices[corner]);
    }
    return result;
}

// How many points the tree model hands to the tree at once.
constexpr std::size_t TreeModelBatch = 16;

} // namespace

void PolygonMeshCollisionModelImpl::Distances(const PBD::Vector3* points, const float* radii, std::size_t count,
                                              CollisionModelResult* results) const
{
    for (std::size_t i = 0; i < count; ++i)
    {
        results[i] = Distance(points[i], radii[i]);
    }
}

PolygonMeshCollisionModel::PolygonMeshCollisionModel()
    : impl_(std::make_unique<PolygonMeshCollisionModelZantiv>())
{
}

PolygonMeshCollisionModel::PolygonMeshCollisionModel(std::unique_ptr<PolygonMeshCollisionModelImpl> impl)
    : impl_(std::move(impl))
{
}

PolygonMeshCollisionModel::~PolygonMeshCollisionModel() = default;

PolygonMeshCollisionModelZantiv::PolygonMeshCollisionModelZantiv() = default;

PolygonMeshCollisionModelZantiv::~PolygonMeshCollisionModelZantiv() = default;

CollisionModelResult PolygonMeshCollisionModelZantiv::Distance(const PBD::Vector3& point, float) const
{
    if (!tree_)
    {
        return CollisionModelResult();
    }
    return FromClosestTriangle(tree_->FindClosestTriangle(ToTreePoint(point)));
}

void PolygonMeshCollisionModelZantiv::Distances(const PBD::Vector3* points, const float*, std::size_t count,
                                                CollisionModelResult* results) const
{
    std::array<Geometry::Vector3, TreeModelBatch> treePoints;
    std::array<Geometry::AabbTree::ClosestTriangle, TreeModelBatch> found;
    for (std::size_t first = 0; first < count; first += TreeModelBatch)
    {
        const std::size_t batch = std::min(TreeModelBatch, count - first);
        if (!tree_)
        {
            std::fill(results + first, results + first + batch, CollisionModelResult());
            continue;
        }
        for (std::size_t i = 0; i < batch; ++i)
        {
            treePoints[i] = ToTreePoint(points[first + i]);
        }
        tree_->FindClosestTriangles(treePoints.data(), batch, found.data());
        for (std::size_t i = 0; i < batch; ++i)
        {
            results[first + i] = FromClosestTriangle(found[i]);
        }
    }
}

CollisionModelResult PolygonMeshCollisionModelZantiv::Intersect(const PBD::Vector3&, const PBD::Vector3&, float) const
{
    throw std::runtime_error("Not implemented");
}

bool PolygonMeshCollisionModelZantiv::Build(const std::vector<PBD::Vector3>& vertices,
                                            const std::vector<std::uint32_t>& faceIndices)
{
    const std::size_t faceCount = faceIndices.size() / 3;
    ZANTIV_REQUIRE(faceCount > 0u, std::logic_error);
    auto soup = std::make_unique<Geometry::IndexedTriangles>();
    soup->vertices.reserve(vertices.size());
    for (const PBD::Vector3& vertex : vertices)
    {
        soup->vertices.emplace_back(vertex.x(), vertex.y(), vertex.z());
    }
    soup->faces.reserve(faceCount);
    for (std::size_t face = 0; face < faceCount; ++face)
    {
        soup->faces.push_back({faceIndices[3 * face], faceIndices[3 * face + 1], faceIndices[3 * face + 2]});
    }
    tree_.reset();
    soup_ = std::move(soup);
    tree_ = std::make_unique<Geometry::AabbTree>(*soup_);
    return true;
}

} // namespace Zuvo
} // namespace Zantiv
