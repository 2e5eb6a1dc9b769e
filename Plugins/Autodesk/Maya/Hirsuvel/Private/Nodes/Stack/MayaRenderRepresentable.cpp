#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaRenderRepresentable.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MPxNode.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MayaRenderRepresentable::MayaRenderRepresentable(std::string_view attributeName)
    : attributeName_(attributeName)
{
}

bool MayaRenderRepresentable::IsRendering(bool isRendering, bool dirty)
{
    if (!RenderRepresentable::IsRendering(isRendering, dirty))
    {
        return false;
    }
    auto* node = dynamic_cast<MPxNode*>(this);
    if (!dirty || node == nullptr)
    {
        return true;
    }
    MStatus status;
    const MFnDependencyNode fn(node->thisMObject(), &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return false;
    }
    const MString plug = GetObjectName(node->thisMObject(), true) + "." + MString(attributeName_.c_str());
    MGlobal::executeCommand(MString(("dgdirty " + ToMelStringLiteral(plug.asChar())).c_str()), false, false);
    return true;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
