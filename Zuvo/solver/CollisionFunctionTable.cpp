#include "Zuvo/solver/CollisionFunctionTable.h"

#include "Zuvo/solver/CollisionDetection.h"

#include <algorithm>

namespace Zantiv
{
namespace Zuvo
{

namespace
{

CollisionFunctionTable RegisterCollisionFunctions()
{
    CollisionFunctionTable table;
    table.SetCollisionFunction(CollisionObjectType_Particle, CollisionObjectType_Particle,
                               &CollisionDetection::CollideParticleParticle);
    table.SetCollisionFunction(CollisionObjectType_Particle, CollisionObjectType_Sphere,
                               &CollisionDetection::CollideParticleSphere);
    table.SetCollisionFunction(CollisionObjectType_Particle, CollisionObjectType_Plane,
                               &CollisionDetection::CollideParticlePlane);
    table.SetCollisionFunction(CollisionObjectType_Particle, CollisionObjectType_CollisionMesh,
                               &CollisionDetection::CollideParticleCollisionMesh);
    table.SetCollisionFunction(CollisionObjectType_Capsule, CollisionObjectType_Capsule,
                               &CollisionDetection::CollideCapsuleCapsule);
    table.SetCollisionFunction(CollisionObjectType_Sphere, CollisionObjectType_Elaston,
                               &CollisionDetection::CollideSphereElaston);
    table.SetCollisionFunction(CollisionObjectType_Plane, CollisionObjectType_Elaston,
                               &CollisionDetection::CollidePlaneElaston);
    table.SetCollisionFunction(CollisionObjectType_CollisionMesh, CollisionObjectType_Elaston,
                               &CollisionDetection::CollideCollisionMeshElaston);
    table.SetCollisionFunction(CollisionObjectType_Elaston, CollisionObjectType_Elaston,
                               &CollisionDetection::CollideElastonElaston);
    return table;
}

} // namespace

std::uint32_t TypePairIndex(std::int32_t a, std::int32_t b)
{
    const auto low = static_cast<std::uint32_t>(std::min(a, b));
    const auto high = static_cast<std::uint32_t>(std::max(a, b));
    return low + high * (high + 1) / 2;
}

void CollisionFunctionTable::SetCollisionFunction(std::int32_t a, std::int32_t b, CollisionFunction function)
{
    const std::uint32_t index = TypePairIndex(a, b);
    functions_[index] = function;
    if (function != nullptr)
    {
        bits_ |= 1u << index;
    }
    else
    {
        bits_ &= ~(1u << index);
    }
}

bool CollisionFunctionTable::HasCollisionFunction(std::int32_t a, std::int32_t b) const
{
    const std::uint32_t index = TypePairIndex(a, b);
    return index < CollisionTypePairCount && (bits_ >> index & 1u) != 0;
}

CollisionFunction CollisionFunctionTable::GetCollisionFunction(std::int32_t a, std::int32_t b) const
{
    const std::uint32_t index = TypePairIndex(a, b);
    return index < CollisionTypePairCount ? functions_[index] : nullptr;
}

const CollisionFunctionTable& GetCollisionFunctions()
{
    static const CollisionFunctionTable table = RegisterCollisionFunctions();
    return table;
}

} // namespace Zuvo
} // namespace Zantiv
