#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/RecordAnimationCommand.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/IAnimationRecording.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/RecordAction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/RecordButtons.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MAnimControl.h>
#include <maya/MArgDatabase.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

namespace
{

RecordButtonState ApplyToCache(RecordAction action, IAnimationRecording& node)
{
    switch (action)
    {
    case RecordAction::Clear:
        if (node.HasRecordedData())
        {
            node.ClearCache();
        }
        return RecordButton_NothingRecorded;
    case RecordAction::ClearOrRecord:
        if (node.HasRecordedData())
        {
            node.ClearCache();
            return RecordButton_NothingRecorded;
        }
        return RecordButton_Recording;
    case RecordAction::Abort:
        if (node.IsRecording())
        {
            node.StopRecording();
        }
        return node.HasRecordedData() ? RecordButton_Recorded : RecordButton_NothingRecorded;
    case RecordAction::Record:
    default:
        return RecordButton_Recording;
    }
}

MTime TimeFlag(const MArgDatabase& argDb, const char* flag, const MTime& otherwise)
{
    MTime time = otherwise;
    if (argDb.isFlagSet(flag))
    {
        argDb.getFlagArgument(flag, 0, time);
    }
    return time;
}

} // namespace

MSyntax RecordAnimationCommand::CreateSyntax()
{
    return CreateRecordSyntax({
        {"-c", "-clear", MSyntax::kNoArg, "result.addFlag( \"-c\", \"-clear\" )"},
        {"-a", "-abort", MSyntax::kNoArg, "result.addFlag( \"-a\", \"-abort\" )"},
        {"-st", "-startTime", MSyntax::kTime, "result.addFlag( \"-st\", \"-startTime\", MSyntax::kTime )"},
        {"-et", "-endTime", MSyntax::kTime, "result.addFlag( \"-et\", \"-endTime\", MSyntax::kTime )"},
        {"-cr", "-clearOrRecord", MSyntax::kNoArg, "result.addFlag( \"-cr\", \"-clearOrRecord\" )"},
    });
}

MStatus RecordAnimationCommand::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus RecordAnimationCommand::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    unsigned index = 0;
    auto* node = GetNodeFromArgument<IAnimationRecording>(argDb, index);
    if (node == nullptr)
    {
        ZANTIV_LOG_ERROR("Unable to get animation cache node");
        return MS::kFailure;
    }
    const RecordButtonState state = ApplyToCache(FindRecordAction(arguments), *node);
    node->UpdateRecordButtons(state);
    if (state != RecordButton_Recording)
    {
        return MS::kSuccess;
    }
    const MTime start = TimeFlag(argDb, "-startTime", MAnimControl::animationStartTime());
    const MTime end = TimeFlag(argDb, "-endTime", MAnimControl::animationEndTime());
    return node->Record(start, end);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
