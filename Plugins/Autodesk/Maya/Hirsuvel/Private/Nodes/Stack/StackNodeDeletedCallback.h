// StackNodeDeletedCallback: a stack node's member that keeps the stack whole when the node is deleted: what fed
// the node's "inputStack" is connected to every plug its "outputStack" fed.
#pragma once

#include "Plugins/Autodesk/Maya/RewirerCallback.h"

#include <maya/MObject.h>
#include <maya/MStatus.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class StackNodeDeletedCallback
{
public:
    /// Arranges the repair for the node (called from its postConstructor); a failure is reported and returned.
    MStatus Register(const MObject& node);

private:
    RewirerCallback callback_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
