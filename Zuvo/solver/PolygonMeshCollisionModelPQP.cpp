#include "Zuvo/solver/PolygonMeshCollisionModelPQP.h"

#include "NativeTools/Log.h"

#include <PQP.h>

namespace Zantiv
{
namespace Zuvo
{

using PBD::Vector3;

namespace
{

// A one-triangle model.
std::unique_ptr<PQP_Model> SingleTriangle(const Vector3& a, const Vector3& b, const Vector3& c)
{
    auto model = std::make_unique<PQP_Model>();
    model->BeginModel(1);
    model->AddTri(a.data(), b.data(), c.data(), 0);
    model->EndModel();
    return model;
}

struct Placement
{
    PQP_REAL rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    PQP_REAL translation[3] = {0, 0, 0};
};

} // namespace

PolygonMeshCollisionModelPQP::PolygonMeshCollisionModelPQP() = default;

PolygonMeshCollisionModelPQP::~PolygonMeshCollisionModelPQP() = default;

bool PolygonMeshCollisionModelPQP::Build(const std::vector<Vector3>& vertices,
                                         const std::vector<std::uint32_t>& faceIndices)
{
    model_.reset();
    if (faceIndices.size() < 3)
    {
        return false;
    }
    auto model = std::make_unique<PQP_Model>();
    int status = model->BeginModel(8);
    for (std::size_t face = 0; status == PQP_OK && face + 2 < faceIndices.size(); face += 3)
    {
        status = model->AddTri(vertices[faceIndices[face]].data(), vertices[faceIndices[face + 1]].data(),
                               vertices[faceIndices[face + 2]].data(), static_cast<int>(face / 3));
    }
    if (status == PQP_OK)
    {
        status = model->EndModel();
    }
    if (status != PQP_OK)
    {
        return false;
    }
    model_ = std::move(model);
    return true;
}

CollisionModelResult PolygonMeshCollisionModelPQP::Distance(const Vector3& point, float radius) const
{
    CollisionModelResult result;
    if (!model_)
    {
        return result;
    }
    const std::unique_ptr<PQP_Model> probe = SingleTriangle(point, point, point);
    Placement mesh;
    Placement query;
    PQP_DistanceResult distance;
    if (PQP_Distance(&distance, mesh.rotation, mesh.translation, model_.get(), query.rotation, query.translation,
                     probe.get(), 0.01f, radius / 10.0f, 2) != PQP_OK)
    {
        ZANTIV_LOG_WARNING("Could not calculate particle-mesh distance");
        return result;
    }
    result.point = Vector3(distance.P1()[0], distance.P1()[1], distance.P1()[2]);
    result.distance = distance.Distance();
    result.faceIndex = distance.Id1();
    return result;
}

CollisionModelResult PolygonMeshCollisionModelPQP::Intersect(const Vector3& start, const Vector3& end,
                                                             float radius) const
{
    CollisionModelResult result;
    if (!model_)
    {
        return result;
    }
    Vector3 direction = end - start;
    if (direction.norm() == 0.0f)
    {
        direction = Vector3(0, 0, 1);
    }
    const Vector3 along = direction.normalized() * radius;
    Vector3 across = direction.z() != 0.0f ? Vector3(1, 0, -direction.x() / direction.z()) : Vector3(0, 0, 1);
    across = across.normalized() * radius;
    const std::unique_ptr<PQP_Model> sweep = SingleTriangle(end + along, start, end + across);
    Placement mesh;
    Placement query;
    PQP_CollideResult collide;
    if (PQP_Collide(&collide, mesh.rotation, mesh.translation, model_.get(), query.rotation, query.translation,
                    sweep.get(), PQP_FIRST_CONTACT) != PQP_OK)
    {
        ZANTIV_LOG_WARNING("Could not compute continuous mesh collision test");
        return result;
    }
    if (collide.NumPairs() > 0)
    {
        result.faceIndex = collide.Id1(0);
        result.hit = true;
    }
    return result;
}

} // namespace Zuvo
} // namespace Zantiv
