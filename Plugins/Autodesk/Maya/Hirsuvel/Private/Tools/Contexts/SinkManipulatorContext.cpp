#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/SinkManipulatorContext.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SinkEditCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/SurfaceCombNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SinkManipulatorNode.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{
/// A release shorter than this gives the sink a direction of this length along its drag (or a tangent).
constexpr double ShortestSinkDirection = 0.01;
constexpr double ClickSinkLength = 5.0;
constexpr int DirectSink = 2;
} // namespace

SinkManipulatorContext::SinkManipulatorContext()
    : ElementManipulatorContext(
          {"SurfaceCombNode", "Selected object needs to be a SurfaceCombNode!", SinkManipulatorNode::TypeName},
          "Sinks Editting Tool", "HvSinkManipulatorContext")
{
}

MStatus SinkManipulatorContext::SetNewSinkMirrorType(int mirrorType)
{
    if (mirrorType < 0 || mirrorType > 3)
    {
        return MStatus(MS::kInvalidParameter, "the mirror type is 0 (none), 1 (X), 2 (Y) or 3 (Z)");
    }
    newSinkMirrorType_ = mirrorType;
    return MS::kSuccess;
}

void SinkManipulatorContext::ManipulatorMade(MPxManipContainer& manipulator, const MObject& manipObject)
{
    if (auto* sink = dynamic_cast<SinkManipulatorNode*>(&manipulator))
    {
        sink->SetSelfHandle(manipObject);
        sink->SetContext(this);
    }
}

void SinkManipulatorContext::ManipulatorConnected(MPxManipContainer& manipulator)
{
    manipulator_ = dynamic_cast<SinkManipulatorNode*>(&manipulator);
    if (manipulator_ != nullptr)
    {
        manipulator_->UpdateSinks();
    }
}

void SinkManipulatorContext::ManipulatorsDropped()
{
    manipulator_ = nullptr;
    // A gesture cut short keeps no command: none was journaled, and it holds the node and the manipulator.
    delete command_;
    command_ = nullptr;
}

Commands::SinkEditCommand* SinkManipulatorContext::NewEditCommand()
{
    return dynamic_cast<Commands::SinkEditCommand*>(newToolCommand());
}

int SinkManipulatorContext::GetSelectedSink() const
{
    return manipulator_ != nullptr ? manipulator_->GetSelectedSink() : -1;
}

MStatus SinkManipulatorContext::doPress(MEvent& event)
{
    command_ = nullptr;
    SurfaceCombNode* node = manipulator_ != nullptr ? manipulator_->GetNode() : nullptr;
    if (node == nullptr)
    {
        return MPxSelectionContext::doPress(event);
    }
    if (GetMode() == ModifyMode)
    {
        return MS::kSuccess;
    }
    manipulator_->SetSelectedSink(-1);
    manipulator_->EnsureIntersector();
    SurfacePick pick;
    if (!PickSurface(event, node->GetInputMesh(), node->GetInputMatrix(), pick))
    {
        return MPxSelectionContext::doPress(event);
    }
    command_ = NewEditCommand();
    if (command_ == nullptr)
    {
        manipulator_->ReleaseIntersector();
        return MS::kFailure;
    }
    command_->SetManipulator(manipulator_);
    command_->SetNode(node->thisMObject());
    command_->SetAdd();
    Commands::SinkValues values;
    values.position = pressPoint_;
    values.faceIndex = pick.triangle;
    values.coordinates = MPoint(pick.coordinates.x, pick.coordinates.y, pick.coordinates.z);
    // Until the pointer moves, the sink points along the surface at the length of a click.
    values.direction = AnyTangent(faceNormal_.normal()) * ClickSinkLength;
    values.type = 0;
    values.mirrorType = newSinkMirrorType_;
    command_->SetValues(values);
    command_->redoIt();
    return MS::kSuccess;
}

MStatus SinkManipulatorContext::doDrag(MEvent& event)
{
    SurfaceCombNode* node = manipulator_ != nullptr ? manipulator_->GetNode() : nullptr;
    if (command_ == nullptr || node == nullptr)
    {
        return MPxSelectionContext::doDrag(event);
    }
    MVector direction;
    if (DragOnTangentPlane(event, node->GetInputMatrix(), direction))
    {
        Commands::SinkValues values = command_->GetValues();
        values.direction = direction;
        values.type = DirectSink;
        command_->SetValues(values);
        command_->redoIt();
    }
    return MS::kSuccess;
}

MStatus SinkManipulatorContext::doRelease(MEvent& event)
{
    SurfaceCombNode* node = manipulator_ != nullptr ? manipulator_->GetNode() : nullptr;
    if (command_ != nullptr && node != nullptr)
    {
        MVector direction;
        if (DragOnTangentPlane(event, node->GetInputMatrix(), direction))
        {
            Commands::SinkValues values = command_->GetValues();
            if (direction.length() < ShortestSinkDirection)
            {
                // Too short to point anywhere: the drag's way, or the press's tangent, at the length of a click.
                const MVector way = direction.length() > 0.0 ? direction : values.direction;
                direction = (way.length() > 0.0 ? way.normal() : AnyTangent(faceNormal_.normal())) * ClickSinkLength;
            }
            values.direction = direction;
            command_->SetValues(values);
            command_->redoIt();
        }
        FinishCommand();
        return MS::kSuccess;
    }
    if (manipulator_ != nullptr)
    {
        manipulator_->ReleaseIntersector();
        if (manipulator_->GetSelectedSink() != -1)
        {
            return MS::kSuccess;
        }
    }
    return MPxSelectionContext::doRelease(event);
}

void SinkManipulatorContext::FinishCommand()
{
    command_->finalize();
    command_ = nullptr;
    if (manipulator_ != nullptr)
    {
        manipulator_->ReleaseIntersector();
    }
}

void SinkManipulatorContext::deleteAction()
{
    SurfaceCombNode* node = manipulator_ != nullptr ? manipulator_->GetNode() : nullptr;
    if (node == nullptr || manipulator_->GetSelectedSink() == -1)
    {
        return;
    }
    Commands::SinkEditCommand* command = NewEditCommand();
    if (command == nullptr)
    {
        return;
    }
    command->SetManipulator(manipulator_);
    command->SetNode(node->thisMObject());
    command->SetDelete(manipulator_->GetSelectedSink());
    manipulator_->SetSelectedSink(-1);
    command->redoIt();
    command->finalize();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
