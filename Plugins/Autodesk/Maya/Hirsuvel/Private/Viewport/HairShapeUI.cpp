#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairShapeUI.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairDataIterator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/LegacyViewHelpers.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Private/Hair/HairSelectionStatus.h"
#include "Private/StrandGroupApplicationTester.h"

#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MObjectArray.h>
#include <maya/MSelectionMask.h>

// GLEW alone declares OpenGL (gl.h before it would clash with files that load GL entry points).
#include <GL/glew.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

constexpr MFn::Type StrandComponentType = MFn::kMeshPolygonComponent;
constexpr MFn::Type VertexComponentType = MFn::kMeshVertComponent;

// The colour of the main request for a display status; false keeps the prototype's colour.
bool StatusColor(M3dView::DisplayStatus status, short& index, M3dView::ColorTable& table)
{
    table = M3dView::kActiveColors;
    switch (status)
    {
    case M3dView::kActive:
        index = 15;
        return true;
    case M3dView::kDormant:
        index = 4;
        table = M3dView::kTemplateColor;
        return true;
    case M3dView::kHilite:
        index = 17;
        return true;
    case M3dView::kLead:
        index = 18;
        return true;
    case M3dView::kActiveAffected:
        index = 8;
        return true;
    default:
        return false;
    }
}

void AddRequest(MDrawRequestQueue& queue, const MDrawRequest& prototype, int token, short colorIndex,
                const MObject* component = nullptr)
{
    MDrawRequest request = prototype;
    request.setToken(token);
    request.setColor(colorIndex, M3dView::kActiveColors);
    if (component != nullptr)
    {
        request.setComponent(*component);
    }
    queue.add(request);
}

bool HitsStrand(M3dView& view, const Hair& hair, int strand)
{
    view.beginSelect();
    hair.DrawStrands(strand, 1, false);
    return view.endSelect() > 0;
}

} // namespace

void* HairShapeUI::Create()
{
    return new HairShapeUI();
}

void HairShapeUI::getDrawRequests(const MDrawInfo& info, bool objectAndActiveOnly, MDrawRequestQueue& queue)
{
    Hair* hair = GetHair();
    if (!ZANTIV_CHECK(hair != nullptr) || hair->GetVertexCount() == 0)
    {
        return;
    }
    MPxSurfaceShape* shape = GetShape();
    if (!IsStackNodeDisplayed(shape->thisMObject()))
    {
        return;
    }
    const M3dView::DisplayStatus status = info.displayStatus();
    const M3dView::DisplayStyle style = info.displayStyle();
    MDrawRequest prototype = info.getPrototype(*this);
    MDrawData data;
    getDrawData(hair, data);
    prototype.setDrawData(data);
    if (!info.objectDisplayStatus(M3dView::kDisplayMeshes))
    {
        return;
    }

    MDrawRequest main = prototype;
    short colorIndex = 0;
    M3dView::ColorTable table = M3dView::kActiveColors;
    if (style == M3dView::kBoundingBox)
    {
        main.setToken(DrawBoundingBoxToken);
    }
    else
    {
        main.setToken(DrawHairToken);
        if (StatusColor(status, colorIndex, table))
        {
            main.setColor(colorIndex, table);
        }
    }
    queue.add(main);

    if (objectAndActiveOnly)
    {
        return;
    }
    if (style == M3dView::kPoints || status == M3dView::kHilite)
    {
        AddRequest(queue, prototype, DrawVerticesToken, 8);
    }
    if (!shape->hasActiveComponents())
    {
        return;
    }
    const MObjectArray components = shape->activeComponents();
    for (unsigned i = 0; i < components.length(); ++i)
    {
        const MObject& component = components[i];
        if (component.apiType() == VertexComponentType)
        {
            AddRequest(queue, prototype, DrawVerticesToken, 16, &component);
        }
        else if (component.apiType() == StrandComponentType)
        {
            AddRequest(queue, prototype, DrawHairToken, 15, &component);
        }
    }
}

void HairShapeUI::draw(const MDrawRequest& request, M3dView& view) const
{
    switch (request.token())
    {
    case DrawVerticesToken:
        DrawHairVertices(request, view);
        break;
    case DrawControlPointsToken:
        DrawControlPoints(request, view, false);
        break;
    case DrawEndControlPointsToken:
        DrawControlPoints(request, view, true);
        break;
    case DrawBoundingBoxToken:
        DrawBoundingBox(request, view);
        break;
    default:
        DrawHair(request, view);
        break;
    }
}

bool HairShapeUI::select(MSelectInfo& selectInfo, MSelectionList& selectionList, MPointArray& worldSpacePoints) const
{
    MSelectionList hilited;
    if (MGlobal::selectionMode() != MGlobal::kSelectComponentMode ||
        (MGlobal::getHiliteList(hilited) && hilited.length() == 0))
    {
        return SelectStrands(selectInfo, selectionList, worldSpacePoints, false, false);
    }
    return false;
}

void HairShapeUI::drawUV(M3dView&, const MTextureEditorDrawInfo&) const {}

void HairShapeUI::DrawHair(const MDrawRequest& request, M3dView& view) const
{
    const Hair* hair = GetHair();
    if (hair == nullptr || !view.beginGL())
    {
        return;
    }
    {
        const LightingOff lighting;
        MObject component = request.component();
        if (component.isNull())
        {
            hair->DrawAllStrands();
        }
        else
        {
            const MFnSingleIndexedComponent fnComponent(component);
            MIntArray elements;
            fnComponent.getElements(elements);
            for (unsigned i = 0; i < elements.length(); ++i)
            {
                if (elements[i] >= 0 && elements[i] < hair->GetStrandCount())
                {
                    hair->DrawStrands(elements[i], 1, false);
                }
            }
        }
    }
    view.endGL();
}

void HairShapeUI::DrawHairVertices(const MDrawRequest& request, M3dView& view) const
{
    const Hair* hair = GetHair();
    if (hair == nullptr || !view.beginGL())
    {
        return;
    }
    {
        const LightingOff lighting;
        MObject component = request.component();
        const PointSizeScope pointSize(component.isNull() ? 2.0f : 4.0f);
        if (component.isNull())
        {
            hair->DrawAllStrandPoints();
        }
        else
        {
            const int vertexCount = hair->GetVertexCount();
            StrandFlags flags(std::size_t(vertexCount), false);
            const MFnSingleIndexedComponent fnComponent(component);
            MIntArray elements;
            fnComponent.getElements(elements);
            for (unsigned i = 0; i < elements.length(); ++i)
            {
                if (elements[i] >= 0 && elements[i] < vertexCount)
                {
                    flags[std::size_t(elements[i])] = true;
                }
            }
            hair->DrawSelectedVertices(flags);
        }
    }
    view.endGL();
}

void HairShapeUI::DrawControlPoints(const MDrawRequest&, M3dView&, bool) const {}

void HairShapeUI::DrawBoundingBox(const MDrawRequest&, M3dView& view) const
{
    const MPxSurfaceShape* shape = GetShape();
    if (shape == nullptr)
    {
        return;
    }
    const MBoundingBox box = shape->boundingBox();
    if (!view.beginGL())
    {
        return;
    }
    const MPoint low = box.min();
    const float x0 = float(low.x), y0 = float(low.y), z0 = float(low.z);
    const float x1 = x0 + float(box.width()), y1 = y0 + float(box.height()), z1 = z0 + float(box.depth());
    for (const float z : {z0, z1})
    {
        glBegin(GL_LINE_LOOP);
        glVertex3f(x0, y0, z);
        glVertex3f(x1, y0, z);
        glVertex3f(x1, y1, z);
        glVertex3f(x0, y1, z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}})
    {
        glVertex3f(x, y, z0);
        glVertex3f(x, y, z1);
    }
    glEnd();
    view.endGL();
}

bool HairShapeUI::SelectControlPoints(MSelectInfo& selectInfo, MSelectionList& selectionList,
                                      MPointArray& worldSpacePoints, bool) const
{
    const Hair* hair = GetHair();
    if (hair == nullptr || hair->GetVertexCount() == 0 || hair->GetStrandCount() == 0)
    {
        return false;
    }
    MFnSingleIndexedComponent fnComponent;
    MObject component = fnComponent.create(VertexComponentType);
    const bool single = selectInfo.singleSelection();
    const MMatrix alignment = single ? selectInfo.getAlignmentMatrix() : MMatrix();
    M3dView view = selectInfo.view();
    NearestPick nearest;
    bool hit = false;
    for (int strand = 0; strand < hair->GetStrandCount(); ++strand)
    {
        const int pointCount = int(hair->GetStrandPointCount(strand));
        for (int point = 0; point < pointCount; ++point)
        {
            const MPoint p = hair->GetStrandPointInObjectCoordinates(strand, point);
            if (!HitsPoint(view, p))
            {
                continue;
            }
            hit = true;
            const int vertex = hair->GetVertexIndex(strand, point);
            if (single)
            {
                nearest.Offer(vertex, AlignedDepth(p, alignment));
            }
            else
            {
                fnComponent.addElement(vertex);
            }
        }
    }
    if (!hit)
    {
        return false;
    }
    const MDagPath path = selectInfo.multiPath();
    MPoint selectionPoint;
    if (single)
    {
        fnComponent.addElement(*nearest.index);
        selectionPoint = GetObjectSpaceVertex(*hair, *nearest.index) * path.inclusiveMatrix();
    }
    MSelectionList item;
    item.add(path, component);
    selectInfo.addSelection(item, selectionPoint, selectionList, worldSpacePoints,
                            MSelectionMask(MSelectionMask::kSelectComponentsMask), true);
    return true;
}

bool HairShapeUI::SelectStrands(MSelectInfo& selectInfo, MSelectionList& selectionList, MPointArray& worldSpacePoints,
                                bool asComponents, bool byGroup) const
{
    const Hair* hair = GetHair();
    if (hair == nullptr || hair->GetStrandCount() == 0)
    {
        return false;
    }
    M3dView view = selectInfo.view();
    MFnSingleIndexedComponent fnComponent;
    MObject component = fnComponent.create(StrandComponentType);
    const bool single = selectInfo.singleSelection();
    const MMatrix alignment = selectInfo.getAlignmentMatrix();
    MMatrix modelView;
    view.modelViewMatrix(modelView);
    const auto* hairShape = dynamic_cast<const HairShape*>(GetShape());
    const bool ignoreBackFacing = hairShape != nullptr && hairShape->IgnoresBackfacingStrands();
    Zantiv::Hirsuvel::StrandGroupApplicationTester tester;
    if (byGroup)
    {
        tester.Set(hair);
    }
    const Zantiv::Hirsuvel::HairSelectionStatus status(*hair, false, true, true);

    NearestPick nearest;
    bool hit = false;
    const int strandCount = std::min(hair->GetStrandCount(), status.GetStrandCount());
    for (int strand = 0; strand < strandCount; ++strand)
    {
        const int id = status.GetStrandId(strand);
        if (status.IsStrandHidden(id) || status.IsStrandFrozen(id))
        {
            continue;
        }
        if ((ignoreBackFacing && StrandFacesAway(*hair, strand, modelView)) || !HitsStrand(view, *hair, strand))
        {
            continue;
        }
        const int group = byGroup ? tester.GetStrandGroup(strand) : 0;
        if (group != 0)
        {
            if (!AddStrandGroup(tester, group, fnComponent))
            {
                return false;
            }
        }
        else if (single)
        {
            nearest.Offer(strand,
                          AlignedDepth(GetObjectSpaceVertex(*hair, hair->GetVertexIndex(strand, 0)), alignment));
        }
        else if (!asComponents)
        {
            hit = true;
            break;
        }
        else
        {
            if (!ZANTIV_CHECK_MSTATUS_TEXT(fnComponent.addElement(strand), "fnComponent.addElement( strandIndex )"))
            {
                return false;
            }
        }
        hit = true;
    }
    if (!hit)
    {
        return false;
    }

    MSelectionList item;
    MPoint selectionPoint;
    if (asComponents)
    {
        const MDagPath path = selectInfo.multiPath();
        if (single && nearest.index)
        {
            const int strandIndex = *nearest.index;
            if (!ZANTIV_CHECK_MSTATUS_TEXT(fnComponent.addElement(strandIndex),
                                           "fnComponent.addElement( strandIndex )"))
            {
                return false;
            }
            selectionPoint = GetObjectSpaceVertex(*hair, hair->GetVertexIndex(strandIndex, 0)) * path.inclusiveMatrix();
        }
        if (!ZANTIV_CHECK_MSTATUS_TEXT(item.add(path, component), "selectionItem.add( path, surfaceComponent )"))
        {
            return false;
        }
    }
    else
    {
        item.add(selectInfo.multiPath());
        if (single)
        {
            selectionPoint = GetShape()->boundingBox().center();
        }
        selectionPoint = selectionPoint * selectInfo.selectPath().inclusiveMatrix();
    }
    selectInfo.addSelection(
        item, selectionPoint, selectionList, worldSpacePoints,
        MSelectionMask(asComponents ? MSelectionMask::kSelectComponentsMask : MSelectionMask::kSelectMeshes),
        asComponents);
    return true;
}

MPxSurfaceShape* HairShapeUI::GetShape() const
{
    return surfaceShape();
}

Hair* HairShapeUI::GetHair() const
{
    auto* shape = dynamic_cast<HairShape*>(GetShape());
    return shape != nullptr ? shape->GetOutputHair() : nullptr;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
