// SubSelectionManipulatorContext: the tool that picks parts of one node (clump hairs, clumps, mesh strips) with a
// click or a marquee. It binds one manipulator of its type to the target it finds in the active selection, shows
// the target at the tool's selection level while the tool is active, and turns every finished pick, combined with
// the old selection by the modifier keys, into an undoable tool command.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/HvSelectionContext.h"
#include "Plugins/Autodesk/Maya/ScopedCallback.h"

#include <maya/MObjectHandle.h>
#include <maya/MString.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class SubSelectionManipulatorNode;

class SubSelectionManipulatorContext : public HvSelectionContext
{
public:
    /// The modifier keys of a pick.
    struct Modifiers
    {
        bool any = false;
        bool shift = false;
        bool control = false;
    };

    SubSelectionManipulatorContext(const MString& targetNodeType, const MString& manipulatorNodeType,
                                   int selectionLevel);
    ~SubSelectionManipulatorContext() override;

    /// The new selection of a pick: the region's bits combined with the old selection when a modifier is held and
    /// the old selection has one entry per part (Control removes the region, Control+Shift adds it, Shift toggles
    /// it, another modifier replaces); otherwise the region.
    static std::vector<bool> CombineSelection(const std::vector<bool>& region, const std::vector<bool>& old,
                                              const Modifiers& modifiers);

    /// Takes a target from the active selection, follows later changes of it, and shows the target at the tool's
    /// level (the target's own level is kept, to be given back when the tool is left).
    void toolOnSetup(MEvent& event) override;
    /// Gives the saved level back to the node it was taken from, stops following the selection and drops the
    /// manipulator and the target.
    void toolOffCleanup() override;
    MStatus deleteManipulators() override;

    /// Accepts a node of the target type and binds a new manipulator to it; the current target keeps its
    /// manipulator. A manipulator that cannot be made is logged ("Failed to create manipulator <type>"), the target
    /// dropped and the failure returned.
    MStatus SetTargetNode(const MObject& node) override;
    /// Whether a manipulator is bound to a target.
    bool HasTargetNode() const override;
    void GetTargetNodeTypes(MStringArray& types) const override;
    void GetRequiredAttributes(MStringArray& attributes) const override;
    /// Picks the parts in the region (a click only the frontmost under it) and issues the tool command.
    MStatus FinalizeSelection(MEvent& event) override;

    SubSelectionManipulatorNode* GetManipulator() const { return manipulator_; }

protected:
    /// Also forgets the node whose level it keeps (the node goes with the scene).
    void DropSceneObjects() override;

private:
    MString targetNodeType_;
    MString manipulatorNodeType_;
    ScopedCallback<void()> activeListCallback_;
    SubSelectionManipulatorNode* manipulator_ = nullptr;
    int selectionLevel_ = 0;
    int savedSelectionLevel_ = 0;
    /// The node whose level was saved.
    MObjectHandle savedLevelNode_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
