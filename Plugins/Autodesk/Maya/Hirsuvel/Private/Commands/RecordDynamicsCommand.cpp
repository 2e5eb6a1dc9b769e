#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/RecordDynamicsCommand.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/ISimulationRecording.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/RecordAction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/RecordButtons.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Private/HairSimulatorBase.h"

#include <maya/MArgDatabase.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

namespace
{

/// What the action does before the button state is shown; recorded says whether it ran a recording.
RecordButtonState ApplyToSimulation(RecordAction action, ISimulationRecording& node,
                                    const ::Zantiv::Hirsuvel::HairSimulatorBase& simulator, bool& recorded)
{
    switch (action)
    {
    case RecordAction::Clear:
        if (simulator.HasRecordedData())
        {
            node.ClearRecording();
        }
        return RecordButton_NothingRecorded;
    case RecordAction::ClearOrRecord:
        if (simulator.HasRecordedData())
        {
            node.ClearRecording();
        }
        else
        {
            node.RecordSimulation();
            recorded = true;
        }
        return RecordButton_NothingRecorded;
    case RecordAction::Abort:
        if (simulator.IsSimulating())
        {
            node.AbortRecording();
        }
        return simulator.HasRecordedData() ? RecordButton_Recorded : RecordButton_NothingRecorded;
    case RecordAction::Record:
    default:
        return RecordButton_Recording;
    }
}

} // namespace

MSyntax RecordDynamicsCommand::CreateSyntax()
{
    return CreateRecordSyntax({
        {"-c", "-clear", MSyntax::kNoArg, "result.addFlag( \"-c\", \"-clear\" )"},
        {"-a", "-abort", MSyntax::kNoArg, "result.addFlag( \"-a\", \"-abort\" )"},
        {"-cr", "-clearOrRecord", MSyntax::kNoArg, "result.addFlag( \"-cr\", \"-clearOrRecord\" )"},
    });
}

MStatus RecordDynamicsCommand::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus RecordDynamicsCommand::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    unsigned index = 0;
    MString nodeName;
    auto* node = GetNodeFromArgument<ISimulationRecording>(argDb, index, &nodeName);
    if (node == nullptr)
    {
        ZANTIV_LOG_ERROR("Unable to get dynamics node");
        return MS::kFailure;
    }
    const ::Zantiv::Hirsuvel::HairSimulatorBase* simulator = node->GetSimulator();
    if (simulator == nullptr)
    {
        return MS::kFailure;
    }
    bool recorded = false;
    const RecordButtonState state = ApplyToSimulation(FindRecordAction(arguments), *node, *simulator, recorded);
    const MObject object = GetDepNodeByName(nodeName.asChar());
    MGlobal::executeCommand(
        GetRecordButtonCall("HvUpdateRecordDynamicsButtonAction", MFnDependencyNode(object).name(), state), false,
        false);
    if (state == RecordButton_Recording)
    {
        node->RecordSimulation();
        recorded = true;
    }
    // A recording that kept nothing (no strands reached the node, the simulation could not start) is a failure.
    if (recorded && !simulator->HasRecordedData())
    {
        ZANTIV_LOG_ERROR("{}: nothing was recorded", nodeName.asChar());
        return MS::kFailure;
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
