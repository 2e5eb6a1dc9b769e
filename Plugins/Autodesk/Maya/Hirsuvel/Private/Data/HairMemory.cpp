// Memory reports of the Maya layer's hair: an estimate that divides each shared array among its holders, and a
// report through a registry that counts an array shared by several objects once.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"

#include "NativeTools/MemoryUsageRegistry.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

/// Bytes an entry of the id-to-index map counts in the estimate and in registrations.
constexpr std::int64_t EstimatedMapEntryBytes = 32;
constexpr std::int64_t RegisteredMapEntryBytes = 24;

template <class T, class A>
Hair::ArrayUsage VectorUsage(const char* name, const Zantiv::Core::Shared<std::vector<T, A>>& holder)
{
    const std::vector<T, A>& values = holder.Read();
    const std::int64_t bytes = std::int64_t(values.capacity() * sizeof(T));
    return {name, holder.GetValueAddress(), holder.GetWeakValue(), holder.GetSharerCount(), values.data(), bytes,
            bytes};
}

template <class Map>
Hair::ArrayUsage MapUsage(const char* name, const Zantiv::Core::Shared<Map>& holder)
{
    const Map& map = holder.Read();
    const auto entries = std::int64_t(map.size());
    return {name,
            holder.GetValueAddress(),
            holder.GetWeakValue(),
            holder.GetSharerCount(),
            &map,
            entries * EstimatedMapEntryBytes,
            std::int64_t(map.bucket_count() * sizeof(void*)) + entries * RegisteredMapEntryBytes};
}

template <class Channels>
Hair::ArrayUsage ChannelsUsage(const char* name, const Zantiv::Core::Shared<Channels>& holder)
{
    std::int64_t bytes = 0;
    for (const auto& channel : holder.Read())
    {
        bytes += std::int64_t(channel.data.capacity() * sizeof(channel.data[0]));
    }
    return {name, holder.GetValueAddress(), holder.GetWeakValue(), holder.GetSharerCount(), nullptr, bytes, bytes};
}

} // namespace

std::vector<Hair::ArrayUsage> Hair::GetArrayUsage() const
{
    return {VectorUsage("vertexToObjectTransforms_", vertexToObjectTransforms_),
            VectorUsage("surfaceDependencies_", surfaceDependencies_),
            VectorUsage("oldGuideDependency_", oldGuideDependency_),
            VectorUsage("guideDependency2Indices_", guideDependency2Indices_),
            VectorUsage("guideDependency2Guides_", guideDependency2Guides_),
            VectorUsage("perStrandRotationAngles_", perStrandRotationAngles_),
            VectorUsage("perVertexData_", perVertexData_),
            VectorUsage("perStrandData_", perStrandData_),
            VectorUsage("vertexWidths_", vertexWidths_),
            VectorUsage("strandIds_", strandIds_),
            MapUsage("strandIdsToIndices_", strandIdsToIndices_),
            VectorUsage("selectedStrandIds_", selectedStrandIds_),
            VectorUsage("hiddenStrandIds_", hiddenStrandIds_),
            VectorUsage("frozenStrandIds_", frozenStrandIds_),
            VectorUsage("strandGroups_", strandGroups_),
            VectorUsage("vertices_", vertices_),
            VectorUsage("vertexIndices_", vertexIndices_),
            VectorUsage("strandTopologies_", strandTopologies_),
            VectorUsage("strandToObjectTransforms_", strandToObjectTransforms_),
            ChannelsUsage("textureCoordinates_", textureCoordinates_)};
}

std::int64_t Hair::EstimateMemoryUsage() const
{
    std::int64_t total = 0;
    for (const ArrayUsage& array : GetArrayUsage())
    {
        total += array.estimatedBytes / std::max<long>(array.sharers, 1);
    }
    if (const auto* guides = dynamic_cast<const Hair*>(guides_.get()))
    {
        total += guides->EstimateMemoryUsage() / std::max<long>(guides_.use_count(), 1);
    }
    return total;
}

std::int64_t Hair::GetValue(std::int32_t id, void* context)
{
    if (id != Zantiv::Profile::CounterId_Memory)
    {
        return -1;
    }
    if (context == nullptr)
    {
        return EstimateMemoryUsage();
    }
    return ReportMemory(*static_cast<Zantiv::Profile::MemoryUsageRegistry*>(context));
}

std::int64_t Hair::ReportMemory(Zantiv::Profile::MemoryUsageRegistry& registry)
{
    std::int64_t total = 0;
    for (const ArrayUsage& array : GetArrayUsage())
    {
        const Zantiv::Profile::MemoryRecord record{array.data, array.data != nullptr ? array.registeredBytes : -1, -1};
        if (registry.Register(array.holder, array.weakHolder, this, array.name, record))
        {
            total += array.registeredBytes;
        }
    }
    if (const auto* guides = dynamic_cast<const Hair*>(guides_.get()))
    {
        if (registry.Register(guides, std::weak_ptr<const void>(guides_), this, "guides_", {}))
        {
            total += guides->EstimateMemoryUsage();
        }
    }
    return total;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
