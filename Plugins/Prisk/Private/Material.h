// The material of a world geometry: its simulation data as maps (single values, per-element maps, surface
// bitmaps) under map type ids registered by the library, chosen per-element maps recorded once per step, and the
// state chunks that save the persistent maps and the recordings.
#pragma once

#include "Plugins/Prisk/Public/IChunkable.h"
#include "Plugins/Prisk/Public/IMaterial.h"

#include "Geometry/Native/RegularDiscreetMapFunction1.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Zantiv::Plugins::Prisk
{

class Library;

/// Used from one thread at a time; the library must outlive the material.
class Material : public IMaterial, public IChunkable
{
public:
    explicit Material(const Library& library);
    ~Material() = default;

    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // IMaterial ---------------------------------------------------------------------------------------------------
    Geometry::IMap* GetMap(std::int32_t mapType) override;
    Geometry::IFunction1<const Geometry::IMap*>* GetRecordedMap(std::int32_t mapType) override;
    /// With the component count c registered for the type (0, reported, for an unregistered type): removes the
    /// map (MapStructureType_None; its recording stays), or sets it to c values (single value), dimensions[0]
    /// elements (per element) or dimensions[0] × dimensions[1] texels (surface) of c values, creating it when
    /// missing. Kept values stay, new ones are 0, values (may be null) replaces them all. Refused with a report:
    /// missing or negative dimensions, and a present map of another structure or data type. Other structure
    /// values do nothing.
    void SetIntegerMap(std::int32_t mapType, Geometry::MapStructureType structure, const std::int32_t* dimensions,
                       const std::int32_t* values) override;
    void SetFloatMap(std::int32_t mapType, Geometry::MapStructureType structure, const std::int32_t* dimensions,
                     const float* values) override;
    /// Keeps the map under its own type unless a map of that type is present: then the new map is released at
    /// once (through its deleter record when it has one) and the present one stays. A null map does nothing.
    void AddMap(MapHandle& handle) override;
    bool GetIsMapRecorded(std::int32_t mapType) override;
    void SetIsMapRecorded(std::int32_t mapType, bool recorded) override;

    // IChunkable --------------------------------------------------------------------------------------------------
    /// Chunk 0: version (int32, 2); chunk 1 (when a current map has a persistent type): the count, then per map
    /// its type, structure (uint8), data type (uint8), value count and float values; chunks 2 and 3 (when maps
    /// are recorded): their types and the recordings as a persistent array. A persistent map that is not a single
    /// float value is reported and fails the save before anything is written. False also when a write fails.
    bool Save(IChunkOutputStream& stream) override;
    /// Reads what Save wrote, skipping unknown chunks. Counts their chunk cannot hold, short reads, other map
    /// shapes, a recording array whose length differs from the type list and stream errors fail the load; what
    /// was loaded before stays, and present maps and recordings are kept over loaded ones of the same type.
    bool Load(IChunkInputStream& stream) override;

    // Recording ---------------------------------------------------------------------------------------------------
    /// On the first call after the recordings were cleared, starts a recording (start time, interval timeStep)
    /// for every current per-element map flagged for recording; then adds the current value of every recorded
    /// map as the next sample. A recorded type whose current map is gone is skipped.
    void RecordMaps(double time, double timeStep);
    /// Drops current maps and recordings; the flags stay.
    void ClearMaps();
    /// Drops the recordings; the flags stay.
    void ClearRecordedMaps();
    /// An empty recording for maps of that shape: per-element float or int32 maps; null for every other shape.
    static std::shared_ptr<Geometry::RegularDiscreetMapFunction1>
    CreateRecordedMap(Geometry::MapStructureType structure, Geometry::MapDataType dataType);

private:
    template <typename T>
    void SetMap(std::int32_t mapType, Geometry::MapStructureType structure, const std::int32_t* dimensions,
                const T* values);
    bool LoadPersistentMaps(IInputChunk& chunk);
    bool LoadRecordedMaps(IInputChunk& chunk, const std::vector<std::int32_t>& ids);

    const Library& library_;
    /// Ordered by type, so saved files do not depend on insertion order.
    std::map<std::int32_t, std::shared_ptr<Geometry::IMap>> maps_;
    std::map<std::int32_t, bool> mapRecordingFlags_;
    std::map<std::int32_t, std::shared_ptr<Geometry::RegularDiscreetMapFunction1>> recordedMaps_;
};

} // namespace Zantiv::Plugins::Prisk
