// Helpers shared by the concrete maps: the data type of a value type and the resize-and-copy step of their
// Initialize operations.
#pragma once

#include "Geometry/Native/IMap.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace Zantiv::Geometry
{

/// MapDataType_Float for float, MapDataType_Integer for int32.
template <typename T>
constexpr MapDataType MapDataTypeOf()
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, std::int32_t>, "maps hold float or int32 values");
    return std::is_same_v<T, float> ? MapDataType_Float : MapDataType_Integer;
}

/// Resizes values to count (values that stay keep their contents, new ones are 0) and, when source is not null,
/// copies count values from it.
template <typename T>
void ResizeMapValues(std::vector<T>& values, std::size_t count, const T* source)
{
    values.resize(count, T(0));
    if (source != nullptr && count > 0)
    {
        std::copy(source, source + count, values.begin());
    }
}

} // namespace Zantiv::Geometry
