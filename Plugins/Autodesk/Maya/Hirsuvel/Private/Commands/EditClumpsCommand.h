// HvEditClumps: the undoable edit of a clump node's clumps (create, delete, reset the selected ones) and of its
// selection level. Undo and redo put back a whole copy of the node's clump operator.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ClumpNode.h"

#include <maya/MArgDatabase.h>
#include <maya/MArgList.h>
#include <maya/MObjectHandle.h>
#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

class EditClumpsCommand : public MPxCommand
{
public:
    static constexpr const char* TypeName = "HvEditClumps";

    static constexpr const char* CreateFlag = "-c";
    static constexpr const char* CreateFlagLong = "-create";
    static constexpr const char* DeleteFlag = "-d";
    static constexpr const char* DeleteFlagLong = "-delete";
    static constexpr const char* ResetFlag = "-r";
    static constexpr const char* ResetFlagLong = "-reset";
    static constexpr const char* SelectClumpHairsFlag = "-sch";
    static constexpr const char* SelectClumpHairsFlagLong = "-selectClumpHairs";
    static constexpr const char* SelectClumpsFlag = "-sc";
    static constexpr const char* SelectClumpsFlagLong = "-selectClumps";
    static constexpr const char* SelectionLevelFlag = "-sl";
    static constexpr const char* SelectionLevelFlagLong = "-selectionLevel";

    /// Positions of the values of the create flag.
    enum class CreateClumpParameter
    {
        Method = 0,
        Count = 1,
        RandomSeed = 2,
    };

    /// The clump node's name, then the flags create (method, count, seed), delete, reset, selectClumpHairs,
    /// selectClumps (both accepted, changing nothing) and selectionLevel. The first refused step is reported and
    /// the syntax built so far returned.
    static MSyntax CreateSyntax();

    /// Sets the level of "-sl", then makes at most one edit: delete, else create, else reset. Fails, changing
    /// nothing, on bad arguments and, logging "Unable to get clumping node", when the argument names no clump node;
    /// a failed "-create" value read comes after the level was set. Otherwise returns the status of the node's edit.
    MStatus doIt(const MArgList& arguments) override;
    /// Put back the operator as it was before (undo) or after (redo) the edit, store it in the node's attributes
    /// and make the next evaluation rebuild what it derived from the clumps. Fail, reporting it, when the node no
    /// longer exists.
    MStatus undoIt() override;
    MStatus redoIt() override;
    bool isUndoable() const override { return true; }

private:
    MStatus Run(const MArgList& arguments);
    /// Runs the edit the flags ask for and returns its status.
    MStatus Edit(const MArgDatabase& argDb, ClumpNode& node);
    MStatus CreateClumps(const MArgDatabase& argDb, ClumpNode& node);
    MStatus Restore(const ClumpNode::Clumper& clumper);

    MObjectHandle node_;
    ClumpNode::Clumper clumperBefore_;
    ClumpNode::Clumper clumperAfter_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
