// The map interfaces of the simulation library: per-geometry data held by a material under a map type id, as one
// value for the whole geometry, one value per element, or a bitmap over texture space. The host calls them across
// the library boundary, so the order of their operations is fixed.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <cstdint>

namespace Zantiv::Geometry
{

/// The shape of a map (what IMap::GetType answers).
enum MapStructureType : std::int32_t
{
    /// Not a shape; given to a material's setters it removes the map.
    MapStructureType_None = 0,
    MapStructureType_SingleValue = 1,
    MapStructureType_PerElement = 2,
    MapStructureType_Surface = 3,
};

/// The value type of a map.
enum MapDataType : std::int32_t
{
    MapDataType_Float = 0,
    MapDataType_Integer = 1,
};

/// A map. No virtual destructor: maps are owned through shared pointers made with the concrete object, or through
/// a deleter record of the module that made them.
class IMap
{
public:
    virtual std::int32_t GetMapType() const = 0;
    /// Values per element, per texel or of the single value.
    virtual std::int32_t GetComponentCount() const = 0;
    virtual MapDataType GetDataType() const = 0;
    virtual MapStructureType GetType() const = 0;

protected:
    ~IMap() = default;
};

/// One value of component-count components for the whole geometry.
template <typename T>
class ISingleValue : public IMap
{
public:
    /// The component-count values.
    virtual T* GetValue() = 0;
    /// Copies component-count values; a null pointer is reported and ignored.
    virtual void SetValue(const T* values) = 0;

protected:
    ~ISingleValue() = default;
};

/// One value per element, element after element.
template <typename T>
class IPerElementMap : public IMap
{
public:
    /// Stored values divided by the component count; 0 when the component count is 0.
    virtual std::int32_t GetElementCount() const = 0;
    /// The components of element index, or null when the element is not stored.
    virtual T* GetValue(std::uint32_t index) = 0;
    /// Copies component-count values into element index; an element that is not stored, or null values, are
    /// reported and ignored.
    virtual void SetValue(std::uint32_t index, const T* values) = 0;

protected:
    ~IPerElementMap() = default;
};

/// A bitmap of width × height texels over texture space, row 0 first.
template <typename T>
class ISurfaceMap : public IMap
{
public:
    /// The components of the texel at (u, v): row trunc((height - 1) v), column trunc((width - 1) u), with u and
    /// v clamped to [0, 1]. Null for an empty bitmap or a NaN coordinate (reported).
    virtual T* GetValue(const Vector2& uv) = 0;
    /// Copies component-count values into the texel that GetValue addresses; ignored where GetValue gives null.
    virtual void SetValue(const Vector2& uv, const T* values) = 0;

protected:
    ~ISurfaceMap() = default;
};

} // namespace Zantiv::Geometry
