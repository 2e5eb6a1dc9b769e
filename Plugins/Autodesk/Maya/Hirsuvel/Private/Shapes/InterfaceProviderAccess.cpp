#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/InterfaceProviderAccess.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Hirsuvel/Private/IHair2__deprecated.h"
#include "Private/Hair/HairRenderingProperties.h"
#include "Private/Hair/IHair.h"

#include <maya/MDataHandle.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MPlug.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
constexpr std::uint32_t HairId = 0x100103;
constexpr std::uint32_t OlderHairId = 0x100101;
constexpr std::uint32_t RenderSettingsId = 0x100201;

/// The served interface as a shared pointer that owns the handle: releasing the last owner releases the
/// interface once (nothing for a handle without a deleter). Empty for an unserved request.
template <class T>
std::shared_ptr<T> Share(InterfaceHandle handle)
{
    if (!handle)
    {
        return {};
    }
    auto owner = std::make_shared<InterfaceHandle>(std::move(handle));
    T* const interface = owner->As<T>();
    return std::shared_ptr<T>(std::move(owner), interface);
}

/// Whether the attribute is the plug-in's own address attribute: static, of address type, on a node of the
/// plug-in.
bool IsProviderAttribute(const MFnDependencyNode& node, const MObject& attribute)
{
    MStatus status;
    const MTypeId typeId = node.typeId(&status);
    if (!status || typeId.id() >> 8 != TypeIdBlock)
    {
        return false;
    }
    MFnNumericAttribute numeric(attribute, &status);
    return status && !numeric.isDynamic() && numeric.unitType() == MFnNumericData::kAddr;
}
} // namespace

IInterfaceProvider* GetInterfaceProvider(const MObject& node)
{
    MStatus status;
    MFnDependencyNode function(node, &status);
    if (!status)
    {
        return nullptr;
    }
    MPlug plug = function.findPlug("interfaceProvider", false, &status);
    if (!status || plug.isNull() || !IsProviderAttribute(function, plug.attribute()))
    {
        return nullptr;
    }
    MDataHandle handle = plug.asMDataHandle(&status);
    if (!status)
    {
        return nullptr;
    }
    void* const address = handle.asAddr();
    plug.destructHandle(handle);
    return static_cast<IInterfaceProvider*>(address);
}

std::shared_ptr<::Zantiv::Hirsuvel::IHair> GetHairInterface(const MObject& node)
{
    IInterfaceProvider* const provider = GetInterfaceProvider(node);
    if (provider == nullptr)
    {
        return {};
    }
    return Share<::Zantiv::Hirsuvel::IHair>(provider->GetInterface("outputHair", HairId));
}

bool GetRenderSettingsInterface(const MObject& node, std::shared_ptr<Plugins::Hirsuvel::IHair2__deprecated>& hair,
                                std::shared_ptr<::Zantiv::Hirsuvel::IHairRenderingPropertiesContainer>& renderSettings)
{
    IInterfaceProvider* const provider = GetInterfaceProvider(node);
    if (provider == nullptr)
    {
        return false;
    }
    hair = Share<Plugins::Hirsuvel::IHair2__deprecated>(provider->GetInterface("outputHair", OlderHairId));
    if (!hair)
    {
        return false;
    }
    renderSettings = Share<::Zantiv::Hirsuvel::IHairRenderingPropertiesContainer>(
        provider->GetInterface("outputRenderSettings", RenderSettingsId));
    if (!renderSettings)
    {
        auto defaults = std::make_shared<Plugins::Hirsuvel::HairRenderingPropertiesContainer>();
        defaults->GetOrAddProperties("");
        renderSettings = std::move(defaults);
    }
    return true;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
