#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/InterfaceProviderAccess.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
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
    return ShareInterface<::Zantiv::Hirsuvel::IHair>(provider->GetInterface("outputHair", HairId));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
