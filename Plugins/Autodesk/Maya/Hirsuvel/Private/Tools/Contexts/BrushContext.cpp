// The brush tool: set-up and clean-up, strokes from the mouse and from scripts, size and strength dragging, and
// the brush settings read from the edit-guides shape.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/BrushContext.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditGuidesCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/BrushMouseEventHandler.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/BrushManipulatorNode.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/SharedData.h"
#include "Private/Brushes/BrushesBase.h"

#include <maya/MCursor.h>
#include <maya/MEvent.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFrameContext.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MPxManipulatorNode.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
using Zantiv::Hirsuvel::Brushes::Parameters;
using Vector2 = Zantiv::Hirsuvel::Brushes::Vector2;

constexpr int SelectBrushType = 0;
constexpr int PaintBrushType = 6;
/// Pixels of horizontal drag per unit of brush strength.
constexpr float PixelsPerStrength = 600.0f;

EditGuidesShape* ShapeOf(const MObject& node)
{
    if (node.isNull())
        return nullptr;
    MStatus status;
    MFnDependencyNode fn(node, &status);
    return status ? dynamic_cast<EditGuidesShape*>(fn.userNode()) : nullptr;
}

Vector2 ToVector(const BrushContext::Position& position)
{
    return Vector2(float(position.x), float(position.y));
}

/// The value clamped to the attribute's hard minimum and maximum (a bound the attribute lacks does not clamp).
float ClampToAttribute(const MObject& attribute, float value)
{
    MFnNumericAttribute fn(attribute);
    double bound = 0.0;
    if (fn.hasMin() && fn.getMin(bound) && value < float(bound))
        return float(bound);
    if (fn.hasMax() && fn.getMax(bound) && value > float(bound))
        return float(bound);
    return value;
}

/// The brush picked by Control with the key: 1 to 9 pick 0 to 8, 0 picks 9, minus picks 10; -1 for others.
int ShortcutBrush(int key)
{
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_1;
    if (key == Qt::Key_0)
        return 9;
    return key == Qt::Key_Minus ? 10 : -1;
}
} // namespace

BrushContext* BrushContext::CurrentInstance = nullptr;
bool BrushContext::IsActive = false;

BrushContext::BrushContext()
{
    setTitleString("Hirsuvel Brush Tool");
    setImage(MString(CommandName) + ".xpm", MPxContext::kImage1);
    parameters_.addSelectionModifiers_ = 6;
    parameters_.removeSelectionModifiers_ = 2;
    sceneClosing_.Register([this] { DropSceneObjects(); });
}

BrushContext::~BrushContext()
{
    RemoveMouseEventsTarget();
    if (CurrentInstance == this)
        CurrentInstance = nullptr;
}

void BrushContext::toolOnSetup(MEvent&)
{
    CurrentInstance = this;
    MObject shape;
    if (GetSelectedGuidesShapeForManipulation(shape))
    {
        IsActive = true;
        if (EditGuidesShape* edited = ShapeOf(shape))
            edited->ResetEditModeIfNot(int(GuidesEditMode::Brush));
    }
    isSetUp_ = true;
    EnsureManipulator();
    UpdateActiveView();
    UpdateMouseEventsTarget();
    setHelpString("Brush Hair");
}

void BrushContext::EnsureManipulator()
{
    if (!isSetUp_ || manipulator_ != nullptr)
        return;
    MObject manipulatorObject;
    MPxManipulatorNode* made = MPxManipulatorNode::newManipulator(BrushManipulatorNode::TypeName, manipulatorObject);
    manipulator_ = dynamic_cast<BrushManipulatorNode*>(made);
    if (manipulator_ != nullptr)
    {
        manipulator_->SetContext(this);
        addManipulator(manipulatorObject);
    }
}

void BrushContext::DropSceneObjects()
{
    if (isStroking_)
        EndStroke();
    IsActive = false;
    CheckStatus(deleteManipulators(), ZANTIV_LOCATION, "deleteManipulators()");
    manipulator_ = nullptr;
    editedGuideShape_ = MObject();
    hasEditedGuideShape_ = false;
    parameters_.ClearBrush();
    parameters_.SetUserBrush(nullptr);
    parameters_.guidesEditor_ = nullptr;
    parameters_.distributionMesh_ = nullptr;
    parameters_.brushStrengthAttenuation_ = nullptr;
    parameters_.strandStrengthAttenuation_ = nullptr;
    brushAttenuation_ = CachedRampAttributeFunction();
    strandAttenuation_ = CachedRampAttributeFunction();
    savedBrushType_ = -1;
}

void BrushContext::toolOffCleanup()
{
    RemoveMouseEventsTarget();
    MObject shape;
    if (GetSelectedGuidesShapeForManipulation(shape))
    {
        EditGuidesShape* edited = ShapeOf(shape);
        if (edited != nullptr && edited->GetEditMode() == GuidesEditMode::Brush)
            edited->ResetEditModeIfNot(int(GuidesEditMode::None));
    }
    // The tool is no longer in use whatever is selected now.
    IsActive = false;
    CheckStatus(deleteManipulators(), ZANTIV_LOCATION, "deleteManipulators()");
    manipulator_ = nullptr;
    hasEditedGuideShape_ = false;
    isSetUp_ = false;
}

MStatus BrushContext::doPress(MEvent& event)
{
    return Press(event);
}

MStatus BrushContext::doPress(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    const MStatus status = Press(event);
    if (status)
        RefreshAfterViewport2Event();
    return status;
}

MStatus BrushContext::doDrag(MEvent& event)
{
    return Drag(event);
}

MStatus BrushContext::doDrag(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    const MStatus status = Drag(event);
    if (status)
        RefreshAfterViewport2Event();
    return status;
}

void BrushContext::RefreshAfterViewport2Event()
{
    view_.refresh(false, true);
    lastPosition_ = currentPosition_;
}

MStatus BrushContext::doRelease(MEvent& event)
{
    return Release(event);
}

MStatus BrushContext::doRelease(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    const MStatus status = Release(event);
    if (status)
        lastPosition_ = currentPosition_;
    return status;
}

MStatus BrushContext::doEnterRegion(MEvent& event)
{
    UpdateActiveView();
    UpdateMouseEventsTarget();
    event.getPosition(currentPosition_.x, currentPosition_.y);
    if (UpdateBrushParameters())
    {
        EnsureManipulator();
        if (manipulator_ != nullptr)
            manipulator_->SetVisible(true);
        parameters_.brushPosition_ = ToVector(currentPosition_);
    }
    return setHelpString("Brush Hair");
}

MStatus BrushContext::Press(MEvent& event)
{
    event.getPosition(pressPosition_.x, pressPosition_.y);
    // The press is where the first drag measures from, also after the Viewport 2.0 handler's position shift.
    currentPosition_ = pressPosition_;
    if (isSizeKeyHeld_ || isStrengthKeyHeld_)
    {
        lastPosition_ = pressPosition_;
        return MS::kSuccess;
    }
    // The brush in force is the shape's, read now: a Shift-stroke gives it back at the release.
    MStatus status = UpdateBrushParameters();
    if (!status)
        return status;
    savedBrushType_ = parameters_.GetBrushType();
    if (event.isModifierShift())
    {
        RunMel("HvSetCurrentBrushGui(0);");
        status = UpdateBrushParameters();
        if (!status)
            return status;
    }
    return BeginStroke(pressPosition_);
}

MStatus BrushContext::Drag(MEvent& event)
{
    event.getPosition(currentPosition_.x, currentPosition_.y);
    if (isStrengthKeyHeld_ || isSizeKeyHeld_)
        return AdjustSizeOrStrength();
    if (hasEditedGuideShape_ && parameters_.GetBrush() != nullptr)
    {
        const MStatus status = StrokeStep(currentPosition_);
        if (!status)
            return status;
    }
    lastPosition_ = currentPosition_;
    return MS::kSuccess;
}

MStatus BrushContext::Release(MEvent&)
{
    if (isSizeKeyHeld_ || isStrengthKeyHeld_)
        return MS::kSuccess;
    EndStroke();
    if (savedBrushType_ != -1 && savedBrushType_ != parameters_.GetBrushType())
    {
        RunMel(MString("HvSetCurrentBrushGui(") + MString(std::to_string(savedBrushType_).c_str()) + ");");
        const MStatus status = UpdateBrushParameters();
        if (!status)
            return status;
    }
    return MS::kSuccess;
}

MStatus BrushContext::AdjustSizeOrStrength()
{
    const float dx = float(currentPosition_.x - lastPosition_.x);
    // Every event changes the value by the movement since the previous one, on either viewport.
    lastPosition_ = currentPosition_;
    hasEditedGuideShape_ = GetSelectedGuidesShapeForManipulation(editedGuideShape_);
    EditGuidesShape* shape = hasEditedGuideShape_ ? ShapeOf(editedGuideShape_) : nullptr;
    if (shape == nullptr)
        return MS::kSuccess;
    if (isStrengthKeyHeld_)
    {
        const MObject& attribute = EditGuidesShape::BrushStrengthAttribute;
        // From the shape's value, which may have been set since the brush last read it.
        const float current = shape->GetFloatAttributeValue(attribute);
        const float value = ClampToAttribute(attribute, current + dx / PixelsPerStrength);
        parameters_.SetStrength(value);
        CheckStatus(MPlug(shape->thisMObject(), attribute).setValue(value), ZANTIV_LOCATION, "plug.setValue( value )");
        return MS::kSuccess;
    }
    const MObject& attribute = EditGuidesShape::BrushSizeAttribute;
    const float value = ClampToAttribute(attribute, float(shape->GetIntAttributeValue(attribute)) + dx);
    parameters_.SetBrushSize(value, value);
    CheckStatus(MPlug(shape->thisMObject(), attribute).setValue(int(value)), ZANTIV_LOCATION, "plug.setValue( value )");
    return MS::kSuccess;
}

MStatus BrushContext::BeginStroke(const Position& start)
{
    setCursor(MCursor::handCursor);
    pressPosition_ = lastPosition_ = start;
    Zantiv::Hirsuvel::Brushes::Base* brush = parameters_.GetBrush();
    EditGuidesShape* shape = hasEditedGuideShape_ ? ShapeOf(editedGuideShape_) : nullptr;
    if (shape == nullptr || brush == nullptr)
        return MS::kSuccess;
    UpdateActiveView();
    MayaGuidesEditor& editor = shape->GetGuidesEditor();
    parameters_.guidesEditor_ = &editor;
    toolCommand_ = dynamic_cast<Commands::EditGuidesCommand*>(newToolCommand());
    if (toolCommand_ != nullptr)
        editor.SetCommand(toolCommand_, true);
    parameters_.brushPosition_ = ToVector(start);
    brush->BrushPressed(parameters_.brushPosition_);
    isStroking_ = true;
    if (parameters_.GetBrushType() == SelectBrushType)
    {
        shape->SetIgnoreSelectionChanges(true);
        isSelectStroke_ = true;
    }
    shape->SetInputNodeWaiting();
    return MS::kSuccess;
}

MStatus BrushContext::StrokeStep(const Position& position)
{
    EditGuidesShape* shape = ShapeOf(editedGuideShape_);
    Zantiv::Hirsuvel::Brushes::Base* brush = parameters_.GetBrush();
    if (shape == nullptr || brush == nullptr)
        return MS::kSuccess;
    parameters_.brushPosition_ = ToVector(position);
    brush->BrushMoved(ToVector(lastPosition_), parameters_.brushPosition_, GetKeyboardModifiers());
    if (parameters_.GetBrushType() == SelectBrushType)
    {
        const MStatus status = shape->SetMayaSelectionFromGuides(*shape->GetGuidesEditor().GetEditableGuides());
        if (!status)
            return status;
    }
    const MStatus status = UpdateGuidesShapeFromEditedGuides();
    if (!status)
        return status;
    M3dView* view = view3d_.GetView();
    if (view != nullptr && view->getRendererName() != M3dView::kViewport2Renderer)
        view->refresh(false, false);
    return MS::kSuccess;
}

void BrushContext::EndStroke()
{
    EditGuidesShape* shape = ShapeOf(editedGuideShape_);
    Zantiv::Hirsuvel::Brushes::Base* brush = parameters_.GetBrush();
    if (shape != nullptr)
    {
        const int type = parameters_.GetBrushType();
        if (type != SelectBrushType && type != PaintBrushType)
            shape->ApplyAutoPushAwayFromSurface();
        if (isSelectStroke_)
            shape->SetIgnoreSelectionChanges(false);
        shape->RestoreInputNodeState();
    }
    if (hasEditedGuideShape_ && brush != nullptr && isStroking_)
        brush->PostCompute();
    // A stroke that committed nothing leaves its command unfinalized: it is detached and dropped.
    if (shape != nullptr && toolCommand_ != nullptr && shape->GetGuidesEditor().GetCommand() == toolCommand_)
    {
        shape->GetGuidesEditor().SetCommand(nullptr, false);
        delete toolCommand_;
    }
    toolCommand_ = nullptr;
    isStroking_ = false;
    isSelectStroke_ = false;
    setCursor(MCursor::defaultCursor);
}

MStatus BrushContext::BeginExternalStroke(float x, float y)
{
    const MStatus status = UpdateBrushParameters();
    if (!status)
        return status;
    return BeginStroke(Position{short(x), short(y)});
}

MStatus BrushContext::ContinueExternalStroke(float x, float y)
{
    currentPosition_ = Position{short(x), short(y)};
    if (hasEditedGuideShape_ && parameters_.GetBrush() != nullptr)
    {
        EditGuidesShape* shape = ShapeOf(editedGuideShape_);
        Zantiv::Hirsuvel::Brushes::Base* brush = parameters_.GetBrush();
        if (shape != nullptr && brush != nullptr)
        {
            // The brush sees the exact position; the context keeps whole pixels as the mouse gives them.
            parameters_.brushPosition_ = Vector2(x, y);
            brush->BrushMoved(ToVector(lastPosition_), parameters_.brushPosition_, GetKeyboardModifiers());
            if (parameters_.GetBrushType() == SelectBrushType)
                shape->SetMayaSelectionFromGuides(*shape->GetGuidesEditor().GetEditableGuides());
            UpdateGuidesShapeFromEditedGuides();
        }
    }
    lastPosition_ = currentPosition_;
    return MS::kSuccess;
}

MStatus BrushContext::EndExternalStroke()
{
    EndStroke();
    return MS::kSuccess;
}

MStatus BrushContext::UpdateBrushParameters()
{
    hasEditedGuideShape_ = GetSelectedGuidesShapeForManipulation(editedGuideShape_);
    if (!hasEditedGuideShape_)
        return MS::kSuccess;
    EditGuidesShape* shape = ShapeOf(editedGuideShape_);
    if (shape == nullptr)
        return MS::kSuccess;
    ReadAttributes(*shape);
    UpdateSurfaceMesh();
    return MS::kSuccess;
}

void BrushContext::ReadAttributes(EditGuidesShape& shape)
{
    using S = EditGuidesShape;
    parameters_.SetBrushType(shape.GetShortAttributeValue(S::BrushAttribute));
    parameters_.SetBrushShape(shape.GetShortAttributeValue(S::BrushShapeAttribute));
    const float size = float(shape.GetIntAttributeValue(S::BrushSizeAttribute));
    parameters_.SetBrushSize(size, size);
    parameters_.SetMaxLimiter(shape.GetFloatAttributeValue(S::BrushMaxLimiterAttribute));
    parameters_.SetMinLimiter(shape.GetFloatAttributeValue(S::BrushMinLimiterAttribute));
    parameters_.useTabletPressure_ = shape.GetBoolAttributeValue(S::UseTabletPressureAttribute);
    parameters_.SetStrength(shape.GetFloatAttributeValue(S::BrushStrengthAttribute));
    const float channelValue = shape.GetFloatAttributeValue(S::CurrentChannelValueAttribute);
    parameters_.paintValues_ = Zantiv::Hirsuvel::Vector3(channelValue, channelValue, channelValue);
    parameters_.SetAffectSelectedOnly(shape.GetBoolAttributeValue(S::AffectSelectedOnlyAttribute));
    parameters_.SetAffectByRootsOnly(shape.GetBoolAttributeValue(S::AffectByRootsOnlyAttribute));
    parameters_.respectVertexWeights_ = shape.GetBoolAttributeValue(S::RespectVertexWeightsAttribute);
    parameters_.guidesEditor_ = &shape.GetGuidesEditor();
    const RampAttributeFunction& brushRamp = shape.GetBrushStrengthAttenuation();
    const RampAttributeFunction& strandRamp = shape.GetStrandStrengthAttenuation();
    brushAttenuation_.SetAttribute(brushRamp.node, brushRamp.attribute);
    brushAttenuation_.CacheRamp();
    strandAttenuation_.SetAttribute(strandRamp.node, strandRamp.attribute);
    strandAttenuation_.CacheRamp();
    parameters_.brushStrengthAttenuation_ = &brushAttenuation_;
    parameters_.strandStrengthAttenuation_ = &strandAttenuation_;
    parameters_.ignoreBackfacingStrands_ = shape.IgnoresBackfacingStrands();
    parameters_.useSurfaceBrush_ = shape.GetBoolAttributeValue(S::UseSurfaceBrushAttribute);
    const int mirrorAxis = shape.GetShortAttributeValue(S::BrushMirrorAxisAttribute);
    parameters_.SetMirrorEnabled(mirrorAxis != Zantiv::Hirsuvel::Brushes::AxisCount);
    if (mirrorAxis != Zantiv::Hirsuvel::Brushes::AxisCount)
    {
        parameters_.SetBrushMirrorAxis(mirrorAxis);
        parameters_.mirrorInWorldSpace_ = shape.GetBoolAttributeValue(S::MirrorBrushInWorldSpaceAttribute);
        shape.GetGuidesEditor().UpdateObjectTransform();
        shape.GetGuidesEditor().UpdateCurrentGuides();
    }
    parameters_.SetPreserveStrandLength(shape.GetBoolAttributeValue(S::PreserveStrandLengthAttribute));
    parameters_.SetOptimizeStrandGeometry(shape.GetOptimizeStrandGeometry());
    parameters_.SetResampleStrands(shape.GetResampleStrands());
    parameters_.SetUserBrush(shape.GetUserBrush());
    parameters_.SetUseElasticBrush(shape.GetBoolAttributeValue(S::UseElasticBrushAttribute));
    parameters_.SetPoissonRatio(shape.GetFloatAttributeValue(S::ElasticPoissonRatioAttribute));
    parameters_.SetUseRK4Integration(shape.GetBoolAttributeValue(S::ElasticUseRK4IntegrationAttribute));
    parameters_.SetUseMultiscale(shape.GetBoolAttributeValue(S::ElasticUseMultiscaleAttribute));
    parameters_.SetIsCenterMoving(shape.GetBoolAttributeValue(S::ElasticIsCenterMovingAttribute));
    parameters_.SetUse2dBrush(shape.GetBoolAttributeValue(S::ElasticUse2dFieldAttribute));
    parameters_.SetReverseSign(shape.GetBoolAttributeValue(S::ElasticReverseSignAttribute));
    parameters_.SetPinch(shape.GetBoolAttributeValue(S::ElasticPinchAttribute));
    parameters_.SetDepth3d(shape.GetFloatAttributeValue(S::ElasticDepth3dAttribute));
}

void BrushContext::UpdateSurfaceMesh()
{
    if (parameters_.guidesEditor_ == nullptr || !hasEditedGuideShape_)
        return;
    EditGuidesShape* shape = ShapeOf(editedGuideShape_);
    if (shape == nullptr)
        return;
    parameters_.distributionMesh_ = shape->GetGuidesEditor().GetEditableDistributionMesh();
}

void BrushContext::UpdateActiveView()
{
    view_ = M3dView::active3dView();
    view3d_.SetView(&view_);
    parameters_.view3d_ = &view3d_;
}

MStatus BrushContext::UpdateGuidesShapeFromEditedGuides()
{
    if (editedGuideShape_.isNull())
    {
        ReportCheckFailure(ZANTIV_LOCATION, "!editedGuideShape_.isNull()", nullptr);
        return MS::kFailure;
    }
    EditGuidesShape* shape = ShapeOf(editedGuideShape_);
    if (shape == nullptr)
        return MS::kFailure;
    SharedData<GuidesData> data = SharedData<GuidesData>::CreateNew(GuidesDataTypeId());
    data->GetHairPointer()->Assign(*static_cast<const Hair*>(shape->GetGuidesEditor().GetGuides()));
    shape->SetDataAttributeValue(shape->GetAttributes().CachedHairAttribute, data.get());
    return MS::kSuccess;
}

bool BrushContext::IsDrawingInContextView(const MHWRender::MFrameContext& frameContext) const
{
    MDagPath viewCamera;
    MStatus status;
    const MDagPath drawn = frameContext.getCurrentCameraPath(&status);
    return status && view_.getCamera(viewCamera) && drawn == viewCamera;
}

void BrushContext::SetHoverPosition(const Position& position)
{
    if (isStroking_)
        return;
    lastPosition_ = currentPosition_;
    currentPosition_ = position;
}

bool BrushContext::UpdateMouseEventsTarget()
{
    MStatus status;
    QWidget* widget = view_.widget(&status);
    if (!status || widget == nullptr)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "status", "UpdateMouseEventsTarget() Error getting widget");
        return false;
    }
    if (widget == mouseEventsWidget_)
        return false;
    RemoveMouseEventsTarget();
    mouseEventHandler_ = std::make_unique<BrushMouseEventHandler>(*this);
    mouseEventsWidget_ = widget;
    widget->installEventFilter(mouseEventHandler_.get());
    QCoreApplication::instance()->installEventFilter(this);
    return true;
}

void BrushContext::RemoveMouseEventsTarget()
{
    if (mouseEventsWidget_ == nullptr || mouseEventHandler_ == nullptr)
        return;
    mouseEventsWidget_->removeEventFilter(mouseEventHandler_.get());
    mouseEventHandler_.reset();
    mouseEventsWidget_ = nullptr;
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool BrushContext::eventFilter(QObject*, QEvent* event)
{
    try
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            return OnKey(event);
        if (event->type() == QEvent::MouseMove)
            OnGlobalMouseMove(event);
    }
    catch (const std::exception& e)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "BrushContext::eventFilter", e.what());
    }
    catch (...)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "BrushContext::eventFilter", "unknown exception");
    }
    return false;
}

bool BrushContext::OnKey(QEvent* event)
{
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat())
        return false;
    if (event->type() == QEvent::KeyRelease)
    {
        bool* held = key->key() == Qt::Key_B   ? &isSizeKeyHeld_
                     : key->key() == Qt::Key_M ? &isStrengthKeyHeld_
                                               : nullptr;
        const bool consumed = held != nullptr && *held;
        if (held != nullptr)
            *held = false;
        return consumed;
    }
    if (isStroking_)
        return false;
    const bool control = (key->modifiers() & Qt::ControlModifier) != 0;
    const int brush = control ? ShortcutBrush(key->key()) : -1;
    if (brush >= 0)
    {
        RunMel(MString("HvSetCurrentBrushGui(") + MString(std::to_string(brush).c_str()) + ");");
        return true;
    }
    if (control || (key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier)) != 0)
        return false;
    if (key->key() == Qt::Key_B)
        return isSizeKeyHeld_ = true;
    if (key->key() == Qt::Key_M)
        return isStrengthKeyHeld_ = true;
    return false;
}

void BrushContext::OnGlobalMouseMove(QEvent* event)
{
    UpdateActiveView();
    const bool changed = UpdateMouseEventsTarget();
    if (!changed && !(manipulator_ != nullptr && !manipulator_->IsVisible()))
        return;
    // A brush hidden by leaving the view shows again only once the mouse has entered it.
    if (!changed && mouseEventHandler_ != nullptr && !mouseEventHandler_->IsInsideView())
        return;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Qt's y grows downwards; the view's origin is at the bottom left.
    currentPosition_ = Position{short(mouse->x()), short(view_.portHeight() - mouse->y())};
    ShowBrushAtCursor();
}

void BrushContext::ShowBrushAtCursor()
{
    if (!UpdateBrushParameters())
        return;
    EnsureManipulator();
    if (manipulator_ != nullptr)
        manipulator_->SetVisible(true);
    parameters_.brushPosition_ = ToVector(currentPosition_);
}

void BrushContext::RunMel(const MString& command)
{
    CheckStatus(MGlobal::executeCommand(command, false, false), ZANTIV_LOCATION, command.asChar());
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
