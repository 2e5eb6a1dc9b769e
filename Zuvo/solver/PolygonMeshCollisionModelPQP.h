// A mesh collision model over the proximity-query package: nearest faces by distance queries and swept tests by
// collide queries. Nothing in the system selects it; it answers like the bounding-box-tree model.
#pragma once

#include "Zuvo/solver/PolygonMeshCollisionModel.h"

#include <memory>

class PQP_Model;

namespace Zantiv
{
namespace Zuvo
{

class PolygonMeshCollisionModelPQP : public PolygonMeshCollisionModelImpl
{
public:
    PolygonMeshCollisionModelPQP();
    ~PolygonMeshCollisionModelPQP() override;
    /// The closest point of the mesh, its distance and face (absolute error radius / 10); a query error logs
    /// "Could not calculate particle-mesh distance" at Warning and gives the empty result.
    CollisionModelResult Distance(const PBD::Vector3& point, float radius) const override;
    /// Whether the segment from start to end, widened to a thin triangle of the radius, touches a face (the first
    /// face found); a query error logs "Could not compute continuous mesh collision test" at Warning.
    CollisionModelResult Intersect(const PBD::Vector3& start, const PBD::Vector3& end, float radius) const override;
    /// False (no model) for fewer than 3 indices or a model that cannot be built.
    bool Build(const std::vector<PBD::Vector3>& vertices, const std::vector<std::uint32_t>& faceIndices) override;

private:
    std::unique_ptr<PQP_Model> model_;
};

} // namespace Zuvo
} // namespace Zantiv
