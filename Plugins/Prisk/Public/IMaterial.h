// The material interface of a world geometry: its simulation data as maps under map type ids, current and
// recorded over time.
#pragma once

#include "Geometry/Native/IFunction1.h"
#include "Geometry/Native/IMap.h"

#include <cstdint>

namespace Zantiv::Plugins::Prisk
{

/// The record through which the module that made a map also frees it; destroy is called with (map, record). The
/// rest of the record, if any, belongs to its maker.
struct MapDeleter
{
    void (*destroy)(Geometry::IMap* map, MapDeleter* record);
};

/// A map handed to IMaterial::AddMap with its deleter record (null: the material never frees the map).
struct MapHandle
{
    Geometry::IMap* map;
    MapDeleter* deleter;
};

/// Slot order fixed: the host calls it across the library boundary. No destructor slot: a material lives inside
/// its world geometry. Map pointers handed out stay valid while the material keeps the map.
class IMaterial
{
public:
    /// The current map of the type, or null.
    virtual Geometry::IMap* GetMap(std::int32_t mapType) = 0;
    /// The recording of the map type, which evaluates to a map at a time, or null.
    virtual Geometry::IFunction1<const Geometry::IMap*>* GetRecordedMap(std::int32_t mapType) = 0;
    /// Creates, re-sizes or (structure MapStructureType_None) removes the int32 map of the type; see Material.
    virtual void SetIntegerMap(std::int32_t mapType, Geometry::MapStructureType structure,
                               const std::int32_t* dimensions, const std::int32_t* values) = 0;
    /// The same for a float map.
    virtual void SetFloatMap(std::int32_t mapType, Geometry::MapStructureType structure, const std::int32_t* dimensions,
                             const float* values) = 0;
    /// Takes a map made elsewhere; handle.deleter is taken over and set to null.
    virtual void AddMap(MapHandle& handle) = 0;
    virtual bool GetIsMapRecorded(std::int32_t mapType) = 0;
    virtual void SetIsMapRecorded(std::int32_t mapType, bool recorded) = 0;

protected:
    ~IMaterial() = default;
};

} // namespace Zantiv::Plugins::Prisk
