// HvExportHairForRenderman: the RenderMan renderer's export hook for hair shapes. The renderer opens a shape with a
// number of motion samples, caches its hair at each sample time, asks for the RIB text of one sample or of all,
// and removes or flushes shapes when done. The command also keeps the user's motion-block setting. Registering it
// tells the renderer's Maya plug-in (when installed) that hair shapes are exported through it.
#pragma once

#include <maya/MFnPlugin.h>
#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ExportHairForRendermanCommand : public MPxCommand
{
public:
    static constexpr const char* CommandName = "HvExportHairForRenderman";
    /// The option variable behind "-outputMotionBlock".
    static constexpr const char* MotionBlockOptionVar = "hirsuvelHairRFM_omb";

    static void* Create();
    static MSyntax CreateSyntax();
    /// Fails (with a shown error) for a flag that needs a shape when none is named, "-addStep" without
    /// "-sampleTime", and a failed cache operation; the flags run in a fixed order.
    MStatus doIt(const MArgList& arguments) override;

private:
    MStatus Run(const MArgList& arguments);
};

/// Registers the command and, when the renderer's registration script can be sourced, registers "HairShape" with
/// it; the unregistration runs when the command is removed.
void RegisterExportHairForRendermanCommand(MFnPlugin& plugin);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
