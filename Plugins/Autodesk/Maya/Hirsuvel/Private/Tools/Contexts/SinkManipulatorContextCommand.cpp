#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/SinkManipulatorContextCommand.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/SinkManipulatorContext.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MGlobal.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

ElementManipulatorContext* SinkManipulatorContextCommand::MakeContext()
{
    return new SinkManipulatorContext();
}

SinkManipulatorContext* SinkManipulatorContextCommand::GetSinkContext() const
{
    return dynamic_cast<SinkManipulatorContext*>(GetContext());
}

MStatus SinkManipulatorContextCommand::AppendOwnFlags(MSyntax& syntax)
{
    const MStatus status = AddFlag(syntax, "-ss", "-selectedSink", MSyntax::kNoArg);
    return status ? AddFlag(syntax, "-ms", "-mirrorSink", MSyntax::kLong) : status;
}

MStatus SinkManipulatorContextCommand::EditOwnFlags(const MArgParser& arguments)
{
    SinkManipulatorContext* context = GetSinkContext();
    if (context == nullptr || !arguments.isFlagSet("-ms"))
    {
        return MS::kSuccess;
    }
    int mirrorType = 0;
    MStatus status = ZANTIV_CHECK_MSTATUS_TEXT(arguments.getFlagArgument("-ms", 0, mirrorType),
                                               "argData.getFlagArgument( \"-ms\", 0, mirrorType )");
    if (status)
    {
        status = context->SetNewSinkMirrorType(mirrorType);
    }
    if (!status)
    {
        MGlobal::displayError(MString("-mirrorSink: ") + status.errorString());
    }
    return status;
}

bool SinkManipulatorContextCommand::QueryOwnFlags(const MArgParser& arguments)
{
    SinkManipulatorContext* context = GetSinkContext();
    if (context == nullptr)
    {
        return false;
    }
    if (arguments.isFlagSet("-ss"))
    {
        setResult(context->GetSelectedSink());
        return true;
    }
    if (arguments.isFlagSet("-ms"))
    {
        setResult(context->GetNewSinkMirrorType());
        return true;
    }
    return false;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
