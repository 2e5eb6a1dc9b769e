// RotateStrandManipulatorContext: the tool that turns the selected guides of an edit-guides shape towards a
// dragged direction. A press on the distribution surface sets the pivot; every drag turns the guides towards the
// point under the cursor at the pivot's depth; the whole gesture is one HvEditGuides tool command, whose undo
// gives back the guides as they were at the press.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/MayaView3d.h"
#include "Plugins/Autodesk/Maya/LegacySupportSelectionContext.h"
#include "Plugins/Autodesk/Maya/SceneClosingCallback.h"

#include <maya/M3dView.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class EditGuidesShape;
class RotateStrandManipulatorNode;
namespace Commands
{
class EditGuidesCommand;
}

class RotateStrandManipulatorContext : public LegacySupportSelectionContext
{
public:
    static constexpr const char* CommandName = "HvRotateStrandManipulationTool";
    static constexpr const char* ToolCommandName = "HvRotateStrandManipulatorContext";

    RotateStrandManipulatorContext();

    void toolOnSetup(MEvent& event) override;
    void toolOffCleanup() override;
    /// Sets the pivot where the press meets the surface and opens the gesture's edit; a press off the surface
    /// opens nothing, and the drags that follow turn nothing. Fails without a shape or a distribution mesh.
    MStatus doPress(MEvent& event) override;
    /// One rotation step of the gesture (committed into the gesture's command).
    MStatus doDrag(MEvent& event) override;
    /// Journals the gesture's command.
    MStatus doRelease(MEvent& event) override;

    const MPoint& GetPivot() const { return pivot_; }
    const MPoint& GetDragPoint() const { return dragPoint_; }
    RotateStrandManipulatorNode* GetManipulator() const { return manipulator_; }

private:
    void MakeManipulator();
    bool FindShape();
    /// Ends a gesture under way without a record and lets go of the manipulator and the shape (the scene part of
    /// toolOffCleanup; the scene's end runs it too).
    void DropSceneObjects();

    MPoint pivot_;
    MPoint dragPoint_;
    MObject editGuidesShapeObject_;
    EditGuidesShape* shape_ = nullptr;
    RotateStrandManipulatorNode* manipulator_ = nullptr;
    M3dView view_;
    MayaView3d view3d_;
    Commands::EditGuidesCommand* editGuidesToolCommand_ = nullptr;
    bool gestureOpen_ = false;
    SceneClosingCallback sceneClosing_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
