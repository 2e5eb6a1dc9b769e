#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackNodeDeletedCallback.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MStatus StackNodeDeletedCallback::Register(const MObject& node)
{
    return ZANTIV_CHECK_MSTATUS_TEXT(
        callback_.RegisterPlugPair(node, InputStackAttributeName, OutputStackAttributeName),
        "callback_.RegisterPlugPair( node, InputStackAttributeName, OutputStackAttributeName )");
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
