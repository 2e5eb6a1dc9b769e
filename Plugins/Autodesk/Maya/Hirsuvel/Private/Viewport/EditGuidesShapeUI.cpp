#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/EditGuidesShapeUI.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/LegacyControlPointDrawing.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/LegacyViewHelpers.h"
#include "Private/GuideEditing/GuideControlPointsData.h"
#include "Private/Hair/HairSelectionStatus.h"
#include "Private/StrandGroupApplicationTester.h"

#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MIntArray.h>
#include <maya/MObjectArray.h>
#include <maya/MSelectionMask.h>

#include <algorithm>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

using Zantiv::Hirsuvel::GuideControlPointsData;
using Zantiv::Hirsuvel::Vector3;

constexpr MFn::Type ControlPointComponentType = MFn::kCurveEPComponent;

// Colour indices of the active colour table.
constexpr short AllControlPointsColor = 8;
constexpr short SelectedControlPointsColor = 16;
constexpr short SpanEndsColor = 15;

void AddControlPointRequest(MDrawRequestQueue& queue, const MDrawRequest& prototype, int token, short colorIndex,
                            M3dView::DisplayStatus status, const MObject* component = nullptr)
{
    MDrawRequest request = prototype;
    request.setToken(token);
    request.setColor(colorIndex, M3dView::kActiveColors);
    request.setDisplayStatus(status);
    if (component != nullptr)
    {
        request.setComponent(*component);
    }
    queue.add(request);
}

MPoint ControlPointPosition(const GuideControlPointsData& data, int index)
{
    const Vector3 p = data.GetControlPoint(index);
    return MPoint(p.x(), p.y(), p.z());
}

// Which of count control points a request draws: all of them without a component, else the component's elements
// that are control points.
StrandFlags MarkedControlPoints(const MObject& component, int count)
{
    if (component.isNull())
    {
        return StrandFlags(std::size_t(count), true);
    }
    StrandFlags marked(std::size_t(count), false);
    MIntArray elements;
    MFnSingleIndexedComponent(component).getElements(elements);
    for (unsigned i = 0; i < elements.length(); ++i)
    {
        if (elements[i] >= 0 && elements[i] < count)
        {
            marked[std::size_t(elements[i])] = true;
        }
    }
    return marked;
}

// The control points of the guides that may be picked: neither hidden nor frozen, nor facing away from the view
// (toView takes object space to view space) when back-facing guides are ignored.
PickCandidates PickableControlPoints(const Hair& hair, const GuideControlPointsData& data, bool ignoreBackFacing,
                                     const MMatrix& toView)
{
    const Zantiv::Hirsuvel::HairSelectionStatus status(hair, false, true, true);
    const int count = std::min({data.GetControlPointCount(), hair.GetStrandCount(), status.GetStrandCount()});
    PickCandidates candidates;
    for (int index = 0; index < count; ++index)
    {
        const int id = status.GetStrandId(index);
        if (status.IsStrandHidden(id) || status.IsStrandFrozen(id) ||
            (ignoreBackFacing && StrandFacesAway(hair, index, toView)))
        {
            continue;
        }
        candidates.Add(index, ControlPointPosition(data, index));
    }
    return candidates;
}

} // namespace

void* EditGuidesShapeUI::Create()
{
    return new EditGuidesShapeUI();
}

EditGuidesShapeUI::~EditGuidesShapeUI() = default;

void EditGuidesShapeUI::getDrawRequests(const MDrawInfo& info, bool objectAndActiveOnly, MDrawRequestQueue& queue)
{
    EditGuidesShape* shape = GetEditShape();
    if (shape == nullptr || !IsStackNodeDisplayed(shape->thisMObject()) || shape->GetHideGuides())
    {
        return;
    }
    HairShapeUI::getDrawRequests(info, objectAndActiveOnly, queue);
    // Missing hair was reported by the hair shape's requests.
    Hair* hair = GetHair();
    if (hair == nullptr || hair->GetVertexCount() == 0)
    {
        return;
    }
    MDrawRequest prototype = info.getPrototype(*this);
    MDrawData data;
    getDrawData(hair, data);
    prototype.setDrawData(data);
    if (!info.objectDisplayStatus(M3dView::kDisplayMeshes) || objectAndActiveOnly)
    {
        return;
    }
    if (info.displayStyle() == M3dView::kPoints || info.displayStatus() == M3dView::kHilite)
    {
        AddControlPointRequest(queue, prototype, DrawControlPointsToken, AllControlPointsColor, M3dView::kDormant);
    }
    if (!shape->hasActiveComponents())
    {
        return;
    }
    const MObjectArray components = shape->activeComponents();
    for (unsigned i = 0; i < components.length(); ++i)
    {
        const MObject& component = components[i];
        if (component.apiType() == ControlPointComponentType)
        {
            AddControlPointRequest(queue, prototype, DrawControlPointsToken, SelectedControlPointsColor,
                                   M3dView::kActive, &component);
            AddControlPointRequest(queue, prototype, DrawEndControlPointsToken, SpanEndsColor, M3dView::kActive,
                                   &component);
        }
    }
}

bool EditGuidesShapeUI::select(MSelectInfo& selectInfo, MSelectionList& selectionList,
                               MPointArray& worldSpacePoints) const
{
    const M3dView::DisplayStatus status = selectInfo.displayStatus();
    EditGuidesShape* shape = GetEditShape();
    if ((status != M3dView::kHilite && status != M3dView::kActiveComponent) || shape == nullptr)
    {
        return false;
    }
    const bool byGroup = shape->GetSelectByGroup();
    switch (shape->GetEditMode())
    {
    case GuidesEditMode::Strand:
        return SelectControlPoints(selectInfo, selectionList, worldSpacePoints, byGroup);
    case GuidesEditMode::Root:
    case GuidesEditMode::Brush:
        return SelectGuides(selectInfo, selectionList, worldSpacePoints, byGroup);
    default:
        return false;
    }
}

void EditGuidesShapeUI::DrawHairVertices(const MDrawRequest& request, M3dView& view) const
{
    EditGuidesShape* shape = GetEditShape();
    if (shape != nullptr && shape->GetShowVertexTicks() && request.component().isNull())
    {
        HairShapeUI::DrawHairVertices(request, view);
    }
}

void EditGuidesShapeUI::DrawControlPoints(const MDrawRequest& request, M3dView& view, bool endPoints) const
{
    EditGuidesShape* shape = GetEditShape();
    Hair* hair = GetHair();
    if (shape == nullptr || hair == nullptr)
    {
        return;
    }
    const GuideControlPointsData& data = shape->GetControlPointsData();
    const StrandFlags marked = MarkedControlPoints(request.component(), data.GetControlPointCount());
    if (!view.beginGL())
    {
        return;
    }
    {
        const LightingOff lighting;
        const PointSizeScope pointSize(endPoints || request.displayStatus() == M3dView::kDormant ? 3.0f : 4.0f);
        if (endPoints)
        {
            DrawSelectedEndControlPoints(data, *hair, shape->GetGuidesEditor(), marked);
        }
        else
        {
            DrawSelectedControlPoints(data, marked);
        }
    }
    view.endGL();
}

bool EditGuidesShapeUI::SelectControlPoints(MSelectInfo& selectInfo, MSelectionList& selectionList,
                                            MPointArray& worldSpacePoints, bool byGroup) const
{
    EditGuidesShape* shape = GetEditShape();
    const Hair* hair = GetHair();
    if (shape == nullptr || hair == nullptr)
    {
        return false;
    }
    M3dView view = selectInfo.view();
    MFnSingleIndexedComponent fnComponent;
    MObject component = fnComponent.create(ControlPointComponentType);
    const bool single = selectInfo.singleSelection();
    // Object space to view space: the back-facing test and the nearest pick both use it.
    const MMatrix alignment = selectInfo.getAlignmentMatrix();
    const GuideControlPointsData& data = shape->GetControlPointsData();
    const bool ignoreBackFacing = shape->IgnoresBackfacingStrands();
    Zantiv::Hirsuvel::StrandGroupApplicationTester tester;
    if (byGroup)
    {
        tester.Set(hair);
    }
    const PickCandidates candidates = PickableControlPoints(*hair, data, ignoreBackFacing, alignment);
    const std::vector<int> hits = PointsHit(view, candidates);
    NearestPick nearest;
    for (const int index : hits)
    {
        const int group = byGroup ? tester.GetStrandGroup(index) : 0;
        if (group != 0 && !AddStrandGroup(tester, group, fnComponent))
        {
            return false;
        }
        if (single)
        {
            nearest.Offer(index, AlignedDepth(ControlPointPosition(data, index), alignment));
        }
        else
        {
            fnComponent.addElement(index);
        }
    }
    if (hits.empty())
    {
        return false;
    }

    const MDagPath path = selectInfo.multiPath();
    MPoint selectionPoint;
    if (single)
    {
        fnComponent.addElement(*nearest.index);
        selectionPoint = ControlPointPosition(data, *nearest.index) * path.inclusiveMatrix();
    }
    MSelectionList item;
    item.add(path, component);
    selectInfo.addSelection(item, selectionPoint, selectionList, worldSpacePoints,
                            MSelectionMask(MSelectionMask::kSelectComponentsMask), true);
    return true;
}

bool EditGuidesShapeUI::SelectGuides(MSelectInfo& selectInfo, MSelectionList& selectionList,
                                     MPointArray& worldSpacePoints, bool byGroup) const
{
    EditGuidesShape* shape = GetEditShape();
    if (shape == nullptr)
    {
        return false;
    }
    const bool componentMode = shape->IsInComponentMode();
    if (!SelectStrands(selectInfo, selectionList, worldSpacePoints, componentMode, byGroup))
    {
        return false;
    }
    if (componentMode)
    {
        return true;
    }
    MSelectionList item;
    item.add(selectInfo.multiPath());
    MPoint selectionPoint;
    if (selectInfo.singleSelection())
    {
        selectionPoint = shape->boundingBox().center() * selectInfo.selectPath().inclusiveMatrix();
    }
    selectInfo.addSelection(item, selectionPoint, selectionList, worldSpacePoints,
                            MSelectionMask(MSelectionMask::kSelectMeshes), false);
    return true;
}

EditGuidesShape* EditGuidesShapeUI::GetEditShape() const
{
    return dynamic_cast<EditGuidesShape*>(GetShape());
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
