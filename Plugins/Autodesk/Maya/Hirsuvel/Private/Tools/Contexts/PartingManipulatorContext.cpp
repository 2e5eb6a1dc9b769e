#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/PartingManipulatorContext.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/PartingEditCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/PartingManipulatorNode.h"

#include <maya/MTransformationMatrix.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{
/// Drags shorter than this give no direction; the parting keeps its values.
constexpr double ShortestDrag = 1e-9;
} // namespace

PartingManipulatorContext::PartingManipulatorContext()
    : ElementManipulatorContext(
          {"HairFromGuidesNode", "Please select a HairFromGuidesNode!", PartingManipulatorNode::TypeName},
          "Partings Editting Tool", "HvPartingManipulatorContext")
{
}

MEulerRotation PartingManipulatorContext::PlaneRotation(const MVector& direction, const MVector& normal)
{
    const MVector side = direction ^ normal;
    const double rows[4][4] = {{direction.x, direction.y, direction.z, 0.0},
                               {normal.x, normal.y, normal.z, 0.0},
                               {side.x, side.y, side.z, 0.0},
                               {0.0, 0.0, 0.0, 1.0}};
    return MTransformationMatrix(MMatrix(rows)).eulerRotation();
}

void PartingManipulatorContext::ManipulatorMade(MPxManipContainer& manipulator, const MObject& manipObject)
{
    if (auto* parting = dynamic_cast<PartingManipulatorNode*>(&manipulator))
    {
        parting->SetSelfHandle(manipObject);
        parting->SetContext(this);
    }
}

void PartingManipulatorContext::ManipulatorConnected(MPxManipContainer& manipulator)
{
    manipulator_ = dynamic_cast<PartingManipulatorNode*>(&manipulator);
    if (manipulator_ != nullptr)
    {
        manipulator_->UpdatePartings();
    }
}

void PartingManipulatorContext::ManipulatorsDropped()
{
    manipulator_ = nullptr;
    // A gesture cut short keeps no command: none was journaled, and it holds the node and the manipulator.
    delete command_;
    command_ = nullptr;
}

Commands::PartingEditCommand* PartingManipulatorContext::NewEditCommand()
{
    return dynamic_cast<Commands::PartingEditCommand*>(newToolCommand());
}

MStatus PartingManipulatorContext::doPress(MEvent& event)
{
    command_ = nullptr;
    HairFromGuidesNode* node = manipulator_ != nullptr ? manipulator_->GetNode() : nullptr;
    if (node == nullptr)
    {
        return MPxSelectionContext::doPress(event);
    }
    if (GetMode() == ModifyMode)
    {
        return MS::kSuccess;
    }
    manipulator_->SetSelectedParting(-1);
    SurfacePick pick;
    if (!PickSurface(event, node->GetInputMesh(), node->GetInputMatrix(), pick))
    {
        return MPxSelectionContext::doPress(event);
    }
    command_ = NewEditCommand();
    if (command_ == nullptr)
    {
        return MS::kFailure;
    }
    command_->SetManipulator(manipulator_);
    command_->SetNode(node->thisMObject());
    command_->SetAdd();
    Commands::PartingValues values;
    values.faceIndex = pick.triangle;
    values.coordinates = pick.coordinates;
    // Until the pointer moves, the plane stands up along the normal with no width.
    values.rotation = PlaneRotation(AnyTangent(faceNormal_.normal()), faceNormal_.normal()).asVector();
    values.threshold = 0.0f;
    command_->SetValues(values);
    command_->redoIt();
    return MS::kSuccess;
}

bool PartingManipulatorContext::DragGeometry(MEvent& event, MVector& rotation, float& threshold) const
{
    HairFromGuidesNode* node = manipulator_ != nullptr ? manipulator_->GetNode() : nullptr;
    MVector drag;
    if (node == nullptr || !DragOnTangentPlane(event, node->GetInputMatrix(), drag) || drag.length() < ShortestDrag)
    {
        return false;
    }
    threshold = float(drag.length());
    rotation = PlaneRotation(drag.normal(), faceNormal_.normal()).asVector();
    return true;
}

bool PartingManipulatorContext::ApplyDrag(MEvent& event)
{
    Commands::PartingValues values = command_->GetValues();
    if (!DragGeometry(event, values.rotation, values.threshold))
    {
        return false;
    }
    command_->SetValues(values);
    command_->redoIt();
    return true;
}

MStatus PartingManipulatorContext::doDrag(MEvent& event)
{
    if (command_ != nullptr && ApplyDrag(event))
    {
        return MS::kSuccess;
    }
    return command_ != nullptr ? MS::kSuccess : MPxSelectionContext::doDrag(event);
}

MStatus PartingManipulatorContext::doRelease(MEvent& event)
{
    if (command_ != nullptr)
    {
        ApplyDrag(event);
        command_->finalize();
        command_ = nullptr;
        return MS::kSuccess;
    }
    if (manipulator_ != nullptr && manipulator_->GetSelectedParting() != -1)
    {
        return MS::kSuccess;
    }
    return MPxSelectionContext::doRelease(event);
}

void PartingManipulatorContext::deleteAction()
{
    HairFromGuidesNode* node = manipulator_ != nullptr ? manipulator_->GetNode() : nullptr;
    if (node == nullptr || manipulator_->GetSelectedParting() == -1)
    {
        return;
    }
    Commands::PartingEditCommand* command = NewEditCommand();
    if (command == nullptr)
    {
        return;
    }
    command->SetManipulator(manipulator_);
    command->SetNode(node->thisMObject());
    command->SetDelete(manipulator_->GetSelectedParting());
    manipulator_->SetSelectedParting(-1);
    command->redoIt();
    command->finalize();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
