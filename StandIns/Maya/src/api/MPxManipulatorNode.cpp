// Manipulator nodes: made in the scene as DAG nodes that scene files leave out.
#include <maya/MPxManipulatorNode.h>

#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/graph/Panels.h"
#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/SetStatus.h"
#include "StandIns/Maya/src/render/LegacyGl.h"

#include <maya/MColor.h>

namespace
{
/// The first name of the next manipulator's block; 0 names no handle, so the blocks start one block up.
MGLuint NextHandleBlock()
{
    static MGLuint next = 0;
    next += MPxManipulatorNode::HostHandleBlock;
    if (next == 0)
        next = MPxManipulatorNode::HostHandleBlock;
    return next;
}
} // namespace

MPxManipulatorNode::MPxManipulatorNode()
    : firstHandle_(NextHandleBlock())
{
}

MPxManipulatorNode::~MPxManipulatorNode() = default;

MPxManipulatorNode* MPxManipulatorNode::newManipulator(const MString& manipName, MObject& manipObject, MStatus* status)
{
    using namespace MayaHost;
    Session& session = Session::Get();
    const NodeType* type = session.findNodeType(manipName.asChar());
    if (!type || type->apiType != MFn::kPluginManipulatorNode)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, std::string(manipName.asChar()) + " is no manipulator type"));
        return nullptr;
    }
    MStatus made;
    NodePtr node =
        session.scene().createNode(manipName.asChar(), std::string(manipName.asChar()) + "#", nullptr, &made);
    if (!node)
    {
        SetStatus(status, made);
        return nullptr;
    }
    node->doNotWrite = true;
    manipObject = MObject(node);
    SetStatus(status, MS::kSuccess);
    return dynamic_cast<MPxManipulatorNode*>(node->user);
}

MStatus MPxManipulatorNode::mouseRayWorld(MPoint& linePoint, MVector& lineDirection) const
{
    const MayaHost::Panel& panel = MayaHost::Panels::Get().focused();
    MStatus status;
    const M3dView view = M3dView::active3dView(&status);
    MPoint farPoint;
    if (!status || !view.viewToWorld(short(panel.pointerX), short(panel.pointerY), linePoint, farPoint))
        return MStatus(MS::kFailure, "the active view has no camera");
    lineDirection = (farPoint - linePoint).normal();
    return MS::kSuccess;
}

void MPxManipulatorNode::draw(M3dView&, const MDagPath&, M3dView::DisplayStyle, M3dView::DisplayStatus) {}

void MPxManipulatorNode::preDrawUI(const M3dView&) {}

void MPxManipulatorNode::drawUI(MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&) const {}

MStatus MPxManipulatorNode::doPress(M3dView&)
{
    return MS::kUnknownParameter;
}

MStatus MPxManipulatorNode::doDrag(M3dView&)
{
    return MS::kUnknownParameter;
}

MStatus MPxManipulatorNode::doRelease(M3dView&)
{
    return MS::kUnknownParameter;
}

MStatus MPxManipulatorNode::glFirstHandle(MGLuint& firstHandle) const
{
    firstHandle = firstHandle_;
    return MS::kSuccess;
}

MStatus MPxManipulatorNode::glActiveName(MGLuint& name) const
{
    if (activeName_ == 0)
        return MStatus(MS::kFailure, "no handle of the manipulator is active");
    name = activeName_;
    return MS::kSuccess;
}

void MPxManipulatorNode::colorAndName(M3dView& view, MGLuint glName, bool glNameIsPickable, short colorIndex) const
{
    const MColor color = view.colorAtIndex(unsigned(colorIndex), M3dView::kActiveColors);
    MayaHost::MakeLegacyColorCurrent(color.r, color.g, color.b, color.a);
    MayaHost::LoadLegacySelectionName(glNameIsPickable ? glName : 0);
}

short MPxManipulatorNode::mainColor() const
{
    return 13;
}
