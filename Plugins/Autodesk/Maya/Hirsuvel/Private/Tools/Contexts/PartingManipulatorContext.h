// PartingManipulatorContext: the parting tool (HvPartingManipulationTool). In add mode a press on the distribution
// mesh of the selected hair-from-guides node adds a parting there; dragging turns its plane towards the pointer
// (the plane holds the drag direction and the surface normal) and sets its threshold to the drag's length on the
// tangent plane; the release finishes it as one undoable command. In modify mode only the manipulator's handles
// edit. The Delete key removes the selected parting. Presses that miss select as Maya's selection tool does.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ElementManipulatorContext.h"

#include <maya/MEulerRotation.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class PartingManipulatorNode;
namespace Commands
{
class PartingEditCommand;
}

class PartingManipulatorContext : public ElementManipulatorContext
{
public:
    static constexpr const char* CommandName = "HvPartingManipulationTool";
    static constexpr const char* ToolCommandName = "HvEditHairFromGuidesParting";

    PartingManipulatorContext();

    MStatus doPress(MEvent& event) override;
    MStatus doDrag(MEvent& event) override;
    MStatus doRelease(MEvent& event) override;
    using LegacySupportSelectionContext::doDrag;
    using LegacySupportSelectionContext::doPress;
    using LegacySupportSelectionContext::doRelease;
    void deleteAction() override;

    /// A new parting command of this tool (Maya journals it once finalised); null when none can be made.
    Commands::PartingEditCommand* NewEditCommand();
    PartingManipulatorNode* GetManipulator() const { return manipulator_; }

    /// The rotation (XYZ Euler angles) of the right-handed frame whose rows are the unit drag direction, the unit
    /// normal and their cross product: the plane through both, standing up along the normal.
    static MEulerRotation PlaneRotation(const MVector& direction, const MVector& normal);

protected:
    void ManipulatorMade(MPxManipContainer& manipulator, const MObject& manipObject) override;
    void ManipulatorConnected(MPxManipContainer& manipulator) override;
    void ManipulatorsDropped() override;

private:
    /// The parting's rotation and threshold for the event's point on the tangent plane; false when the ray cannot
    /// reach the plane or the drag is too short to give a direction (the values stay as they were).
    bool DragGeometry(MEvent& event, MVector& rotation, float& threshold) const;
    /// Applies the drag to the command in progress; false when DragGeometry gives nothing.
    bool ApplyDrag(MEvent& event);

    PartingManipulatorNode* manipulator_ = nullptr;
    Commands::PartingEditCommand* command_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
