// Registering the plug-in's commands so that the unload can remove all of them: every command registered here is
// recorded, and DeregisterAllCommands removes them, the last registered first.
#pragma once

#include <maya/MFnPlugin.h>
#include <maya/MString.h>

#include <functional>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Called with the plug-in just before its command is deregistered.
using CommandDeregistrationCallback = std::function<void(MFnPlugin&)>;

/// Registers the command and records it with the callback (may be empty). A failure is reported as
/// "plugin.registerCommand( name, creator, createSyntax ): <error>" and thrown as std::logic_error "Bad MStatus";
/// nothing is recorded then.
void RegisterCommand(MFnPlugin& plugin, const MString& name, MCreatorFunction creator,
                     MCreateSyntaxFunction createSyntax, CommandDeregistrationCallback callback = {});
/// Deregisters every recorded command, last first, calling each callback before its command goes. A failure is
/// reported ("plugin.deregisterCommand( pair.first )") and the others are still removed; the list ends empty and
/// the first failed status is returned.
MStatus DeregisterAllCommands(MFnPlugin& plugin);
/// The names recorded, in registration order.
std::vector<MString> GetRegisteredCommandNames();

} // namespace Zantiv::Plugins::Autodesk::Maya
