// Global ids of particles and constraints (engine id in bits 30-31, local id in bits 0-29) and the number of
// particle ids each constraint type uses.
#pragma once

#include "Zuvo/solver/ZuvoBasicTypes.h"

#include <cstdint>

namespace Zantiv
{
namespace Zuvo
{

/// Engine 0 simulates PBD particles and constraints, engine 1 holds the non-dynamic colliders.
constexpr std::uint32_t PbdEngineId = 0;
constexpr std::uint32_t ColliderEngineId = 1;

/// localId | engineId << 30. Throws std::runtime_error "Local id or solver id exceeds available range." for a
/// local id above 0x3FFFFFFF or an engine id above 3.
Zuvo_GlobalId MakeGlobalId(std::uint32_t localId, std::uint32_t engineId);

inline std::uint32_t GetEngineId(Zuvo_GlobalId id)
{
    return id >> ZUVO_ENGINE_ID_SHIFT;
}

inline std::uint32_t GetLocalId(Zuvo_GlobalId id)
{
    return id & ZUVO_LOCAL_ID_MASK;
}

/// The number of leading particle ids a constraint of the type uses: 4 for types 4, 8, 15 and 16; 3 for types 1,
/// 3, 6, 7, 10 and 12; 2 for every other value, also outside the enumeration.
std::uint32_t GetConstraintParticleCount(std::int32_t type);

} // namespace Zuvo
} // namespace Zantiv
