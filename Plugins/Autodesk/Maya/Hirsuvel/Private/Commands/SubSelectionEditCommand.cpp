#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SubSelectionEditCommand.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include <maya/M3dView.h>
#include <maya/MGlobal.h>
#include <maya/MPxNode.h>
#include <maya/MSelectionList.h>

#include <stdexcept>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
void AppendBits(MIntArray& array, const std::vector<bool>& bits)
{
    for (const bool bit : bits)
    {
        array.append(bit ? 1 : 0);
    }
}
} // namespace

SubSelectionEditCommand::SubSelectionEditCommand(const char* commandName, const char* guiProcedure, int selectionType)
    : guiProcedure_(guiProcedure)
    , selectionType_(selectionType)
{
    setCommandString(commandName);
}

void SubSelectionEditCommand::SetManipulator(const MObject& manipulator, IMayaSubSelectionCallback* callback)
{
    manipulator_ = MObjectHandle(manipulator);
    manipulatorCallback_ = callback;
}

void SubSelectionEditCommand::AppendSelections(const std::vector<bool>& selection, const std::vector<bool>& previous)
{
    AppendBits(newSelection_, selection);
    AppendBits(previousSelection_, previous);
}

MStatus SubSelectionEditCommand::doIt(const MArgList& arguments)
{
    return Commands::RunCommandBody(
        [&]
        {
            const MStatus status = ReadArguments(arguments);
            return status ? redoIt() : status;
        });
}

MStatus SubSelectionEditCommand::ReadArguments(const MArgList& arguments)
{
    MStatus status;
    const int count = arguments.asInt(0, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    newSelection_.clear();
    for (int i = 1; i <= count; ++i)
    {
        const int value = arguments.asInt(static_cast<unsigned>(i), &status);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
        {
            return status;
        }
        newSelection_.append(value);
    }
    const MString name = arguments.asString(static_cast<unsigned>(count < 0 ? 1 : count + 1), &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MSelectionList list;
    MObject node;
    status = list.add(name);
    if (status)
    {
        status = list.getDependNode(0, node);
    }
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    node_ = GetSubSelectableNode(node);
    if (!ZANTIV_CHECK_MSG(node_ != nullptr, std::string(name.asChar()) + " has no parts to select"))
    {
        return MS::kFailure;
    }
    previousSelection_.clear();
    AppendBits(previousSelection_, node_->GetSubSelection(selectionType_));
    return MS::kSuccess;
}

MStatus SubSelectionEditCommand::undoIt()
{
    return Apply(previousSelection_);
}

MStatus SubSelectionEditCommand::redoIt()
{
    return Apply(newSelection_);
}

MStatus SubSelectionEditCommand::Apply(const MIntArray& selection)
{
    std::vector<bool> bits(selection.length());
    for (unsigned i = 0; i < selection.length(); ++i)
    {
        bits[i] = selection[i] == 1;
    }
    ZANTIV_REQUIRE(node_ != nullptr, std::logic_error);
    node_->SetSubSelection(selectionType_, bits);
    if (manipulator_.isValid() && manipulatorCallback_ != nullptr)
    {
        manipulatorCallback_->OnSubSelectionChanged(selectionType_);
    }
    M3dView::active3dView().refresh(true, true);
    if (guiProcedure_ != nullptr)
    {
        const std::string name = ToMelStringLiteral(node_->GetNode()->name().asChar());
        MGlobal::executeCommand(MString(guiProcedure_) + " " + name.c_str(), false, false);
    }
    return MS::kSuccess;
}

MStatus SubSelectionEditCommand::finalize()
{
    MArgList command;
    command.addArg(commandString());
    command.addArg(static_cast<int>(newSelection_.length()));
    for (unsigned i = 0; i < newSelection_.length(); ++i)
    {
        command.addArg(newSelection_[i]);
    }
    if (node_ != nullptr)
    {
        command.addArg(node_->GetNode()->name());
    }
    return doFinalize(command);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
