// SubSelectionEditCommand: the undoable tool command of the sub-selection tools. It holds a target node's selection
// of one type before and after a pick and applies one or the other; the tool fills it from a pick, a script runs it
// as "<command> <count> <count values, 1 selected> <node>", the form it journals.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/IMayaSubSelectionCallback.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ISubSelectableNode.h"

#include <maya/MArgList.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MObjectHandle.h>
#include <maya/MPxToolCommand.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class SubSelectionEditCommand : public MPxToolCommand
{
public:
    /// guiProcedure, when not null, is the MEL procedure called with the node's name after each change.
    SubSelectionEditCommand(const char* commandName, const char* guiProcedure, int selectionType);

    /// Reads the count, the values and the node's name, keeps the node's current selection as the previous one
    /// and applies the new one. A failed argument read is reported and returned; a node that is not sub-selectable
    /// is reported and fails; nothing is applied then.
    MStatus doIt(const MArgList& arguments) override;
    /// Apply the previous (undo) or the new (redo) selection: the target's selection, the manipulator's refresh
    /// when one is set, a refresh of all views and the GUI procedure. Without a target: reported and raised as
    /// std::logic_error.
    MStatus undoIt() override;
    MStatus redoIt() override;
    bool isUndoable() const override { return true; }
    /// Journals the command, the new selection's size and values, and the target's name.
    MStatus finalize() override;

    void SetTarget(ISubSelectableNode* node) { node_ = node; }
    /// The manipulator told of each change, with its node (the call is made only while that node exists).
    void SetManipulator(const MObject& manipulator, IMayaSubSelectionCallback* callback);
    int GetSelectionType() const { return selectionType_; }
    /// Appends the new and the previous selection, as the tool computed them.
    void AppendSelections(const std::vector<bool>& selection, const std::vector<bool>& previous);

private:
    MStatus ReadArguments(const MArgList& arguments);
    MStatus Apply(const MIntArray& selection);

    MIntArray newSelection_;
    MIntArray previousSelection_;
    ISubSelectableNode* node_ = nullptr;
    IMayaSubSelectionCallback* manipulatorCallback_ = nullptr;
    MObjectHandle manipulator_;
    const char* guiProcedure_ = nullptr;
    int selectionType_ = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
