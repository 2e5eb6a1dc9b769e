// The plug-in's load and unload: what initializePlugin and uninitializePlugin do, in order. Neither lets an
// exception out: a load that fails removes everything it registered and returns a failed status; an unload goes
// on past a failed step, reports it and returns the first failure.
#pragma once

#include <maya/MObject.h>
#include <maya/MStatus.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Crash dumps, identity and load path, logging, profiler hooks, settings, viewport mode, then the catalogue's
/// registrations group by group, the RenderMan hook and the "initialized" line.
MStatus InitializePlugin(MObject object);
/// Removes, in the catalogue's unload order, what the load registered; queues the render-callback removal and the
/// deletion of the brush tool's context; removes the RenderMan hook; logs the "uninitialized" line.
MStatus UninitializePlugin(MObject object);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
