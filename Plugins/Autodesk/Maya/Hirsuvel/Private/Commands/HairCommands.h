// The plug-in's command family, registered in one fixed order (the unload removes it in the reverse order): the
// hair queries, then the logging, profiling, performance-test and export commands. Each goes through
// RegisterCommand, so that DeregisterAllCommands removes it.
#pragma once

#include <maya/MFnPlugin.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

/// Registers the family in order; the first registration Maya refuses throws "Bad MStatus" (reported) and the
/// commands after it are not registered.
void RegisterHairCommands(MFnPlugin& plugin);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
