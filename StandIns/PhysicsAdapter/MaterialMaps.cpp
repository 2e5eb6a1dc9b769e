// Material map reads of the stand-in engine.
#include "StandIns/PhysicsAdapter/MaterialMaps.h"

#include "Plugins/Prisk/Public/IMaterial.h"

namespace Zantiv::PhysicsAdapter
{

using namespace Geometry;

namespace
{

template <typename T>
const T* SingleValue(Plugins::Prisk::IMaterial& material, std::int32_t mapType, MapDataType dataType)
{
    IMap* map = material.GetMap(mapType);
    if (map == nullptr || map->GetType() != MapStructureType_SingleValue || map->GetComponentCount() < 1 ||
        map->GetDataType() != dataType)
    {
        return nullptr;
    }
    return static_cast<ISingleValue<T>*>(map)->GetValue();
}

} // namespace

float ReadSingleFloat(Plugins::Prisk::IMaterial& material, std::int32_t mapType, float fallback)
{
    const float* value = SingleValue<float>(material, mapType, MapDataType_Float);
    return value != nullptr ? value[0] : fallback;
}

std::int32_t ReadSingleInt(Plugins::Prisk::IMaterial& material, std::int32_t mapType, std::int32_t fallback)
{
    const std::int32_t* value = SingleValue<std::int32_t>(material, mapType, MapDataType_Integer);
    return value != nullptr ? value[0] : fallback;
}

const float* ReadPerElementFloats(Plugins::Prisk::IMaterial& material, std::int32_t mapType,
                                  std::int32_t componentCount, std::int32_t elementCount)
{
    IMap* map = material.GetMap(mapType);
    if (map == nullptr || map->GetType() != MapStructureType_PerElement || map->GetDataType() != MapDataType_Float ||
        map->GetComponentCount() != componentCount)
    {
        return nullptr;
    }
    auto* values = static_cast<IPerElementMap<float>*>(map);
    if (values->GetElementCount() != elementCount || elementCount == 0)
    {
        return nullptr;
    }
    return values->GetValue(0);
}

} // namespace Zantiv::PhysicsAdapter
