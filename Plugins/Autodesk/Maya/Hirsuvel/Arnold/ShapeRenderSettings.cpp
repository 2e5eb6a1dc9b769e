#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/ShapeRenderSettings.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"

#include <ai.h>

#include <maya/MFnPluginData.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

/// The shape's render settings, or null when the data on the plug is none or of another type.
const ::Zantiv::Hirsuvel::IHairRenderingPropertiesContainer* Container(const MDataHandle& handle)
{
    MStatus status;
    MFnPluginData data(handle.data(), &status);
    MPxData* value = status ? data.data(&status) : nullptr;
    if (value == nullptr || value->typeId() != MTypeId(TypeIdBlock, RenderSettingsData::TypeNumber))
    {
        return nullptr;
    }
    return static_cast<const ::Zantiv::Hirsuvel::IHairRenderingPropertiesContainer*>(
        static_cast<const RenderSettingsData*>(value));
}

} // namespace

ShapeRenderSettings::ShapeRenderSettings(const MPlug& plug, const char* shapeName)
    : plug_(plug)
{
    MStatus status;
    handle_ = plug_.asMDataHandle(&status);
    hasHandle_ = bool(status);
    const auto* container = hasHandle_ ? Container(handle_) : nullptr;
    if (container == nullptr)
    {
        AiMsgWarning("[Hirsuvel] %s has no render settings: the radius is 0.5", shapeName);
        return;
    }
    const auto* properties = container->GetPropertiesForGroup(0);
    if (properties == nullptr)
    {
        AiMsgWarning("[Hirsuvel] The render settings of %s have none for strand group 0: the radius is 0.5", shapeName);
        return;
    }
    profile_.radius = properties->GetRadius();
    profile_.curve = properties->GetRadiusCurve();
    if (profile_.curve == nullptr)
    {
        AiMsgWarning("[Hirsuvel] The render settings of %s have no radius curve: the radius is %g along the strands",
                     shapeName, double(profile_.radius));
    }
}

ShapeRenderSettings::~ShapeRenderSettings()
{
    if (hasHandle_)
    {
        plug_.destructHandle(handle_);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
