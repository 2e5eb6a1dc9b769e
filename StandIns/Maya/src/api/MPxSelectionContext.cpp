// The selecting handlers of MPxSelectionContext: a press starts a gesture, a release ends it and selects the
// objects it picked as Maya's selection tool does. A click picks the frontmost object under the cursor, a marquee
// every object whose screen extent meets the rectangle; the modifier keys choose how the picked objects change the
// active list, and the change goes through MGlobal::selectCommand, so it is undoable.
#include <maya/M3dView.h>
#include <maya/MBoundingBox.h>
#include <maya/MDagPath.h>
#include <maya/MEvent.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnMesh.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MGlobal.h>
#include <maya/MItDag.h>
#include <maya/MMatrix.h>
#include <maya/MPointArray.h>
#include <maya/MPxSelectionContext.h>
#include <maya/MSelectionList.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace
{

enum SelectionPhase
{
    kPress,
    kDrag,
    kHold,
    kRelease
};

/// Half the side of the square a click picks in.
constexpr int ClickHalfWindow = 2;
/// A gesture no wider and no higher than this is a click.
constexpr int ClickSize = 5;

struct ScreenRect
{
    int left = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int top = std::numeric_limits<int>::min();

    bool IsEmpty() const { return left > right || bottom > top; }
    void Expand(int x, int y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    bool Meets(const ScreenRect& other) const
    {
        return left <= other.right && other.left <= right && bottom <= other.top && other.bottom <= top;
    }
};

/// The object-space bounding box of a shape: its points for meshes and curves, the node's own box otherwise.
MBoundingBox ShapeBounds(const MDagPath& path)
{
    MBoundingBox box;
    MPointArray points;
    if (path.hasFn(MFn::kMesh))
        MFnMesh(path).getPoints(points);
    else if (path.hasFn(MFn::kNurbsCurve))
        MFnNurbsCurve(path).getCVs(points);
    else
        return MFnDagNode(path).boundingBox();
    for (unsigned i = 0; i < points.length(); ++i)
        box.expand(points[i]);
    return box;
}

/// Whether a DAG item is a shape the selection tool can pick: visible, not an intermediate object, no camera or
/// manipulator.
bool IsPickableShape(const MDagPath& path)
{
    if (!path.hasFn(MFn::kShape) || path.hasFn(MFn::kCamera) || path.hasFn(MFn::kPluginManipulatorNode))
        return false;
    return path.isVisible() && !MFnDagNode(path).isIntermediateObject();
}

/// A shape's extent in view pixels and the view-space depth of its box centre; empty when it has no box or lies
/// behind the camera.
ScreenRect ProjectShape(const M3dView& view, const MDagPath& path, double& depth)
{
    ScreenRect rect;
    const MBoundingBox box = ShapeBounds(path);
    // An empty box holds not even its own centre.
    if (!box.contains(box.center()))
        return rect;
    const MMatrix toWorld = path.inclusiveMatrix();
    const MPoint corners[2] = {box.min(), box.max()};
    for (int i = 0; i < 8; ++i)
    {
        const MPoint p(corners[i & 1].x, corners[(i >> 1) & 1].y, corners[(i >> 2) & 1].z);
        short x = 0, y = 0;
        if (view.worldToView(p * toWorld, x, y))
            rect.Expand(x, y);
    }
    MMatrix toView;
    view.modelViewMatrix(toView);
    depth = -(box.center() * toWorld * toView).z;
    return rect;
}

/// The transforms of the shapes the gesture picks: the frontmost one under a click, every one a region meets.
MSelectionList PickObjects(const ScreenRect& region, bool click)
{
    MSelectionList picked;
    const M3dView view = M3dView::active3dView();
    MDagPath front;
    double frontDepth = std::numeric_limits<double>::max();
    for (MItDag it; !it.isDone(); it.next())
    {
        MDagPath path;
        if (!it.getPath(path) || !IsPickableShape(path))
            continue;
        double depth = 0.0;
        const ScreenRect rect = ProjectShape(view, path, depth);
        if (rect.IsEmpty() || !rect.Meets(region) || depth <= 0.0)
            continue;
        MDagPath object = path;
        if (object.length() > 1)
            object.pop();
        if (!click)
            picked.add(object, MObject(), true);
        else if (depth < frontDepth)
        {
            front = object;
            frontDepth = depth;
        }
    }
    if (click && front.isValid())
        picked.add(front);
    return picked;
}

/// Maya's selection keys: none replaces, Shift toggles, Control removes, Shift and Control add.
MGlobal::ListAdjustment AdjustmentOf(const MEvent& event)
{
    const bool shift = event.isModifierShift();
    const bool control = event.isModifierControl();
    if (shift && control)
        return MGlobal::kAddToList;
    if (shift)
        return MGlobal::kXORWithList;
    if (control)
        return MGlobal::kRemoveFromList;
    return MGlobal::kReplaceList;
}

} // namespace

MPxSelectionContext::MPxSelectionContext() = default;
MPxSelectionContext::~MPxSelectionContext() = default;

MStatus MPxSelectionContext::select(MEvent& event, int phase)
{
    short x = 0, y = 0;
    event.getPosition(x, y);
    switch (phase)
    {
    case kPress:
        selecting_ = true;
        startX_ = lastX_ = x;
        startY_ = lastY_ = y;
        return MS::kSuccess;
    case kDrag:
        lastX_ = x;
        lastY_ = y;
        return MS::kSuccess;
    case kRelease:
        break;
    default:
        return MS::kSuccess;
    }
    // A release that ends no gesture selects nothing.
    if (!selecting_)
        return MS::kSuccess;
    selecting_ = false;
    lastX_ = x;
    lastY_ = y;
    ScreenRect region;
    region.Expand(startX_, startY_);
    region.Expand(x, y);
    const bool click = region.right - region.left <= ClickSize && region.top - region.bottom <= ClickSize;
    if (click)
    {
        region = ScreenRect();
        region.Expand(x - ClickHalfWindow, y - ClickHalfWindow);
        region.Expand(x + ClickHalfWindow, y + ClickHalfWindow);
    }
    return MGlobal::selectCommand(PickObjects(region, click), AdjustmentOf(event));
}

MStatus MPxSelectionContext::doPress(MEvent& event)
{
    return select(event, kPress);
}
MStatus MPxSelectionContext::doRelease(MEvent& event)
{
    return select(event, kRelease);
}
MStatus MPxSelectionContext::doDrag(MEvent& event)
{
    return select(event, kDrag);
}
MStatus MPxSelectionContext::doHold(MEvent& event)
{
    return select(event, kHold);
}
MStatus MPxSelectionContext::doPress(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return select(event, kPress);
}
MStatus MPxSelectionContext::doRelease(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return select(event, kRelease);
}
MStatus MPxSelectionContext::doDrag(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return select(event, kDrag);
}
MStatus MPxSelectionContext::doHold(MEvent& event, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&)
{
    return select(event, kHold);
}

void MPxSelectionContext::startPoint(short& x, short& y) const
{
    x = startX_;
    y = startY_;
}

void MPxSelectionContext::lastDragPoint(short& x, short& y) const
{
    x = lastX_;
    y = lastY_;
}
