#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HairCommands.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/AlembicExport.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditGuidesChannelInfo.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditMeshStripSelection.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HairQueryCommands.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/LoadGroom.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/LogCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/PerformanceTest.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/Profiler.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SaveGroom.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SetLogLevel.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/StackDialogCommands.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/HairStackDialogControl.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

void RegisterHairCommands(MFnPlugin& plugin)
{
    RegisterHairQueryCommands(plugin);
    SaveGroom::Register(plugin);
    LoadGroom::Register(plugin);
    UpdateHairStackDialog::Register(plugin);
    GetHairStackDialogNodes::Register(plugin);
    EditGuidesChannelInfo::Register(plugin);
    SetLogLevel::Register(plugin);
    LogCommand::Register(plugin);
    AlembicExport::Register(plugin);
    Profiler::Register(plugin);
    PerformanceTest::Register(plugin);
    ShowEndResult::Register(plugin);
    ShowHairStackDialog::Register(plugin, &CloseHairStackDialog);
    EditMeshStripSelection::Register(plugin);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
