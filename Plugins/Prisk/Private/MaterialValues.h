// Reading settings and per-element data out of a material's maps whatever their value type: the first value of a
// single-value map, and the per-element float maps (positions, velocities, texture coordinates) at a time.
#pragma once

#include "Geometry/Native/IMap.h"

#include <cstdint>

namespace Zantiv::Plugins::Prisk
{

class IMaterial;

/// The first value of the single-value map of the type, converted from its data type; fallback when the material
/// has no such map, the map is not a single value or it holds no value.
float ReadSingleFloat(IMaterial& material, std::int32_t mapType, float fallback);
/// The same as an integer (a float value is truncated).
std::int32_t ReadSingleInt(IMaterial& material, std::int32_t mapType, std::int32_t fallback);

/// A per-element float map's values at time: the recording of the type evaluated at time when the material
/// records it, else the current map. Null when neither gives a per-element float map; elementCount receives the
/// number of elements of componentCount values (0 when the map has another component count).
const float* ReadFloatElements(IMaterial& material, std::int32_t mapType, double time, std::int32_t componentCount,
                               std::size_t& elementCount);

} // namespace Zantiv::Plugins::Prisk
