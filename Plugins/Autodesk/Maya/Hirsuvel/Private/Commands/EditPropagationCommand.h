// HvEditPropagation: resets the per-side curve data of the selected side of a propagation node, undoably. The command
// keeps whole copies of the node's propagation operator from before and after the edit, and undo or redo puts one
// of them back into the node, which stores its side records again.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/PropagationNode.h"

#include <maya/MArgList.h>
#include <maya/MObjectHandle.h>
#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

class EditPropagationCommand : public MPxCommand
{
public:
    static constexpr const char* TypeName = "HvEditPropagation";

    /// The node name, then "-c"/"-create" (three longs), "-d"/"-delete" and "-r"/"-reset"; a refused step is
    /// reported, the remaining flags left out and the syntax built so far returned.
    static MSyntax CreateSyntax();
    /// With "-reset" and neither "-create" nor "-delete", resets the selected side; the other flags change nothing.
    /// Fails, logging "Unable to get paopagating node", when the argument names no propagation node; a failed reset
    /// is returned after the node's operator is put back as it was.
    MStatus doIt(const MArgList& arguments) override;
    /// Puts the operator from before the edit back. Fails with a shown error when the node no longer exists.
    MStatus undoIt() override;
    /// Puts the operator from after the edit back. Fails as undoIt.
    MStatus redoIt() override;
    bool isUndoable() const override { return true; }

private:
    MStatus Run(const MArgList& arguments);
    MStatus Restore(const PropagationNode::Propagator& propagator);

    MObjectHandle node_;
    PropagationNode::Propagator propagatorBefore_;
    PropagationNode::Propagator propagatorAfter_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
