#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/PartingManipulatorNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/PartingEditCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/PartingManipulatorContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/ManipulatorGesture.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/PartingThresholdManipulatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SelectComponentManipulatorNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <GL/gl.h>

#include <maya/MFnDependencyNode.h>
#include <maya/MFnFreePointTriadManip.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnRotateManip.h>
#include <maya/MGlobal.h>
#include <maya/MTransformationMatrix.h>
#include <maya/MUIDrawManager.h>

#include <cmath>
#include <exception>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{
MManipData PartingTriple(const MVector& value)
{
    MFnNumericData numbers;
    MObject data = numbers.create(MFnNumericData::k3Double);
    numbers.setData3Double(value.x, value.y, value.z);
    return MManipData(data);
}

void DrawLegacyParting(const PartingDisplay& parting)
{
    double frame[4][4];
    parting.frame.get(frame);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixd(&frame[0][0]);
    glBegin(GL_POINTS);
    glVertex3d(0.0, 0.0, 0.0);
    glEnd();
    const double t = parting.threshold;
    glBegin(GL_LINE_LOOP);
    glVertex3d(-t, 0.0, 0.0);
    glVertex3d(-t, PartingPlaneHeight, 0.0);
    glVertex3d(t, PartingPlaneHeight, 0.0);
    glVertex3d(t, 0.0, 0.0);
    glEnd();
    glPopMatrix();
}
} // namespace

const MColor& PartingManipulatorNode::GetPartingColor(bool selected)
{
    static const MColor yellow(1.0f, 1.0f, 0.0f);
    static const MColor red(1.0f, 0.0f, 0.0f);
    return selected ? yellow : red;
}

MStatus PartingManipulatorNode::createChildren()
{
    positionManip_ = addFreePointTriadManip("partingPositionManip", "partingPosition");
    rotationManip_ = addRotateManip("partingRotationManip", "partingRotation");
    MPxManipulatorNode* threshold = nullptr;
    addMPxManipulatorNode(PartingThresholdManipulatorNode::TypeName, "partingThresholdManip", threshold);
    thresholdManip_ = dynamic_cast<PartingThresholdManipulatorNode*>(threshold);
    MPxManipulatorNode* select = nullptr;
    addMPxManipulatorNode(SelectComponentManipulatorNode::TypeName, "partingSelectManip", select);
    if (auto* selectComponent = dynamic_cast<SelectComponentManipulatorNode*>(select))
    {
        selectComponent->SetOwner(this);
    }
    return MS::kSuccess;
}

MStatus PartingManipulatorNode::connectToDependNode(const MObject& node)
{
    MPlug dummy = GetPlug(node, "dummyManipAttribute");
    if (dummy.isNull())
    {
        MGlobal::displayError("Could not find the dummy plug!");
        return MS::kFailure;
    }
    MStatus status;
    MFnDependencyNode function(node, &status);
    node_ = status ? dynamic_cast<HairFromGuidesNode*>(function.userNode()) : nullptr;
    addManipToPlugConversionCallback(
        dummy, static_cast<manipToPlugConversionCallback>(&PartingManipulatorNode::ConvertManipToDummyPlug));
    MFnRotateManip rotation(rotationManip_);
    rotation.setRotateMode(MFnRotateManip::kObjectSpace);
    const auto position =
        static_cast<plugToManipConversionCallback>(&PartingManipulatorNode::GetSelectedPartingPosition);
    addPlugToManipConversionCallback(MFnFreePointTriadManip(positionManip_).pointIndex(), position);
    addPlugToManipConversionCallback(rotation.rotationCenterIndex(), position);
    addPlugToManipConversionCallback(
        rotation.rotationIndex(),
        static_cast<plugToManipConversionCallback>(&PartingManipulatorNode::GetSelectedPartingRotation));
    SetSelectedParting(-1);
    finishAddingManips();
    MPxManipContainer::connectToDependNode(node);
    return MS::kSuccess;
}

MManipData PartingManipulatorNode::GetSelectedPartingPosition(unsigned int)
{
    return PartingTriple(node_ != nullptr && selected_ != -1 ? node_->GetPartingPosition(selected_) : MVector::zero);
}

MManipData PartingManipulatorNode::GetSelectedPartingRotation(unsigned int)
{
    return PartingTriple(node_ != nullptr && selected_ != -1 ? node_->GetPartingRotation(selected_) : MVector::zero);
}

MManipData PartingManipulatorNode::ConvertManipToDummyPlug(unsigned int)
{
    try
    {
        ApplyHandles();
    }
    catch (const std::exception& error)
    {
        MGlobal::displayError(MString("The parting could not be moved: ") + error.what());
    }
    catch (...)
    {
        MGlobal::displayError("The parting could not be moved");
    }
    return PartingTriple(MVector::zero);
}

void PartingManipulatorNode::ApplyHandles()
{
    if (command_ == nullptr || node_ == nullptr)
    {
        return;
    }
    const MObject mesh = node_->GetInputMesh();
    if (mesh.isNull())
    {
        return;
    }
    const MMatrix toObject = node_->GetInputMatrix().inverse();
    MPoint point;
    getConverterManipValue(MFnFreePointTriadManip(positionManip_).pointIndex(), point);
    MEulerRotation rotation;
    getConverterManipValue(MFnRotateManip(rotationManip_).rotationIndex(), rotation);
    const MEulerRotation objectRotation =
        MTransformationMatrix(rotation.asMatrix() * toObject).eulerRotation().reorder(MEulerRotation::kXYZ);
    GestureMeshSnap::Snap snap;
    if (!snap_.ClosestPoint(mesh, point * toObject, snap))
    {
        return;
    }
    Commands::PartingValues values = command_->GetValues();
    values.faceIndex = snap.triangle;
    values.coordinates = snap.coordinates;
    values.rotation = objectRotation.asVector();
    command_->SetValues(values);
    command_->redoIt();
}

PartingManipulatorNode::~PartingManipulatorNode()
{
    delete command_;
}

MStatus PartingManipulatorNode::doPress()
{
    MPxManipContainer::doPress();
    snap_.Begin();
    command_ = nullptr;
    if (context_ == nullptr || node_ == nullptr || selected_ == -1)
    {
        return MS::kSuccess;
    }
    command_ = OpenModifyGesture(context_->NewEditCommand(), this, node_->thisMObject(), selected_,
                                 Commands::PartingEditCommand::ReadPartingValues(*node_, selected_));
    return MS::kSuccess;
}

MStatus PartingManipulatorNode::doDrag()
{
    MPxManipContainer::doDrag();
    if (command_ != nullptr && thresholdManip_ != nullptr)
    {
        Commands::PartingValues values = command_->GetValues();
        values.threshold = std::fabs(thresholdManip_->GetThreshold());
        command_->SetValues(values);
        command_->redoIt();
    }
    return MS::kSuccess;
}

MStatus PartingManipulatorNode::doRelease()
{
    MPxManipContainer::doRelease();
    snap_.End();
    CloseModifyGesture(command_);
    return MS::kSuccess;
}

void PartingManipulatorNode::UpdatePartings()
{
    partings_.clear();
    if (node_ != nullptr)
    {
        const int count = node_->GetPartingCount();
        partings_.reserve(std::size_t(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
        {
            partings_.push_back(PartingDisplay::Make(MPoint(node_->GetPartingPosition(i)), node_->GetPartingRotation(i),
                                                     node_->GetPartingThreshold(i)));
        }
    }
    // An undo can take the selected parting away: the selection goes with it.
    SetSelectedParting(selected_ >= 0 && selected_ < int(partings_.size()) ? selected_ : -1);
}

void PartingManipulatorNode::SetSelectedParting(int index)
{
    selected_ = index >= 0 && index < int(partings_.size()) ? index : -1;
    if (thresholdManip_ != nullptr)
    {
        thresholdManip_->SetParting(selected_ == -1 ? nullptr : &partings_[std::size_t(selected_)]);
        if (selected_ != -1)
        {
            thresholdManip_->SetThreshold(partings_[std::size_t(selected_)].threshold);
        }
    }
    ShowHandles(selected_ != -1);
}

void PartingManipulatorNode::ShowHandles(bool visible)
{
    for (const MDagPath* handle : {&positionManip_, &rotationManip_})
    {
        MStatus status;
        MFnManip3D manip(*handle, &status);
        if (status)
        {
            manip.setVisible(visible);
        }
    }
}

int PartingManipulatorNode::GetComponentCount() const
{
    return int(partings_.size());
}

void PartingManipulatorNode::DrawComponents(const MPxManipulatorNode& manipulator,
                                            MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext&)
{
    MGLuint first = 0;
    manipulator.glFirstHandle(first);
    for (std::size_t i = 0; i < partings_.size(); ++i)
    {
        const PartingDisplay& parting = partings_[i];
        const bool selected = int(i) == selected_;
        drawManager.beginDrawable(first + MGLuint(i), !selected);
        drawManager.setLineStyle(MHWRender::MUIDrawManager::kSolid);
        drawManager.setPointSize(7.0f);
        drawManager.setColor(GetPartingColor(selected));
        drawManager.points(MPointArray(1, parting.position), false);
        drawManager.rect(parting.position + (PartingPlaneHeight / 2.0) * parting.normal, parting.normal, parting.side,
                         parting.threshold, PartingPlaneHeight / 2.0, false);
        drawManager.endDrawable();
    }
}

void PartingManipulatorNode::DrawComponentsLegacy(const MPxManipulatorNode& manipulator, M3dView& view, const MDagPath&,
                                                  M3dView::DisplayStyle, M3dView::DisplayStatus)
{
    MGLuint first = 0;
    manipulator.glFirstHandle(first);
    view.beginGL();
    for (std::size_t i = 0; i < partings_.size(); ++i)
    {
        const bool selected = int(i) == selected_;
        manipulator.colorAndName(view, first + MGLuint(i), !selected, manipulator.mainColor());
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPointSize(7.0f);
        glLineWidth(1.0f);
        const MColor& color = GetPartingColor(selected);
        glColor4f(color.r, color.g, color.b, color.a);
        DrawLegacyParting(partings_[i]);
        glPopAttrib();
    }
    view.endGL();
}

void PartingManipulatorNode::SelectComponent(M3dView&, unsigned int, int index)
{
    SetSelectedParting(index);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
