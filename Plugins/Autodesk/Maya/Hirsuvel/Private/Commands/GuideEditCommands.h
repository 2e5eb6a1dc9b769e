// The guide edit commands: one-step edits of an edit-guides shape's guides from MEL (adopt the stack top's hair,
// assign or select a strand group, plant a guide, push guides out of the surface, follow changed input guides,
// rotate strands, fill a strand channel, hide or freeze guides). Each attaches itself to the shape's guides editor
// and calls one editor operation; the editor's commit records the edit, so each is undone and redone as an
// EditGuidesCommand.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditGuidesCommand.h"

#include <maya/MSelectionList.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

/// HvAdoptFromStackTop node: the guides take the hair of the shape at the top of the node's stack.
class AdoptFromStackTopCommand : public EditGuidesCommand
{
public:
    static constexpr const char* TypeName = "HvAdoptFromStackTop";
    static MSyntax CreateSyntax();
    MStatus doIt(const MArgList& args) override;
};

/// HvAssignStrandGroup node group: the selected guides join the group (-1: the smallest group no guide uses).
class AssignStrandGroupCommand : public EditGuidesCommand
{
public:
    static constexpr const char* TypeName = "HvAssignStrandGroup";
    static MSyntax CreateSyntax();
    MStatus doIt(const MArgList& args) override;
};

/// HvPlantGuideDirectly node face u v w: plants a guide shaped as its nearest neighbour at the surface point.
class PlantGuideCommand : public EditGuidesCommand
{
public:
    static constexpr const char* TypeName = "HvPlantGuideDirectly";
    static MSyntax CreateSyntax();
    MStatus doIt(const MArgList& args) override;
};

/// HvPushAwayFromMesh node distance: the selected guides leave the distribution mesh by the distance.
class PushAwayFromMeshCommand : public EditGuidesCommand
{
public:
    static constexpr const char* TypeName = "HvPushAwayFromMesh";
    static MSyntax CreateSyntax();
    MStatus doIt(const MArgList& args) override;
};

/// HvRetargetChanges node: the recorded shape changes are recomputed for the current input guides.
class RetargetChangesCommand : public EditGuidesCommand
{
public:
    static constexpr const char* TypeName = "HvRetargetChanges";
    static MSyntax CreateSyntax();
    MStatus doIt(const MArgList& args) override;
};

/// HvEditRootsRotateStrand [-ra angle] [-r] [shape]: the selected strands turn about their stems by the angle.
class RotateStrandCommand : public EditGuidesCommand
{
public:
    static constexpr const char* TypeName = "HvEditRootsRotateStrand";
    RotateStrandCommand();
    static MSyntax CreateSyntax();
    MStatus doIt(const MArgList& args) override;
};

/// HvFillStrandChannel [-ci index] [-cv value] [shape]: the value goes into the channel of the selected guides
/// (index 0 to 998 per strand, 1000 to 1998 per vertex).
class FillStrandChannelCommand : public EditGuidesCommand
{
public:
    static constexpr const char* TypeName = "HvFillStrandChannel";
    FillStrandChannelCommand();
    static MSyntax CreateSyntax();
    MStatus doIt(const MArgList& args) override;
};

/// HvSelectStrandGroup node group: selects the guides of the group (-1 the previous, -2 the next group); undo and
/// redo also put Maya's active selection back as it was.
class SelectStrandGroupCommand : public EditGuidesCommand
{
public:
    static constexpr const char* TypeName = "HvSelectStrandGroup";
    static MSyntax CreateSyntax();
    MStatus doIt(const MArgList& args) override;
    MStatus undoIt() override;
    MStatus redoIt() override;

private:
    MSelectionList selectionBefore_;
    MSelectionList selectionAfter_;
    bool notYetDone_ = true;
};

/// HvSetSelectedGuidesVisibility -h | -uh | -f | -uf [shape]: hides, unhides, freezes or unfreezes guides.
class SetSelectedGuidesVisibility : public EditGuidesCommand
{
public:
    static constexpr const char* TypeName = "HvSetSelectedGuidesVisibility";
    SetSelectedGuidesVisibility();
    static MSyntax CreateSyntax();
    MStatus doIt(const MArgList& args) override;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
