// The selection context base: target rules, region recording and drawing, and the hand-over on release.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/HvSelectionContext.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MEvent.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MItSelectionList.h>
#include <maya/MSelectionList.h>
#include <maya/MUIDrawManager.h>

#include <cmath>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
/// Lasso points closer than this to the last one are not recorded.
constexpr double LassoTolerance = 5.0;
/// The largest width and height of a click region.
constexpr double RegionClickSize = 5.0;
constexpr int CirclePointCount = 8;
constexpr double RegionFullTurn = 6.28318530717958647692;

MPoint EventPoint(const MEvent& event)
{
    short x = 0, y = 0;
    event.getPosition(x, y);
    return MPoint(x, y, 0.0, 1.0);
}
} // namespace

HvSelectionContext::HvSelectionContext()
{
    // The virtual call reaches the tool's own clean-up: the callback runs only once the tool is made.
    sceneClosing_.Register([this] { DropSceneObjects(); });
}

HvSelectionContext::~HvSelectionContext() = default;

void HvSelectionContext::DropSceneObjects()
{
    regionStarted_ = false;
    contour_.clear();
    contourBounds_.clear();
    CheckStatus(deleteManipulators(), ZANTIV_LOCATION, "deleteManipulators()");
}

void HvSelectionContext::toolOnSetup(MEvent& event)
{
    if (!HasTargetNode())
    {
        UpdateTargetNode();
    }
    MPxContext::toolOnSetup(event);
}

void HvSelectionContext::toolOffCleanup()
{
    deleteManipulators();
    MPxContext::toolOffCleanup();
}

MStatus HvSelectionContext::deleteManipulators()
{
    targetNode_ = MObject::kNullObj;
    return MPxSelectionContext::deleteManipulators();
}

MStatus HvSelectionContext::doPress(MEvent& event)
{
    if (!HasTargetNode())
    {
        return MPxSelectionContext::doPress(event);
    }
    contour_.clear();
    contourBounds_.clear();
    AddContourPoint(EventPoint(event));
    regionStarted_ = true;
    if (selectionMode_ == Marquee)
    {
        beginMarquee(event);
    }
    return MS::kSuccess;
}

MStatus HvSelectionContext::doDrag(MEvent& event)
{
    if (!HasTargetNode())
    {
        return MPxSelectionContext::doDrag(event);
    }
    DragStep(event);
    return MS::kSuccess;
}

MStatus HvSelectionContext::doDrag(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                                   const MHWRender::MFrameContext& context)
{
    if (!HasTargetNode())
    {
        return MPxSelectionContext::doDrag(event, drawManager, context);
    }
    DragStep(event);
    DrawRegion(event, drawManager);
    return MS::kSuccess;
}

MStatus HvSelectionContext::doRelease(MEvent& event)
{
    if (!HasTargetNode())
    {
        return MPxSelectionContext::doRelease(event);
    }
    // A release that ends no region (its press went to Maya's selection, or never came) picks nothing.
    if (!regionStarted_)
    {
        return MS::kSuccess;
    }
    SelectionEnd(event);
    regionStarted_ = false;
    return FinalizeSelection(event);
}

void HvSelectionContext::AddContourPoint(const MPoint& point)
{
    contour_.append(point);
    contourBounds_.expand(point);
}

void HvSelectionContext::DragStep(MEvent& event)
{
    if (!regionStarted_)
    {
        return;
    }
    switch (selectionMode_)
    {
    case Lasso:
    {
        const MPoint p = EventPoint(event);
        if (contour_.length() == 0 || !p.isEquivalent(contour_[contour_.length() - 1], LassoTolerance))
        {
            AddContourPoint(p);
        }
        break;
    }
    case Marquee:
        dragMarquee(event);
        break;
    default:
        // A circle is taken from the press and release positions alone.
        break;
    }
}

void HvSelectionContext::DrawRegion(MEvent& event, MHWRender::MUIDrawManager& drawManager) const
{
    if (!regionStarted_)
    {
        return;
    }
    ZANTIV_REQUIRE(contour_.length() > 0, std::logic_error);
    const MPoint q = EventPoint(event);
    const MPoint c0 = contour_[0];
    drawManager.beginDrawable(MHWRender::MUIDrawManager::kAutomatic, 0);
    drawManager.setColor(MColor(1.0f, 1.0f, 1.0f, 1.0f));
    drawManager.setLineStyle(MHWRender::MUIDrawManager::kDashed);
    switch (selectionMode_)
    {
    case Lasso:
        drawManager.mesh2d(MHWRender::MUIDrawManager::kLineStrip, contour_);
        drawManager.line2d(contour_[contour_.length() - 1], c0);
        break;
    case Marquee:
        drawManager.rect2d(MPoint((c0.x + q.x) / 2.0, (c0.y + q.y) / 2.0), MVector(0.0, 1.0, 0.0), (q.x - c0.x) / 2.0,
                           (q.y - c0.y) / 2.0, false);
        break;
    default:
        drawManager.setPointSize(2.0f);
        drawManager.point2d(c0);
        drawManager.circle2d(c0, (q - c0).length(), false);
        break;
    }
    drawManager.endDrawable();
}

void HvSelectionContext::SelectionEnd(MEvent& event)
{
    switch (selectionMode_)
    {
    case Lasso:
    {
        ZANTIV_REQUIRE(contour_.length() > 0, std::logic_error);
        const MPoint p = EventPoint(event);
        if (!p.isEquivalent(contour_[contour_.length() - 1], LassoTolerance))
        {
            AddContourPoint(p);
        }
        break;
    }
    case Marquee:
    {
        short top = 0, left = 0, bottom = 0, right = 0;
        releaseMarquee(event, top, left, bottom, right);
        contour_.clear();
        contourBounds_.clear();
        AddContourPoint(MPoint(left, top, 0.0, 1.0));
        AddContourPoint(MPoint(right, bottom, 0.0, 1.0));
        break;
    }
    default:
    {
        ZANTIV_REQUIRE(contour_.length() > 0, std::logic_error);
        const MPoint c = contour_[0];
        const MVector r = EventPoint(event) - c;
        const MVector h(r.y, -r.x, 0.0);
        contour_.clear();
        contourBounds_.clear();
        for (int i = 0; i < CirclePointCount; ++i)
        {
            const double a = double(i) * RegionFullTurn / double(CirclePointCount);
            AddContourPoint(c + r * std::cos(a) + h * std::sin(a));
        }
        break;
    }
    }
}

bool HvSelectionContext::IsClick() const
{
    return contourBounds_.width() <= RegionClickSize && contourBounds_.height() <= RegionClickSize;
}

MStatus HvSelectionContext::SetTargetNode(const MObject& node)
{
    // A null node is no target, even for a tool that has none.
    if (!node.isNull() && node == targetNode_)
    {
        return MS::kSuccess;
    }
    deleteManipulators();
    MStatus status;
    MFnDependencyNode fnNode(node, &status);
    if (status)
    {
        MStringArray types;
        GetTargetNodeTypes(types);
        bool accepted = types.length() == 0;
        for (unsigned i = 0; i < types.length() && !accepted; ++i)
        {
            accepted = types[i] == fnNode.typeName();
        }
        if (accepted)
        {
            targetNode_ = node;
        }
        MStringArray attributes;
        GetRequiredAttributes(attributes);
        for (unsigned i = 0; i < attributes.length() && !targetNode_.isNull(); ++i)
        {
            MStatus found;
            fnNode.attribute(attributes[i], &found);
            if (!found)
            {
                targetNode_ = MObject::kNullObj;
            }
        }
    }
    if (targetNode_.isNull())
    {
        setHelpString(InvalidTargetHelp);
        return MStatus(MS::kFailure, InvalidTargetHelp);
    }
    setHelpString(helpString_);
    return MS::kSuccess;
}

bool HvSelectionContext::HasTargetNode() const
{
    return !targetNode_.isNull();
}

void HvSelectionContext::UpdateTargetNode()
{
    MSelectionList selection;
    if (!ZANTIV_CHECK_MSTATUS(MGlobal::getActiveSelectionList(selection)))
    {
        return;
    }
    MStatus status;
    MItSelectionList it(selection, MFn::kInvalid, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return;
    }
    for (; !it.isDone(); it.next())
    {
        MObject node;
        if (!it.getDependNode(node))
        {
            continue;
        }
        MFnDependencyNode fnNode(node, &status);
        if (status && SetTargetNode(node))
        {
            return;
        }
    }
}

MStatus HvSelectionContext::SetHelpString(const MString& help)
{
    helpString_ = help;
    return setHelpString(help);
}

MStatus HvSelectionContext::SetTitleString(const MString& title)
{
    return setTitleString(title);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
