// Material values by type.
#include "Plugins/Prisk/Private/MaterialValues.h"

#include "Plugins/Prisk/Public/IMaterial.h"

namespace Zantiv::Plugins::Prisk
{

using namespace Geometry;

namespace
{

/// The first value of a single-value map as T; false when there is none.
template <typename T>
bool ReadFirst(IMaterial& material, std::int32_t mapType, T& value)
{
    IMap* map = material.GetMap(mapType);
    if (map == nullptr || map->GetType() != MapStructureType_SingleValue || map->GetComponentCount() < 1)
    {
        return false;
    }
    if (map->GetDataType() == MapDataType_Float)
    {
        value = static_cast<T>(static_cast<ISingleValue<float>*>(map)->GetValue()[0]);
        return true;
    }
    if (map->GetDataType() == MapDataType_Integer)
    {
        value = static_cast<T>(static_cast<ISingleValue<std::int32_t>*>(map)->GetValue()[0]);
        return true;
    }
    return false;
}

} // namespace

float ReadSingleFloat(IMaterial& material, std::int32_t mapType, float fallback)
{
    float value = fallback;
    return ReadFirst(material, mapType, value) ? value : fallback;
}

std::int32_t ReadSingleInt(IMaterial& material, std::int32_t mapType, std::int32_t fallback)
{
    std::int32_t value = fallback;
    return ReadFirst(material, mapType, value) ? value : fallback;
}

const float* ReadFloatElements(IMaterial& material, std::int32_t mapType, double time, std::int32_t componentCount,
                               std::size_t& elementCount)
{
    elementCount = 0;
    const IMap* map = nullptr;
    IFunction1<const IMap*>* recording = material.GetRecordedMap(mapType);
    if (recording == nullptr || !recording->Evaluate(time, map))
    {
        map = material.GetMap(mapType);
    }
    if (map == nullptr || map->GetType() != MapStructureType_PerElement || map->GetDataType() != MapDataType_Float ||
        map->GetComponentCount() != componentCount)
    {
        return nullptr;
    }
    // The interface hands out writable element pointers only; the values are read, never written.
    auto* elements = const_cast<IPerElementMap<float>*>(static_cast<const IPerElementMap<float>*>(map));
    const std::int32_t count = elements->GetElementCount();
    if (count <= 0)
    {
        return nullptr;
    }
    elementCount = static_cast<std::size_t>(count);
    return elements->GetValue(0);
}

} // namespace Zantiv::Plugins::Prisk
