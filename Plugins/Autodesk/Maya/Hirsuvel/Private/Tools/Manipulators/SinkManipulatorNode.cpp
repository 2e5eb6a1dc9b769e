#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SinkManipulatorNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SinkEditCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/SurfaceCombNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ElementManipulatorContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/SinkManipulatorContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/ManipulatorGesture.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SelectComponentManipulatorNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <GL/gl.h>

#include <maya/MFnDependencyNode.h>
#include <maya/MFnDirectionManip.h>
#include <maya/MFnFreePointTriadManip.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnStateManip.h>
#include <maya/MFrameContext.h>
#include <maya/MGlobal.h>
#include <maya/MUIDrawManager.h>

#include <exception>
#include <optional>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{
using SurfaceComber = ::Zantiv::Hirsuvel::SurfaceComber;

MManipData SinkTriple(const MVector& value)
{
    MFnNumericData numbers;
    MObject data = numbers.create(MFnNumericData::k3Double);
    numbers.setData3Double(value.x, value.y, value.z);
    return MManipData(data);
}

/// The axis of a sink's copy, or for a copy its own axis.
int MirrorAxis(const SurfaceComber& comber, int index)
{
    return comber.IsMirroredSink(index) ? comber.GetSinkMirrorType(index) : comber.GetSinkMirroring(index);
}

const MColor SinkLabelColor(1.0f, 1.0f, 0.0f);
const MColor SinkGuideColor(0.6f, 0.6f, 0.6f);
/// Where the state handles stand under the sink, and the pixel length of the arrow head's sides.
constexpr double TypeHandleOffset = -1.5;
constexpr double SymmetryHandleOffset = -2.5;
constexpr double ArrowHeadPixels = 20.0;
} // namespace

const MColor& SinkManipulatorNode::GetSinkColor(bool selected, bool editable)
{
    static const MColor yellow(1.0f, 1.0f, 0.0f);
    static const MColor red(1.0f, 0.0f, 0.0f);
    static const MColor darkRed(0.5f, 0.0f, 0.0f);
    return selected ? yellow : editable ? red : darkRed;
}

MString SinkManipulatorNode::GetTypeLabel(int type)
{
    static const char* const labels[] = {"Repel", "Attract", "Direct"};
    return type >= 0 && type < 3 ? MString(labels[type]) : MString();
}

MString SinkManipulatorNode::GetMirrorLabel(int mirrorType)
{
    static const char* const labels[] = {"", "Symmetry: X axis", "Symmetry: Y axis", "Symmetry: Z axis"};
    return mirrorType >= 0 && mirrorType < 4 ? MString(labels[mirrorType]) : MString();
}

MStatus SinkManipulatorNode::createChildren()
{
    positionManip_ = addFreePointTriadManip("sinkPositionManip", "sinkPosition");
    directionManip_ = addDirectionManip("sinkDirectionManip", "sinkDirection");
    typeManip_ = addStateManip("sinkStateManip", "sinkState");
    symmetryManip_ = addStateManip("sinkSymmetryStateManip", "sinkSymmetryState");
    MPxManipulatorNode* select = nullptr;
    addMPxManipulatorNode(SelectComponentManipulatorNode::TypeName, "sinkSelectManip", select);
    if (auto* selectComponent = dynamic_cast<SelectComponentManipulatorNode*>(select))
    {
        selectComponent->SetOwner(this);
    }
    return MS::kSuccess;
}

MStatus SinkManipulatorNode::connectToDependNode(const MObject& node)
{
    MPlug dummy = GetPlug(node, "dummyManipAttribute");
    if (dummy.isNull())
    {
        MGlobal::displayError("Could not find the dummy plug!");
        return MS::kFailure;
    }
    MStatus status;
    MFnDependencyNode function(node, &status);
    node_ = status ? dynamic_cast<SurfaceCombNode*>(function.userNode()) : nullptr;
    dummyConversionIndex_ = addManipToPlugConversionCallback(
        dummy, static_cast<manipToPlugConversionCallback>(&SinkManipulatorNode::ConvertManipToDummyPlug));
    const auto position = static_cast<plugToManipConversionCallback>(&SinkManipulatorNode::GetSelectedSinkPosition);
    MFnDirectionManip direction(directionManip_);
    MFnStateManip type(typeManip_);
    MFnStateManip symmetry(symmetryManip_);
    addPlugToManipConversionCallback(MFnFreePointTriadManip(positionManip_).pointIndex(), position);
    addPlugToManipConversionCallback(direction.startPointIndex(), position);
    addPlugToManipConversionCallback(type.positionIndex(), position);
    addPlugToManipConversionCallback(symmetry.positionIndex(), position);
    addPlugToManipConversionCallback(direction.endPointIndex(), static_cast<plugToManipConversionCallback>(
                                                                    &SinkManipulatorNode::GetSelectedSinkDirectionEnd));
    addPlugToManipConversionCallback(
        type.stateIndex(), static_cast<plugToManipConversionCallback>(&SinkManipulatorNode::GetSelectedSinkType));
    addPlugToManipConversionCallback(symmetry.stateIndex(), static_cast<plugToManipConversionCallback>(
                                                                &SinkManipulatorNode::GetSelectedSinkMirrorType));
    type.setTranslation(MVector(0.0, TypeHandleOffset, 0.0), MSpace::kTransform);
    type.setMaxStates(3);
    type.setInitialState(0);
    symmetry.setTranslation(MVector(0.0, SymmetryHandleOffset, 0.0), MSpace::kTransform);
    symmetry.setMaxStates(4);
    symmetry.setInitialState(0);
    SetSelectedSink(-1);
    finishAddingManips();
    MPxManipContainer::connectToDependNode(node);
    return MS::kSuccess;
}

bool SinkManipulatorNode::IsEditable(int index) const
{
    return index >= 0 && index < int(sinks_.size()) && sinks_[std::size_t(index)].editable;
}

MManipData SinkManipulatorNode::GetSelectedSinkPosition(unsigned int)
{
    if (node_ == nullptr || selected_ == -1)
    {
        return SinkTriple(MVector::zero);
    }
    const ::Zantiv::Hirsuvel::Vector3 p = node_->GetSurfaceComber().GetSinkPosition(selected_);
    return SinkTriple(MVector(MPoint(p[0], p[1], p[2]) * node_->GetInputMatrix()));
}

MManipData SinkManipulatorNode::GetSelectedSinkDirectionEnd(unsigned int)
{
    if (node_ == nullptr || selected_ == -1)
    {
        return SinkTriple(MVector::zero);
    }
    const MMatrix toWorld = node_->GetInputMatrix();
    const ::Zantiv::Hirsuvel::Vector3 p = node_->GetSurfaceComber().GetSinkPosition(selected_);
    return SinkTriple(MVector(MPoint(p[0], p[1], p[2]) * toWorld) + GetSelectedSinkDirection() * toWorld);
}

MManipData SinkManipulatorNode::GetSelectedSinkType(unsigned int)
{
    if (node_ == nullptr || selected_ == -1)
    {
        return MManipData(0u);
    }
    const int type = node_->GetSurfaceComber().GetSinkType(selected_);
    ShowHandle(directionManip_, IsEditable(selected_) && type == SurfaceComber::Direct);
    return MManipData(unsigned(type));
}

MManipData SinkManipulatorNode::GetSelectedSinkMirrorType(unsigned int)
{
    if (node_ == nullptr || selected_ == -1)
    {
        return MManipData(0u);
    }
    return MManipData(unsigned(MirrorAxis(node_->GetSurfaceComber(), selected_)));
}

MVector SinkManipulatorNode::GetSelectedSinkDirection()
{
    if (node_ == nullptr || selected_ == -1)
    {
        return MVector::zero;
    }
    return Commands::SinkEditCommand::ReadSinkValues(*node_, selected_, GetGestureMeshAccess()).direction;
}

TriangleMeshAccess* SinkManipulatorNode::GetGestureMeshAccess()
{
    return node_ != nullptr ? snap_.GetGestureAccess(node_->GetInputMesh()) : nullptr;
}

MManipData SinkManipulatorNode::ConvertManipToDummyPlug(unsigned int)
{
    try
    {
        if (command_ != nullptr)
        {
            ApplyHandles();
        }
        else
        {
            CommitStateClick();
        }
    }
    catch (const std::exception& error)
    {
        MGlobal::displayError(MString("The sink could not be edited: ") + error.what());
    }
    catch (...)
    {
        MGlobal::displayError("The sink could not be edited");
    }
    return SinkTriple(MVector::zero);
}

void SinkManipulatorNode::ApplyHandles()
{
    unsigned type = 0, mirror = 0;
    getConverterManipValue(MFnStateManip(typeManip_).stateIndex(), type);
    getConverterManipValue(MFnStateManip(symmetryManip_).stateIndex(), mirror);
    MPoint point, start, end;
    getConverterManipValue(MFnFreePointTriadManip(positionManip_).pointIndex(), point);
    MFnDirectionManip direction(directionManip_);
    getConverterManipValue(direction.startPointIndex(), start);
    getConverterManipValue(direction.endPointIndex(), end);
    const MObject mesh = node_ != nullptr ? node_->GetInputMesh() : MObject::kNullObj;
    if (mesh.isNull())
    {
        return;
    }
    const MMatrix toObject = node_->GetInputMatrix().inverse();
    GestureMeshSnap::Snap snap;
    if (!snap_.ClosestPoint(mesh, point * toObject, snap))
    {
        return;
    }
    const bool direct = type == unsigned(SurfaceComber::Direct);
    ShowHandle(directionManip_, direct);
    MVector dir = direct ? (end - start) * toObject : GetSelectedSinkDirection();
    const double length = dir.length();
    // Laid into the tangent plane at the new point with its length kept; along the normal it takes any tangent.
    const MVector normal = snap.normal.normal();
    const MVector tangent = (normal ^ dir) ^ normal;
    dir = (tangent.length() > 1e-9 * std::max(length, 1e-30) ? tangent.normal() : AnyTangent(normal)) * length;
    Commands::SinkValues values = command_->GetValues();
    values.position = snap.point;
    values.direction = dir;
    values.faceIndex = snap.triangle;
    values.coordinates = MPoint(snap.coordinates.x, snap.coordinates.y, snap.coordinates.z);
    values.type = int(type);
    values.mirrorType = int(mirror);
    command_->SetValues(values);
    command_->redoIt();
}

void SinkManipulatorNode::CommitStateClick()
{
    unsigned type = 0, mirror = 0;
    getConverterManipValue(MFnStateManip(typeManip_).stateIndex(), type);
    getConverterManipValue(MFnStateManip(symmetryManip_).stateIndex(), mirror);
    const bool typeChanged = int(type) != lastType_;
    if (!typeChanged && int(mirror) == lastMirrorType_)
    {
        return;
    }
    lastType_ = int(type);
    lastMirrorType_ = int(mirror);
    doPress();
    if (command_ != nullptr)
    {
        Commands::SinkValues values = command_->GetValues();
        (typeChanged ? values.type : values.mirrorType) = typeChanged ? int(type) : int(mirror);
        command_->SetValues(values);
        command_->redoIt();
    }
    doRelease();
}

SinkManipulatorNode::~SinkManipulatorNode()
{
    delete command_;
}

MStatus SinkManipulatorNode::doPress()
{
    snap_.Begin();
    MPxManipContainer::doPress();
    command_ = nullptr;
    // A mirrored copy follows its source: no command edits it.
    if (context_ == nullptr || node_ == nullptr || !IsEditable(selected_))
    {
        return MS::kSuccess;
    }
    command_ = OpenModifyGesture(context_->NewEditCommand(), this, node_->thisMObject(), selected_,
                                 Commands::SinkEditCommand::ReadSinkValues(*node_, selected_, GetGestureMeshAccess()));
    return MS::kSuccess;
}

MStatus SinkManipulatorNode::doRelease()
{
    snap_.End();
    MPxManipContainer::doRelease();
    CloseModifyGesture(command_);
    return MS::kSuccess;
}

void SinkManipulatorNode::UpdateSinks(TriangleMeshAccess* meshAccess)
{
    sinks_.clear();
    if (node_ != nullptr)
    {
        const MObject mesh = node_->GetInputMesh();
        const MMatrix toWorld = node_->GetInputMatrix();
        SurfaceComber& comber = node_->GetSurfaceComber();
        MMeshIntersector* intersector = snap_.Prepare(mesh);
        std::optional<MeshAccessHandle> own;
        meshAccess = meshAccess != nullptr ? meshAccess : snap_.GetGestureAccess(mesh);
        if (meshAccess == nullptr)
        {
            own.emplace(mesh, true);
            meshAccess = own->GetAccess();
        }
        if (IsMeshAccessValid(meshAccess))
        {
            const PolygonMeshMaya view(meshAccess);
            comber.SetDistributionMesh(&view);
            try
            {
                comber.ValidateMirroredSinks(intersector);
            }
            catch (...)
            {
                comber.SetDistributionMesh(nullptr);
                throw;
            }
            comber.SetDistributionMesh(nullptr);
        }
        const int count = comber.GetSinkCount();
        for (int i = 0; i < count; ++i)
        {
            const Commands::SinkValues values = Commands::SinkEditCommand::ReadSinkValues(*node_, i, meshAccess);
            sinks_.push_back({values.position * toWorld, values.direction * toWorld, comber.GetSinkType(i),
                              MirrorAxis(comber, i), !comber.IsMirroredSink(i)});
        }
    }
    // An undo can take the selected sink away: the selection goes with it.
    SetSelectedSink(selected_ >= 0 && selected_ < int(sinks_.size()) ? selected_ : -1);
}

void SinkManipulatorNode::SetSelectedSink(int index)
{
    selected_ = index >= 0 && index < int(sinks_.size()) ? index : -1;
    const bool editable = IsEditable(selected_);
    if (selected_ != -1)
    {
        lastType_ = sinks_[std::size_t(selected_)].type;
        lastMirrorType_ = sinks_[std::size_t(selected_)].mirrorType;
    }
    ShowHandle(positionManip_, editable);
    ShowHandle(typeManip_, editable);
    ShowHandle(symmetryManip_, editable);
    ShowHandle(directionManip_, editable && lastType_ == SurfaceComber::Direct);
    if (node_ != nullptr)
    {
        MFnDependencyNode function(node_->thisMObject());
        MGlobal::executeCommand(MString("HvUpdateSelectedSinkGui \"") + function.name() + "\" " + selected_, false,
                                false);
    }
}

void SinkManipulatorNode::ShowHandle(const MDagPath& handle, bool visible)
{
    MStatus status;
    MFnManip3D manip(handle, &status);
    if (status)
    {
        manip.setVisible(visible);
    }
}

int SinkManipulatorNode::GetComponentCount() const
{
    return int(sinks_.size());
}

void SinkManipulatorNode::DrawSinkLegacy(M3dView& view, std::size_t index)
{
    const SinkDisplay& sink = sinks_[index];
    const bool selected = int(index) == selected_;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPointSize(7.0f);
    const MColor& color = GetSinkColor(selected, sink.editable);
    glColor4f(color.r, color.g, color.b, color.a);
    glBegin(GL_POINTS);
    glVertex3d(sink.position.x, sink.position.y, sink.position.z);
    glEnd();
    if (sink.type != SurfaceComber::Direct)
    {
        glColor4f(SinkGuideColor.r, SinkGuideColor.g, SinkGuideColor.b, SinkGuideColor.a);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xAAAA);
    }
    const MPoint end = sink.position + sink.direction;
    glBegin(GL_LINES);
    glVertex3d(sink.position.x, sink.position.y, sink.position.z);
    glVertex3d(end.x, end.y, end.z);
    glEnd();
    if (selected)
    {
        glColor4f(SinkLabelColor.r, SinkLabelColor.g, SinkLabelColor.b, SinkLabelColor.a);
        view.drawText(GetTypeLabel(sink.type), sink.position + MVector(0.0, -0.7, 0.0), M3dView::kLeft);
        view.drawText(GetMirrorLabel(sink.mirrorType), sink.position + MVector(0.0, -1.0, 0.0), M3dView::kLeft);
    }
    glPopAttrib();
}

void SinkManipulatorNode::DrawComponentsLegacy(const MPxManipulatorNode& manipulator, M3dView& view, const MDagPath&,
                                               M3dView::DisplayStyle, M3dView::DisplayStatus)
{
    MGLuint first = 0;
    manipulator.glFirstHandle(first);
    view.beginGL();
    for (std::size_t i = 0; i < sinks_.size(); ++i)
    {
        manipulator.colorAndName(view, first + MGLuint(i), int(i) != selected_, manipulator.mainColor());
        DrawSinkLegacy(view, i);
    }
    view.endGL();
}

void SinkManipulatorNode::DrawSink(MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frame,
                                   std::size_t index) const
{
    const SinkDisplay& sink = sinks_[index];
    const bool selected = int(index) == selected_;
    drawManager.setLineStyle(MHWRender::MUIDrawManager::kSolid);
    drawManager.setPointSize(7.0f);
    drawManager.setColor(GetSinkColor(selected, sink.editable));
    drawManager.points(MPointArray(1, sink.position), false);
    if (sink.type != SurfaceComber::Direct)
    {
        drawManager.setColor(SinkGuideColor);
        drawManager.setLineStyle(MHWRender::MUIDrawManager::kDashed);
    }
    const MPoint end = sink.position + sink.direction;
    drawManager.line(sink.position, end);
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    const bool placed = frame.worldToViewport(sink.position, ax, ay) && frame.worldToViewport(end, bx, by);
    MVector v(ax - bx, ay - by, 0.0);
    if (placed && v.length() > 0.0)
    {
        v.normalize();
        const MVector w = MVector(v.y, -v.x, 0.0).normal();
        const MPoint b(bx, by, 0.0);
        drawManager.line2d(b, b + ArrowHeadPixels * v + ArrowHeadPixels * w);
        drawManager.line2d(b, b + ArrowHeadPixels * v - ArrowHeadPixels * w);
    }
    if (selected && placed)
    {
        drawManager.setColor(SinkLabelColor);
        drawManager.text2d(MPoint(ax, ay - 20.0), GetTypeLabel(sink.type));
        drawManager.text2d(MPoint(ax, ay - 35.0), GetMirrorLabel(sink.mirrorType));
    }
}

void SinkManipulatorNode::DrawComponents(const MPxManipulatorNode& manipulator, MHWRender::MUIDrawManager& drawManager,
                                         const MHWRender::MFrameContext& frameContext)
{
    MGLuint first = 0;
    manipulator.glFirstHandle(first);
    for (std::size_t i = 0; i < sinks_.size(); ++i)
    {
        drawManager.beginDrawable(first + MGLuint(i), int(i) != selected_);
        DrawSink(drawManager, frameContext, i);
        drawManager.endDrawable();
    }
}

void SinkManipulatorNode::SelectComponent(M3dView&, unsigned int, int index)
{
    SetSelectedSink(index);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
