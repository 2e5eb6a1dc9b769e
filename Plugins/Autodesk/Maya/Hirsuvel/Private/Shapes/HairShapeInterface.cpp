// The hair shape's interface provider: snapshots of its hair and copies of its render settings for renderer
// bridges and exporters.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairSnapshot.h"
#include "Private/Hair/DefaultHairRenderingProperties.h"

#include <cstring>
#include <exception>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

using Zantiv::Plugins::Hirsuvel::HairRenderingPropertiesContainer;

bool IsName(const char* name, const char* expected)
{
    return name != nullptr && std::strcmp(name, expected) == 0;
}

/// The deleting record of a render-settings copy.
InterfaceDeleter* RenderSettingsDeleter()
{
    static InterfaceDeleter deleter{[](void* object, InterfaceDeleter*)
                                    {
                                        delete static_cast<HairRenderingPropertiesContainer*>(
                                            static_cast<Zantiv::Hirsuvel::IHairRenderingPropertiesContainer2*>(object));
                                    }};
    return &deleter;
}

InterfaceHandle GetHairInterface(HairShape& shape, std::uint32_t id)
{
    ZANTIV_LOG_VERBOSE("GetHairInterface requested outputHair plug");
    const HairData* data = GetShapeHairData(shape, shape.GetAttributes().OutputHairAttribute);
    const bool known = id == HairShape::InterfaceId_IHair || id == HairShape::InterfaceId_IHair__deprecated;
    if (data == nullptr || !known || data->GetHairPointer() == nullptr)
    {
        return {};
    }
    std::shared_ptr<Hair> copy = HairSnapshot::Take(*data->GetHairPointer());
    if (id == HairShape::InterfaceId_IHair)
    {
        return MakeInterfaceHandle(copy, static_cast<Zantiv::Hirsuvel::IHair*>(copy.get()));
    }
    return MakeInterfaceHandle(copy, static_cast<Zantiv::Plugins::Hirsuvel::IHair__deprecated*>(copy.get()));
}

InterfaceHandle GetRenderSettingsInterface(HairShape& shape, std::uint32_t id)
{
    if (id != HairShape::InterfaceId_RenderingProperties && id != HairShape::InterfaceId_RenderingProperties2)
    {
        return {};
    }
    const RenderSettingsData* data =
        GetShapeRenderSettingsData(shape, shape.GetAttributes().OutputRenderSettingsAttribute);
    if (data == nullptr)
    {
        const auto& defaults = Zantiv::Plugins::Hirsuvel::DefaultHairRenderingPropertiesContainer::Get();
        return InterfaceHandle(
            const_cast<void*>(static_cast<const void*>(
                static_cast<const Zantiv::Hirsuvel::IHairRenderingPropertiesContainer2*>(&defaults))),
            nullptr);
    }
    auto* copy = new HairRenderingPropertiesContainer(data->GetProperties());
    return InterfaceHandle(static_cast<Zantiv::Hirsuvel::IHairRenderingPropertiesContainer2*>(copy),
                           RenderSettingsDeleter());
}

} // namespace

InterfaceHandle HairShape::GetInterface(const char* name, std::uint32_t id)
{
    try
    {
        if (IsName(name, OutputHairInterfaceName))
        {
            return GetHairInterface(*this, id);
        }
        if (IsName(name, OutputRenderSettingsInterfaceName))
        {
            return GetRenderSettingsInterface(*this, id);
        }
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("The interface \"{}\" of {} could not be made: {}", name, this->name().asChar(), e.what());
    }
    return {};
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
