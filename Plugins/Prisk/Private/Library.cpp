// The library object: registries, map types and strings.
#include "Plugins/Prisk/Private/Library.h"

#include "Plugins/Prisk/Private/LoadAdapters.h"
#include "Plugins/Prisk/Private/PersistentTypes.h"
#include "Plugins/Prisk/Private/PrtGeometryFilePersister.h"
#include "Plugins/Prisk/Private/PxgGeometryFilePersister.h"
#include "Plugins/Prisk/Public/IPhysicsEngineAdapter.h"

#include "NativeTools/Assert.h"

#include <stdexcept>

namespace Zantiv::Plugins::Prisk
{
namespace
{

/// Built-in map types with one component that are not saved with a material.
constexpr std::int32_t SingleComponentRanges[][2] = {
    {8, 8},     {256, 264}, {266, 266}, {272, 273}, {275, 275}, {277, 293},
    {295, 296}, {300, 302}, {304, 309}, {311, 329}, {331, 339},
};

} // namespace

Library::Library(int adapterKind)
    : Library(adapterKind, std::wstring())
{
}

Library::Library(int adapterKind, const std::wstring& adapterFolder)
{
    RegisterPersistentTypes();
    for (IPhysicsEngineAdapterDescriptor* descriptor : LoadAdapters(adapterKind, adapterFolder))
    {
        AddPhysicsEngineAdapterDescriptor(descriptor);
    }
    AddGeometryFilePersister(&PrtGeometryFilePersister::GetInstance());
    AddGeometryFilePersister(&PxgGeometryFilePersister::GetInstance());
    RegisterBuiltInMapTypes();
}

void Library::RegisterBuiltInMapTypes()
{
    for (const auto& range : SingleComponentRanges)
    {
        for (std::int32_t mapType = range[0]; mapType <= range[1]; ++mapType)
        {
            RegisterMapType(mapType, 1, false);
        }
    }
    RegisterMapType(267, 1, true);
    for (const std::int32_t mapType : {269, 271, 299, 330})
    {
        RegisterMapType(mapType, 3, false);
    }
    RegisterMapType(270, 4, false);
    RegisterMapType(303, 6, false);
}

const std::vector<IWorldProcessorDescriptor*>& Library::GetWorldProcessorDescriptors() const
{
    return worldProcessorDescriptors_;
}

const std::vector<IGeometryProcessorDescriptor*>& Library::GetGeometryProcessorDescriptors() const
{
    return geometryProcessorDescriptors_;
}

const std::vector<IMaterialProcessorDescriptor*>& Library::GetMaterialProcessorDescriptors() const
{
    return materialProcessorDescriptors_;
}

const std::vector<IPhysicsEngineAdapterDescriptor*>& Library::GetPhysicsEngineAdapterDescriptors() const
{
    return physicsEngineAdapterDescriptors_;
}

const std::vector<IGeometryFilePersister*>& Library::GetGeometryFilePersisters() const
{
    return geometryFilePersisters_;
}

const wchar_t* Library::GetString(std::int32_t stringId)
{
    // Compared as unsigned, so negative ids fail too.
    if (static_cast<std::uint32_t>(stringId) >= strings_.size())
    {
        ReportCheckFailure(ZANTIV_LOCATION, "stringId >= 0 && stringId < strings_.size()", nullptr);
        return nullptr;
    }
    return strings_[static_cast<std::size_t>(stringId)].c_str();
}

std::int32_t Library::RegisterString(const wchar_t* text)
{
    if (!ZANTIV_CHECK(text != nullptr))
    {
        return -1;
    }
    strings_.emplace_back(text);
    return static_cast<std::int32_t>(strings_.size() - 1);
}

void Library::RegisterMapType(std::int32_t mapType, std::int32_t componentCount, bool isPersistent)
{
    const auto result = mapTypes_.emplace(mapType, MapDescriptor{mapType, componentCount, isPersistent});
    ZANTIV_REQUIRE(result.second, std::logic_error);
}

const MapDescriptor* Library::GetMapDescriptor(std::int32_t mapType) const
{
    const auto found = mapTypes_.find(mapType);
    if (found == mapTypes_.end())
    {
        ZANTIV_FAIL("");
        return nullptr;
    }
    return &found->second;
}

std::int32_t Library::GetMapTypeComponentCount(std::int32_t mapType) const
{
    const MapDescriptor* descriptor = GetMapDescriptor(mapType);
    return descriptor != nullptr ? descriptor->componentCount : 0;
}

bool Library::IsMapTypePersistent(std::int32_t mapType) const
{
    const MapDescriptor* descriptor = GetMapDescriptor(mapType);
    return descriptor != nullptr && descriptor->isPersistent;
}

void Library::AddWorldProcessorDescriptor(IWorldProcessorDescriptor* descriptor)
{
    worldProcessorDescriptors_.push_back(descriptor);
}

void Library::AddGeometryProcessorDescriptor(IGeometryProcessorDescriptor* descriptor)
{
    geometryProcessorDescriptors_.push_back(descriptor);
}

void Library::AddMaterialProcessorDescriptor(IMaterialProcessorDescriptor* descriptor)
{
    materialProcessorDescriptors_.push_back(descriptor);
}

void Library::AddGeometryFilePersister(IGeometryFilePersister* persister)
{
    geometryFilePersisters_.push_back(persister);
}

void Library::AddPhysicsEngineAdapterDescriptor(IPhysicsEngineAdapterDescriptor* descriptor)
{
    descriptor->RegisterStrings(this);
    physicsEngineAdapterDescriptors_.push_back(descriptor);
}

} // namespace Zantiv::Plugins::Prisk
