// The narrow-phase table: one pair test per unordered pair of collision object types, addressed by the triangular
// index a + b (b + 1) / 2 (a <= b, 0 to 20).
#pragma once

#include "Zuvo/solver/CollisionObjects.h"
#include "Zuvo/solver/ContactData.h"

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

class CollisionDetection;

/// Appends zero or one contact for the object of the lower type and the object of the higher type.
using CollisionFunction = void (*)(CollisionDetection& detection, const CollisionObject& lower,
                                   const CollisionObject& higher, std::vector<ContactData>& contacts);

constexpr std::uint32_t CollisionObjectTypeCount = 6;
constexpr std::uint32_t CollisionTypePairCount = 21;

/// a + b (b + 1) / 2 for the ordered pair (min, max).
std::uint32_t TypePairIndex(std::int32_t a, std::int32_t b);

/// Types may be given in either order.
class CollisionFunctionTable
{
public:
    /// A null function clears the entry.
    void SetCollisionFunction(std::int32_t a, std::int32_t b, CollisionFunction function);
    bool HasCollisionFunction(std::int32_t a, std::int32_t b) const;
    CollisionFunction GetCollisionFunction(std::int32_t a, std::int32_t b) const;

private:
    std::uint32_t bits_ = 0;
    CollisionFunction functions_[CollisionTypePairCount] = {};
};

/// The process-wide table with the system's entries: particle with particle, sphere, plane and mesh; capsule with
/// capsule; Elaston with sphere, plane, mesh and Elaston.
const CollisionFunctionTable& GetCollisionFunctions();

} // namespace Zuvo
} // namespace Zantiv
