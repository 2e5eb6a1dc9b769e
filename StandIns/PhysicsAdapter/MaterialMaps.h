// Reading the material maps the stand-in engine takes its settings from: single values and per-element arrays,
// with a fallback where a map is missing or of another kind.
#pragma once

#include <cstdint>

namespace Zantiv::Plugins::Prisk
{
class IMaterial;
}

namespace Zantiv::PhysicsAdapter
{

/// The first component of the single-value float map of the type; fallback when there is none.
float ReadSingleFloat(Plugins::Prisk::IMaterial& material, std::int32_t mapType, float fallback);
/// The same for an integer map.
std::int32_t ReadSingleInt(Plugins::Prisk::IMaterial& material, std::int32_t mapType, std::int32_t fallback);
/// The values of the per-element float map of the type with componentCount components per element, when it holds
/// exactly elementCount elements; null otherwise.
const float* ReadPerElementFloats(Plugins::Prisk::IMaterial& material, std::int32_t mapType,
                                  std::int32_t componentCount, std::int32_t elementCount);

} // namespace Zantiv::PhysicsAdapter
