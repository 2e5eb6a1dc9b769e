// The rotate-strand tool: pivot at the press, rotation steps while dragging, one journaled command per gesture.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/RotateStrandManipulatorContext.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditGuidesCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/DistributionSurfaceHit.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/GuideToolSupport.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/RotateStrandManipulatorNode.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaTransforms.h"
#include "Private/Brushes/BrushesParameters.h"

#include <maya/MCursor.h>
#include <maya/MEvent.h>
#include <maya/MViewport2Renderer.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

RotateStrandManipulatorContext::RotateStrandManipulatorContext()
{
    setTitleString("Rotate Strands");
    setImage("HvRotateStrandManipulatorContext.xpm", MPxContext::kImage1);
    sceneClosing_.Register([this] { DropSceneObjects(); });
}

void RotateStrandManipulatorContext::MakeManipulator()
{
    MObject object;
    manipulator_ = dynamic_cast<RotateStrandManipulatorNode*>(
        MPxManipulatorNode::newManipulator(RotateStrandManipulatorNode::TypeName, object));
    if (manipulator_ != nullptr)
    {
        manipulator_->context = this;
        addManipulator(object);
    }
}

void RotateStrandManipulatorContext::toolOnSetup(MEvent&)
{
    deleteManipulators();
    MakeManipulator();
    editGuidesShapeObject_ = GetSelectedEditGuidesShape();
    if (editGuidesShapeObject_.isNull())
    {
        ReportCheckFailure(ZANTIV_LOCATION, "!editGuidesShapeObject_.isNull()", nullptr);
        return;
    }
    shape_ = GetToolShape(editGuidesShapeObject_);
    const PolygonMeshSA* mesh = GetOutputDistributionMesh(*shape_);
    if (manipulator_ != nullptr)
    {
        manipulator_->distributionMesh = mesh != nullptr ? mesh->GetAccess()->GetObject() : MObject();
        manipulator_->groomTransform = GetSelectedShapeTransform(EditGuidesShape::TypeName);
    }
}

void RotateStrandManipulatorContext::toolOffCleanup()
{
    DropSceneObjects();
    MPxContext::toolOffCleanup();
}

void RotateStrandManipulatorContext::DropSceneObjects()
{
    // A gesture cut short records nothing.
    if (gestureOpen_ && shape_ != nullptr)
        AbandonToolEdit(shape_->GetGuidesEditor(), editGuidesToolCommand_);
    editGuidesToolCommand_ = nullptr;
    gestureOpen_ = false;
    CheckStatus(deleteManipulators(), ZANTIV_LOCATION, "deleteManipulators()");
    manipulator_ = nullptr;
    shape_ = nullptr;
    editGuidesShapeObject_ = MObject();
}

bool RotateStrandManipulatorContext::FindShape()
{
    if (!GetSelectedGuidesShapeForManipulation(editGuidesShapeObject_))
    {
        ReportCheckFailure(ZANTIV_LOCATION,
                           "EditGuidesShape::GetSelectedGuidesShapeForManipulation( editGuidesShapeObject_ )", nullptr);
        return false;
    }
    shape_ = GetToolShape(editGuidesShapeObject_);
    return true;
}

MStatus RotateStrandManipulatorContext::doPress(MEvent& event)
{
    if (manipulator_ == nullptr)
        MakeManipulator();
    if (!FindShape())
        return MS::kFailure;
    if (shape_ == nullptr)
        return MPxSelectionContext::doPress(event);
    MayaGuidesEditor& editor = shape_->GetGuidesEditor();
    editGuidesToolCommand_ = dynamic_cast<Commands::EditGuidesCommand*>(newToolCommand());
    editor.SetCommand(editGuidesToolCommand_, false);
    editor.BeginTrackingChanges(ChangeKinds(true, true, false, false, true));
    const PolygonMeshSA* mesh = editor.GetEditableDistributionMesh();
    if (mesh == nullptr)
    {
        AbandonToolEdit(editor, editGuidesToolCommand_);
        editGuidesToolCommand_ = nullptr;
        ReportCheckFailure(ZANTIV_LOCATION, "distributionMesh != nullptr", nullptr);
        return MS::kFailure;
    }
    const MMatrix groom = GetSelectedShapeTransform(EditGuidesShape::TypeName);
    short x = 0, y = 0;
    event.getPosition(x, y);
    DistributionSurfaceHit hit;
    if (!HitDistributionSurface(M3dView::active3dView(), x, y, mesh->GetAccess()->GetObject(), groom, hit))
    {
        // Off the surface there is no pivot: the gesture turns nothing and records nothing.
        AbandonToolEdit(editor, editGuidesToolCommand_);
        editGuidesToolCommand_ = nullptr;
        return MS::kSuccess;
    }
    pivot_ = ToWorldPoint(hit.position, groom);
    setCursor(MCursor::handCursor);
    if (manipulator_ != nullptr)
    {
        manipulator_->startPoint = pivot_;
        manipulator_->endPoint = pivot_;
        manipulator_->distributionMesh = mesh->GetAccess()->GetObject();
        manipulator_->groomTransform = groom;
    }
    // The press's edit stays open only to take the state before; the steps open their own.
    editor.ClearChanges();
    gestureOpen_ = true;
    return MS::kSuccess;
}

MStatus RotateStrandManipulatorContext::doDrag(MEvent& event)
{
    if (!FindShape())
        return MS::kFailure;
    if (!gestureOpen_ || shape_ == nullptr)
        return MPxSelectionContext::doDrag(event);
    if (manipulator_ != nullptr)
        manipulator_->dragging = true;
    view_ = M3dView::active3dView();
    view3d_.SetView(&view_);
    // The point under the cursor at the pivot's distance from the camera.
    const Zantiv::Hirsuvel::StrandTransform viewToWorld = view3d_.GetViewToWorldTransform();
    const Zantiv::Hirsuvel::Vector3 camera = viewToWorld.column(3);
    const Zantiv::Hirsuvel::Vector3 pivot(float(pivot_.x), float(pivot_.y), float(pivot_.z));
    const float depth = (pivot - camera).length();
    short x = 0, y = 0;
    event.getPosition(x, y);
    const Zantiv::Hirsuvel::Vector3 inView =
        view3d_.GetViewCoordinate(Zantiv::Hirsuvel::Brushes::Vector2(float(x), float(y)), depth);
    const Zantiv::Hirsuvel::Vector3 world = viewToWorld.column(0) * inView.x() + viewToWorld.column(1) * inView.y() +
                                            viewToWorld.column(2) * inView.z() + camera;
    dragPoint_ = MPoint(world.x(), world.y(), world.z());
    if (manipulator_ != nullptr)
    {
        manipulator_->startPoint = pivot_;
        manipulator_->endPoint = dragPoint_;
    }
    // Each step commits into the gesture's command, which keeps the state of the press as its state before.
    MayaGuidesEditor& editor = shape_->GetGuidesEditor();
    editor.SetCommand(editGuidesToolCommand_, false);
    editor.BeginTrackingChanges(ChangeKinds(false, false, false, false, true));
    const MVector direction = dragPoint_ - pivot_;
    editor.RotateStrandsTowards(Zantiv::Hirsuvel::Vector3(float(direction.x), float(direction.y), float(direction.z)),
                                editor.GetEditableDistributionMesh());
    editor.EndTrackingChanges();
    if (editor.GetCommand() == editGuidesToolCommand_)
        editor.SetCommand(nullptr, false);
    editor.RefreshView();
    view_.refresh(true, true);
    return MPxSelectionContext::doDrag(event);
}

MStatus RotateStrandManipulatorContext::doRelease(MEvent& event)
{
    setCursor(MCursor::defaultCursor);
    if (editGuidesShapeObject_.isNull() || shape_ == nullptr)
        return MPxSelectionContext::doRelease(event);
    MHWRender::MRenderer::setGeometryDrawDirty(shape_->thisMObject(), true);
    if (manipulator_ != nullptr)
        manipulator_->dragging = false;
    shape_->GetGuidesEditor().ClearChanges();
    if (gestureOpen_)
    {
        if (editGuidesToolCommand_ == nullptr)
            ReportCheckFailure(ZANTIV_LOCATION, "editGuidesToolCommand_ != nullptr", nullptr);
        else
            editGuidesToolCommand_->finalize();
    }
    editGuidesToolCommand_ = nullptr;
    gestureOpen_ = false;
    RefreshActiveView();
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
