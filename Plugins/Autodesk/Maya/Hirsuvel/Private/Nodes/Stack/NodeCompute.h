// The frame every node compute of the plug-in runs in: the node's name as the log context of the calling thread,
// a compute profile scope, and the exception boundary between the plug-in and Maya.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ComputeProfileScope.h"

#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>

#include <cstdint>
#include <functional>
#include <string_view>

namespace Zantiv::Profile
{
class ProfileTarget;
}

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Runs work for plug of node (the node's full path, or its name, as the log context; timed by a
/// ComputeProfileScope) and returns its status. An exception that leaves work is logged as an error with the
/// node's name and gives kFailure; the thread's log context stack is back at its depth before the call and the
/// profile scope has ended, whatever happened. Never throws. Callers reject the plugs they do not compute
/// (kUnknownParameter) before calling it.
MStatus RunNodeCompute(const MObject& node, const MPlug& plug, const std::function<MStatus()>& work);
/// The same for work that ends the profile scope itself (ComputeProfileScope::Stop) to record the time it took.
MStatus RunTimedNodeCompute(const MObject& node, const MPlug& plug,
                            const std::function<MStatus(ComputeProfileScope&)>& work);
/// Stores milliseconds (ComputeProfileScope::Stop's answer) as the compute-time counter of the node's profile entry
/// named after the computed attribute; a negative time (the timer did not run) is not stored.
void RecordComputeTime(Profile::ProfileTarget& target, std::string_view attributeName, std::int32_t milliseconds);

} // namespace Zantiv::Plugins::Autodesk::Maya
