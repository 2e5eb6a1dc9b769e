// SinkManipulatorContext: the sink tool (HvSinkManipulationTool). In add mode a press on the distribution mesh of
// the selected surface-comb node adds a repel sink there (with a mirrored copy when the tool's mirror setting asks
// for one); dragging points it at the pointer's place on the pressed face's tangent plane and makes it a direct
// sink; the release finishes it as one undoable command. In modify mode only the manipulator's handles edit. The
// Delete key removes the selected sink. Presses that miss select as Maya's selection tool does.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ElementManipulatorContext.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class SinkManipulatorNode;
namespace Commands
{
class SinkEditCommand;
}

class SinkManipulatorContext : public ElementManipulatorContext
{
public:
    static constexpr const char* CommandName = "HvSinkManipulationTool";
    static constexpr const char* ToolCommandName = "HvEditSurfaceCombSink";

    SinkManipulatorContext();

    MStatus doPress(MEvent& event) override;
    MStatus doDrag(MEvent& event) override;
    MStatus doRelease(MEvent& event) override;
    using LegacySupportSelectionContext::doDrag;
    using LegacySupportSelectionContext::doPress;
    using LegacySupportSelectionContext::doRelease;
    void deleteAction() override;

    /// A new sink command of this tool (Maya journals it once finalised); null when none can be made.
    Commands::SinkEditCommand* NewEditCommand();
    SinkManipulatorNode* GetManipulator() const { return manipulator_; }
    /// The sink selected on the manipulator; -1 without a manipulator or a selection.
    int GetSelectedSink() const;

    /// The mirror type of the sinks the tool adds: 0 none, 1 X, 2 Y, 3 Z. Fails, keeping the setting, outside them.
    MStatus SetNewSinkMirrorType(int mirrorType);
    int GetNewSinkMirrorType() const { return newSinkMirrorType_; }

protected:
    void ManipulatorMade(MPxManipContainer& manipulator, const MObject& manipObject) override;
    void ManipulatorConnected(MPxManipContainer& manipulator) override;
    void ManipulatorsDropped() override;

private:
    /// Ends the gesture's command: finalised, or dropped when it is null.
    void FinishCommand();

    SinkManipulatorNode* manipulator_ = nullptr;
    Commands::SinkEditCommand* command_ = nullptr;
    int newSinkMirrorType_ = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
