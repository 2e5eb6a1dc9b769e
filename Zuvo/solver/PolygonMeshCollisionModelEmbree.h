// A mesh collision model over Embree ray queries: swept tests along the segment from a start to an end point.
// Nothing in the system selects it, and it answers no nearest-face query.
#pragma once

#include "Zuvo/solver/PolygonMeshCollisionModel.h"

namespace Zantiv
{
namespace Zuvo
{

class PolygonMeshCollisionModelEmbree : public PolygonMeshCollisionModelImpl
{
public:
    PolygonMeshCollisionModelEmbree();
    ~PolygonMeshCollisionModelEmbree() override;
    /// No nearest-face query: the empty result.
    CollisionModelResult Distance(const PBD::Vector3& point, float radius) const override;
    /// A ray from start towards end: hit when the surface lies within the segment plus radius; a back face missed
    /// that way is looked for behind the start. Point, barycentric weights, face and the negated geometric normal
    /// of the hit are reported.
    CollisionModelResult Intersect(const PBD::Vector3& start, const PBD::Vector3& end, float radius) const override;
    /// Replaces the scene's one triangle geometry; false when Embree cannot make it.
    bool Build(const std::vector<PBD::Vector3>& vertices, const std::vector<std::uint32_t>& faceIndices) override;

private:
    void* device_ = nullptr;
    void* scene_ = nullptr;
    int geometryId_ = -1;
};

} // namespace Zuvo
} // namespace Zantiv
