// The isolate-hair tool command: whole before and after states of a node's isolation attributes.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/IsolateHairCommand.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MArgDatabase.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
MStatus SetIds(MPlug& plug, const MIntArray& ids)
{
    if (plug.isNull())
    {
        return MS::kSuccess;
    }
    if (ids.length() == 0)
    {
        return ZANTIV_CHECK_MSTATUS(plug.setMObject(MObject::kNullObj));
    }
    MFnIntArrayData data;
    MStatus status;
    const MObject object = data.create(ids, &status);
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(status);
    return ZANTIV_CHECK_MSTATUS(plug.setMObject(object));
}

MIntArray GetIds(const MPlug& plug)
{
    MIntArray ids;
    MObject object;
    if (!plug.isNull() && plug.getValue(object) && !object.isNull())
    {
        MFnIntArrayData data(object);
        data.copyTo(ids);
    }
    return ids;
}

float GetRate(const MPlug& plug)
{
    return plug.isNull() ? -1.0f : plug.asFloat();
}

MStatus NotAnInteger(const MString& text)
{
    return MStatus(MS::kInvalidParameter, "HvIsolateHair: '" + std::string(text.asChar()) + "' is no integer");
}
} // namespace

IsolateHairCommand::IsolateHairCommand()
{
    setCommandString(CommandName);
}

IsolateHairCommand::~IsolateHairCommand() = default;

void* IsolateHairCommand::Create()
{
    return new IsolateHairCommand();
}

MSyntax IsolateHairCommand::NewSyntax()
{
    MSyntax syntax;
    ZANTIV_CHECK_MSTATUS(syntax.addFlag(IsolatedVisibilityRateFlag, IsolatedVisibilityRateFlagLong, MSyntax::kDouble));
    ZANTIV_CHECK_MSTATUS(syntax.addFlag(CulledVisibilityRateFlag, CulledVisibilityRateFlagLong, MSyntax::kDouble));
    // The count, the ids and the node name come as plain arguments; their number depends on the count.
    syntax.setObjectType(MSyntax::kStringObjects, 0);
    syntax.enableQuery(true);
    syntax.enableEdit(false);
    return syntax;
}

MStatus IsolateHairCommand::ReadArguments(const MArgList& args, MString& nodeName)
{
    MStatus status;
    const MArgDatabase argData(NewSyntax(), args, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    double rate = 0.0;
    if (argData.isFlagSet(IsolatedVisibilityRateFlag))
    {
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(argData.getFlagArgument(IsolatedVisibilityRateFlag, 0, rate));
        ivr_ = float(rate);
    }
    if (argData.isFlagSet(CulledVisibilityRateFlag))
    {
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(argData.getFlagArgument(CulledVisibilityRateFlag, 0, rate));
        cvr_ = float(rate);
    }
    MStringArray values;
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(argData.getObjects(values));
    selection_.clear();
    if (values.length() == 0 || !values[0].isInt())
    {
        return ZANTIV_CHECK_MSTATUS_TEXT(NotAnInteger(values.length() ? values[0] : MString()),
                                         "argData.getCommandArgument( 0, len )");
    }
    const int count = values[0].asInt();
    if (count < 0 || values.length() != unsigned(count) + 2)
    {
        return ZANTIV_CHECK_MSTATUS_TEXT(
            MStatus(MS::kInvalidParameter, "HvIsolateHair: give the count, that many ids and the node"),
            "argData.getCommandArgument( len + 1, nodeName )");
    }
    for (int i = 0; i < count; ++i)
    {
        const MString& id = values[unsigned(i) + 1];
        if (!id.isInt())
        {
            return ZANTIV_CHECK_MSTATUS_TEXT(NotAnInteger(id), "argData.getCommandArgument( i + 1, selection_[i] )");
        }
        selection_.append(id.asInt());
    }
    nodeName = values[unsigned(count) + 1];
    return MS::kSuccess;
}

MStatus IsolateHairCommand::doIt(const MArgList& args)
{
    MString nodeName;
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(ReadArguments(args, nodeName));
    MSelectionList selList;
    MObject node;
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(selList.add(nodeName));
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(selList.getDependNode(0, node));
    SetNode(node);
    return redoIt();
}

void IsolateHairCommand::SetNode(const MObject& node)
{
    const MFnDependencyNode fnNode(node);
    isolatedStrandIdsPlug_ = fnNode.findPlug("isolatedStrandIds", true);
    isolatedVisibilityRatePlug_ = fnNode.findPlug("isolatedVisibilityRate", true);
    culledVisibilityRatePlug_ = fnNode.findPlug("culledVisibilityRate", true);
    prevIvr_ = GetRate(isolatedVisibilityRatePlug_);
    prevCvr_ = GetRate(culledVisibilityRatePlug_);
    prevSelection_ = GetIds(isolatedStrandIdsPlug_);
}

MStatus IsolateHairCommand::redoIt()
{
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(SetIds(isolatedStrandIdsPlug_, selection_));
    if (ivr_ >= 0.0f && !isolatedVisibilityRatePlug_.isNull())
    {
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(isolatedVisibilityRatePlug_.setFloat(ivr_));
    }
    if (cvr_ >= 0.0f && !culledVisibilityRatePlug_.isNull())
    {
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(culledVisibilityRatePlug_.setFloat(cvr_));
    }
    return MS::kSuccess;
}

MStatus IsolateHairCommand::undoIt()
{
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(SetIds(isolatedStrandIdsPlug_, prevSelection_));
    // Only rates read from the node are put back; a plug the node lacks left its rate at -1.
    if (prevIvr_ >= 0.0f && !isolatedVisibilityRatePlug_.isNull())
    {
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(isolatedVisibilityRatePlug_.setFloat(prevIvr_));
    }
    if (prevCvr_ >= 0.0f && !culledVisibilityRatePlug_.isNull())
    {
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(culledVisibilityRatePlug_.setFloat(prevCvr_));
    }
    return MS::kSuccess;
}

MStatus IsolateHairCommand::finalize()
{
    MArgList command;
    command.addArg(commandString());
    if (ivr_ >= 0.0f)
    {
        command.addArg(MString(IsolatedVisibilityRateFlag));
        command.addArg(double(ivr_));
    }
    if (cvr_ >= 0.0f)
    {
        command.addArg(MString(CulledVisibilityRateFlag));
        command.addArg(double(cvr_));
    }
    command.addArg(int(selection_.length()));
    for (unsigned i = 0; i < selection_.length(); ++i)
    {
        command.addArg(selection_[i]);
    }
    command.addArg(MFnDependencyNode(isolatedStrandIdsPlug_.node()).name());
    return doFinalize(command);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
