// Closest-face queries against a triangle mesh: the owner class the solver's mesh builds lazily, the interface of
// its implementations, and the bounding-box-tree implementation every mesh uses.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv
{
namespace Geometry
{
class AabbTree;
struct IndexedTriangles;
} // namespace Geometry

namespace Zuvo
{

/// What a query fills; everything zero, no face (-1), no hit to start with.
struct CollisionModelResult
{
    PBD::Vector3 point = PBD::Vector3::Zero();
    PBD::Vector3 barycentric = PBD::Vector3::Zero();
    PBD::Vector3 normal = PBD::Vector3::Zero();
    float distance = 0.0f;
    std::int32_t faceIndex = -1;
    bool hit = false;
    bool backFacing = false;
    /// Whether the model filled in the face's corners and vertex indices (as the mesh had them when the model was
    /// built), which spares the caller looking them up in the mesh.
    bool hasCorners = false;
    std::array<PBD::Vector3, 3> corners;
    std::array<std::uint32_t, 3> cornerVertices{};
};

class PolygonMeshCollisionModelImpl
{
public:
    virtual ~PolygonMeshCollisionModelImpl() = default;
    /// The nearest face of the point.
    virtual CollisionModelResult Distance(const PBD::Vector3& point, float radius) const = 0;
    /// Distance for each of count points with its radius, results[i] for points[i]; by default one point after
    /// another.
    virtual void Distances(const PBD::Vector3* points, const float* radii, std::size_t count,
                           CollisionModelResult* results) const;
    /// A swept test from start to end.
    virtual CollisionModelResult Intersect(const PBD::Vector3& start, const PBD::Vector3& end, float radius) const = 0;
    /// Builds over the vertices and three indices per triangle; false when it cannot.
    virtual bool Build(const std::vector<PBD::Vector3>& vertices, const std::vector<std::uint32_t>& faceIndices) = 0;
};

/// Owns one implementation: the bounding-box-tree model.
class PolygonMeshCollisionModel
{
public:
    PolygonMeshCollisionModel();
    explicit PolygonMeshCollisionModel(std::unique_ptr<PolygonMeshCollisionModelImpl> impl);
    ~PolygonMeshCollisionModel();

    CollisionModelResult Distance(const PBD::Vector3& point, float radius) const
    {
        return impl_->Distance(point, radius);
    }
    void Distances(const PBD::Vector3* points, const float* radii, std::size_t count,
                   CollisionModelResult* results) const
    {
        impl_->Distances(points, radii, count, results);
    }
    CollisionModelResult Intersect(const PBD::Vector3& start, const PBD::Vector3& end, float radius) const
    {
        return impl_->Intersect(start, end, radius);
    }
    bool Build(const std::vector<PBD::Vector3>& vertices, const std::vector<std::uint32_t>& faceIndices)
    {
        return impl_->Build(vertices, faceIndices);
    }

private:
    std::unique_ptr<PolygonMeshCollisionModelImpl> impl_;
};

/// Nearest faces from the geometry library's bounding-box tree over a copy of the triangles. Queries only read.
class PolygonMeshCollisionModelZantiv : public PolygonMeshCollisionModelImpl
{
public:
    PolygonMeshCollisionModelZantiv();
    ~PolygonMeshCollisionModelZantiv() override;
    /// The closest point, its face with its corners, and the distance; radius is not used. No face before Build.
    CollisionModelResult Distance(const PBD::Vector3& point, float radius) const override;
    /// The same answers, the tree's searches of a few points side by side.
    void Distances(const PBD::Vector3* points, const float* radii, std::size_t count,
                   CollisionModelResult* results) const override;
    /// Throws std::runtime_error "Not implemented".
    CollisionModelResult Intersect(const PBD::Vector3& start, const PBD::Vector3& end, float radius) const override;
    /// Without triangles reports "faceCount > 0u" to the assertion manager and throws std::logic_error.
    bool Build(const std::vector<PBD::Vector3>& vertices, const std::vector<std::uint32_t>& faceIndices) override;

private:
    std::unique_ptr<Geometry::IndexedTriangles> soup_;
    std::unique_ptr<Geometry::AabbTree> tree_;
};

} // namespace Zuvo
} // namespace Zantiv
