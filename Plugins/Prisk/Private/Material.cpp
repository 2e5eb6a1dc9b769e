// The material: maps, their recordings and the state chunks.
#include "Plugins/Prisk/Private/Material.h"

#include "Plugins/Prisk/Private/Library.h"

#include "Geometry/Native/ChunkValueIO.h"
#include "Geometry/Native/PerElementMap.h"
#include "Geometry/Native/RegularDiscreetPerElementMapFunction1.h"
#include "Geometry/Native/SingleValue.h"
#include "Geometry/Native/SurfaceBitmap.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Persistent.h"

#include <vector>

namespace Zantiv::Plugins::Prisk
{

using namespace Geometry;

namespace
{

template <typename T>
void Fill(SingleValue<T>& map, std::int32_t componentCount, const std::int32_t*, const T* values)
{
    map.Initialize(static_cast<std::uint32_t>(componentCount), values);
}

template <typename T>
void Fill(PerElementMap<T>& map, std::int32_t componentCount, const std::int32_t* dimensions, const T* values)
{
    map.Initialize(static_cast<std::uint32_t>(dimensions[0]), static_cast<std::uint32_t>(componentCount), values);
}

template <typename T>
void Fill(SurfaceBitmap<T>& map, std::int32_t componentCount, const std::int32_t* dimensions, const T* values)
{
    map.Initialize(static_cast<std::uint32_t>(dimensions[0]), static_cast<std::uint32_t>(dimensions[1]),
                   static_cast<std::uint32_t>(componentCount), values);
}

/// Re-initialises the present map of this class, or makes one; a present map of another class is reported and
/// left alone.
template <typename Concrete, typename T>
void UpdateOrCreate(std::shared_ptr<IMap>& slot, std::int32_t mapType, std::int32_t componentCount,
                    const std::int32_t* dimensions, const T* values)
{
    if (slot != nullptr)
    {
        auto* present = dynamic_cast<Concrete*>(slot.get());
        if (ZANTIV_CHECK_MSG(present != nullptr, "a map of another structure or data type has this map type"))
        {
            Fill(*present, componentCount, dimensions, values);
        }
        return;
    }
    auto map = std::make_shared<Concrete>();
    map->SetMapType(mapType);
    Fill(*map, componentCount, dimensions, values);
    slot = std::move(map);
}

/// The number of int32 dimensions a structure reads.
int GetDimensionCount(MapStructureType structure)
{
    return structure == MapStructureType_PerElement ? 1 : (structure == MapStructureType_Surface ? 2 : 0);
}

} // namespace

Material::Material(const Library& library)
    : library_(library)
{
}

IMap* Material::GetMap(std::int32_t mapType)
{
    const auto found = maps_.find(mapType);
    return found != maps_.end() ? found->second.get() : nullptr;
}

IFunction1<const IMap*>* Material::GetRecordedMap(std::int32_t mapType)
{
    const auto found = recordedMaps_.find(mapType);
    return found != recordedMaps_.end() ? found->second.get() : nullptr;
}

template <typename T>
void Material::SetMap(std::int32_t mapType, MapStructureType structure, const std::int32_t* dimensions, const T* values)
{
    const std::int32_t componentCount = library_.GetMapTypeComponentCount(mapType);
    if (structure == MapStructureType_None)
    {
        maps_.erase(mapType);
        return;
    }
    if (structure != MapStructureType_SingleValue && structure != MapStructureType_PerElement &&
        structure != MapStructureType_Surface)
    {
        return;
    }
    const int dimensionCount = GetDimensionCount(structure);
    if (dimensionCount > 0 && !ZANTIV_CHECK(dimensions != nullptr))
    {
        return;
    }
    for (int k = 0; k < dimensionCount; ++k)
    {
        if (!ZANTIV_CHECK(dimensions[k] >= 0))
        {
            return;
        }
    }

    const auto found = maps_.find(mapType);
    std::shared_ptr<IMap> slot = found != maps_.end() ? found->second : nullptr;
    switch (structure)
    {
    case MapStructureType_SingleValue:
        UpdateOrCreate<SingleValue<T>>(slot, mapType, componentCount, dimensions, values);
        break;
    case MapStructureType_PerElement:
        UpdateOrCreate<PerElementMap<T>>(slot, mapType, componentCount, dimensions, values);
        break;
    default:
        UpdateOrCreate<SurfaceBitmap<T>>(slot, mapType, componentCount, dimensions, values);
        break;
    }
    maps_[mapType] = std::move(slot);
}

void Material::SetIntegerMap(std::int32_t mapType, MapStructureType structure, const std::int32_t* dimensions,
                             const std::int32_t* values)
{
    SetMap(mapType, structure, dimensions, values);
}

void Material::SetFloatMap(std::int32_t mapType, MapStructureType structure, const std::int32_t* dimensions,
                           const float* values)
{
    SetMap(mapType, structure, dimensions, values);
}

void Material::AddMap(MapHandle& handle)
{
    if (handle.map == nullptr)
    {
        return;
    }
    MapDeleter* deleter = handle.deleter;
    handle.deleter = nullptr;
    std::shared_ptr<IMap> map;
    if (deleter != nullptr)
    {
        map = std::shared_ptr<IMap>(handle.map, [deleter](IMap* object) { deleter->destroy(object, deleter); });
    }
    else
    {
        // Not ours to free: the caller keeps the map alive while the material refers to it.
        map = std::shared_ptr<IMap>(handle.map, [](IMap*) {});
    }
    maps_.emplace(map->GetMapType(), std::move(map));
}

bool Material::GetIsMapRecorded(std::int32_t mapType)
{
    const auto found = mapRecordingFlags_.find(mapType);
    return found != mapRecordingFlags_.end() && found->second;
}

void Material::SetIsMapRecorded(std::int32_t mapType, bool recorded)
{
    mapRecordingFlags_[mapType] = recorded;
}

std::shared_ptr<RegularDiscreetMapFunction1> Material::CreateRecordedMap(MapStructureType structure,
                                                                         MapDataType dataType)
{
    if (structure != MapStructureType_PerElement)
    {
        return nullptr;
    }
    if (dataType == MapDataType_Float)
    {
        return std::make_shared<RegularDiscreetFloatMapFunction1>();
    }
    if (dataType == MapDataType_Integer)
    {
        return std::make_shared<RegularDiscreetIntegerMapFunction1>();
    }
    return nullptr;
}

void Material::RecordMaps(double time, double timeStep)
{
    if (recordedMaps_.empty())
    {
        for (const auto& [mapType, map] : maps_)
        {
            if (!GetIsMapRecorded(mapType))
            {
                continue;
            }
            std::shared_ptr<RegularDiscreetMapFunction1> recording =
                CreateRecordedMap(map->GetType(), map->GetDataType());
            if (recording != nullptr)
            {
                recording->SetCoordinateStart(time);
                recording->SetCoordinateDelta(timeStep);
                recordedMaps_.emplace(mapType, std::move(recording));
            }
        }
    }
    for (const auto& [mapType, recording] : recordedMaps_)
    {
        const auto current = maps_.find(mapType);
        if (current != maps_.end())
        {
            recording->AddSample(current->second.get());
        }
    }
}

void Material::ClearMaps()
{
    maps_.clear();
    recordedMaps_.clear();
}

void Material::ClearRecordedMaps()
{
    recordedMaps_.clear();
}

bool Material::Save(IChunkOutputStream& stream)
{
    std::vector<ISingleValue<float>*> persistent;
    for (const auto& [mapType, map] : maps_)
    {
        if (!library_.IsMapTypePersistent(mapType))
        {
            continue;
        }
        if (map->GetType() != MapStructureType_SingleValue || map->GetDataType() != MapDataType_Float)
        {
            return ZANTIV_FAIL("a map of a persistent type is not a single float value");
        }
        persistent.push_back(static_cast<ISingleValue<float>*>(map.get()));
    }

    const std::int32_t version = 2;
    bool ok = WriteChunk(stream, 0, version);
    if (!persistent.empty())
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(1);
        const auto count = static_cast<std::int32_t>(persistent.size());
        ok = ok && chunk != nullptr && chunk->Write(&count, 4);
        for (ISingleValue<float>* map : persistent)
        {
            const std::int32_t mapType = map->GetMapType();
            const std::uint8_t shape[2] = {MapStructureType_SingleValue, MapDataType_Float};
            const std::int32_t valueCount = map->GetComponentCount();
            ok = ok && chunk->Write(&mapType, 4) && chunk->Write(shape, 2) && chunk->Write(&valueCount, 4) &&
                 chunk->Write(map->GetValue(), valueCount * 4);
        }
    }
    if (!recordedMaps_.empty())
    {
        std::vector<std::int32_t> ids;
        std::vector<std::shared_ptr<IPersistent>> recordings;
        for (const auto& [mapType, recording] : recordedMaps_)
        {
            ids.push_back(mapType);
            recordings.push_back(recording);
        }
        {
            const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(2);
            const auto count = static_cast<std::int32_t>(ids.size());
            ok = ok && chunk != nullptr && chunk->Write(&count, 4) && chunk->Write(ids.data(), count * 4);
        }
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(3);
        ok = ok && chunk != nullptr && WritePersistentArray(*chunk, recordings);
    }
    return ok && !stream.HasError();
}

bool Material::LoadPersistentMaps(IInputChunk& chunk)
{
    ChunkValueReader reader(chunk);
    std::int32_t count = 0;
    // An entry holds at least its type, shape and value count.
    constexpr std::int64_t smallestEntry = 10;
    if (!reader.Read(count) || count < 0 || count * smallestEntry > reader.Remaining())
    {
        return false;
    }
    for (std::int32_t entry = 0; entry < count; ++entry)
    {
        std::int32_t mapType = 0;
        std::uint8_t shape[2] = {};
        std::int32_t valueCount = 0;
        if (!reader.Read(mapType) || !reader.ReadBytes(shape, 2) || shape[0] != MapStructureType_SingleValue ||
            shape[1] != MapDataType_Float || !reader.Read(valueCount) || valueCount < 0 ||
            static_cast<std::int64_t>(valueCount) * 4 > reader.Remaining())
        {
            return false;
        }
        auto map = std::make_shared<SingleValue<float>>();
        map->SetMapType(mapType);
        map->Initialize(static_cast<std::uint32_t>(valueCount), nullptr);
        if (!reader.ReadBytes(map->GetValue(), static_cast<std::int64_t>(valueCount) * 4))
        {
            return false;
        }
        maps_.emplace(mapType, std::move(map));
    }
    return true;
}

bool Material::LoadRecordedMaps(IInputChunk& chunk, const std::vector<std::int32_t>& ids)
{
    std::vector<std::shared_ptr<IPersistent>> recordings;
    if (!ReadPersistentArray(chunk, recordings))
    {
        return false;
    }
    if (!ZANTIV_CHECK_MSG(ids.size() == recordings.size(), "recordedMapIdsArray.size() == recordedMapsArray.size()"))
    {
        return false;
    }
    for (std::size_t k = 0; k < ids.size(); ++k)
    {
        auto recording = std::dynamic_pointer_cast<RegularDiscreetMapFunction1>(recordings[k]);
        if (recording != nullptr)
        {
            recordedMaps_.emplace(ids[k], std::move(recording));
        }
    }
    return true;
}

bool Material::Load(IChunkInputStream& stream)
{
    std::vector<std::int32_t> recordedMapIds;
    for (;;)
    {
        const std::shared_ptr<IInputChunk> chunk = stream.BeginChunk();
        if (chunk == nullptr)
        {
            return !stream.HasError();
        }
        ChunkValueReader reader(*chunk);
        bool ok = true;
        switch (chunk->GetId())
        {
        case 0:
        {
            std::int32_t version = 0;
            reader.Read(version);
            break;
        }
        case 1:
            ok = LoadPersistentMaps(*chunk);
            break;
        case 2:
        {
            std::int32_t count = 0;
            ok = reader.Read(count) && count >= 0 && static_cast<std::int64_t>(count) * 4 <= reader.Remaining();
            if (ok)
            {
                recordedMapIds.resize(static_cast<std::size_t>(count));
                ok = reader.ReadBytes(recordedMapIds.data(), static_cast<std::int64_t>(count) * 4);
            }
            break;
        }
        case 3:
            ok = LoadRecordedMaps(*chunk, recordedMapIds);
            break;
        default:
            break;
        }
        if (!ok || stream.HasError())
        {
            return false;
        }
    }
}

} // namespace Zantiv::Plugins::Prisk
