#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HairCommands.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/AlembicExport.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HairQueryCommands.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/LoadGroom.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/LogCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/PerformanceTest.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/Profiler.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SaveGroom.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SetLogLevel.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

void RegisterHairCommands(MFnPlugin& plugin)
{
    // The stack-dialog commands join after the groom save and load, HvShowEndResult after PerformanceTest, then
    // HvShowHairStackDialog (closing its dialog at unload) and HvEditMeshStripSelection.
    RegisterHairQueryCommands(plugin);
    SaveGroom::Register(plugin);
    LoadGroom::Register(plugin);
    SetLogLevel::Register(plugin);
    LogCommand::Register(plugin);
    AlembicExport::Register(plugin);
    Profiler::Register(plugin);
    PerformanceTest::Register(plugin);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
