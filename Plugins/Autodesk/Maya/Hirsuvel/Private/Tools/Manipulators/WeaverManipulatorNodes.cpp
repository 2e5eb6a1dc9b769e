#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/WeaverManipulatorNodes.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNode.h"
#include "Plugins/Autodesk/Maya/RegionSelection.h"

#include <maya/MHWGeometry.h>
#include <maya/MPointArray.h>
#include <maya/MUIDrawManager.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
bool IsWeaverPartSelected(const std::vector<bool>& selection, std::size_t index)
{
    return index < selection.size() && selection[index];
}

MPoint WeaverLayoutPoint(const Geometry::PolygonMesh& mesh, int vertex)
{
    const auto& v = mesh.GetVertex(unsigned(vertex));
    return MPoint(v.x(), v.y(), v.z());
}

/// Points as x, y, z floats, for the pick buffer.
std::vector<float> WeaverPickCoordinates(const MPointArray& points)
{
    std::vector<float> coordinates;
    coordinates.reserve(3 * points.length());
    for (unsigned i = 0; i < points.length(); ++i)
    {
        coordinates.insert(coordinates.end(), {float(points[i].x), float(points[i].y), float(points[i].z)});
    }
    return coordinates;
}
} // namespace

WeaverPartsManipulatorNode::WeaverPartsManipulatorNode(int selectionLevel, int pickPrimitive)
    : selectionLevel_(selectionLevel)
    , pickPrimitive_(pickPrimitive)
{
}

MStatus WeaverPartsManipulatorNode::Initialize()
{
    return MPxManipContainer::initialize();
}

WeaverNode* WeaverPartsManipulatorNode::GetWeaverNode() const
{
    ISubSelectableNode* target = GetTarget();
    return target != nullptr ? dynamic_cast<WeaverNode*>(target->GetNode()) : nullptr;
}

MPoint WeaverPartsManipulatorNode::ToView(const WeaverNode& node, const MPoint& layoutPoint)
{
    const double scale = node.GetUVSpaceScale();
    return MPoint(scale * layoutPoint.y, scale * layoutPoint.z, scale * layoutPoint.x);
}

void WeaverPartsManipulatorNode::drawUI(MHWRender::MUIDrawManager& drawManager,
                                        const MHWRender::MFrameContext& frameContext) const
{
    MPxManipContainer::drawUI(drawManager, frameContext);
    const WeaverNode* node = GetWeaverNode();
    if (node == nullptr)
    {
        return;
    }
    const std::vector<bool> selection = node->GetSubSelection(selectionLevel_);
    const int count = node->GetSubSelectableCount(selectionLevel_);
    drawManager.beginDrawable(MHWRender::MUIDrawManager::kAutomatic, 0);
    BeginParts(drawManager);
    for (int i = 0; i < count; ++i)
    {
        drawManager.setColor(GetPartColor(IsWeaverPartSelected(selection, std::size_t(i))));
        DrawPart(drawManager, GetPartPoints(*node, std::size_t(i)));
    }
    drawManager.endDrawable();
}

void WeaverPartsManipulatorNode::draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
                                      M3dView::DisplayStatus status)
{
    MPxManipContainer::draw(view, path, style, status);
    view.beginGL();
    view.endGL();
}

void WeaverPartsManipulatorNode::OnSubSelectionChanged(int)
{
    selection_.clear();
    if (ISubSelectableNode* target = GetTarget())
    {
        selection_ = target->GetSubSelection(selectionLevel_);
    }
}

std::int32_t WeaverPartsManipulatorNode::GetSubObjectCount()
{
    const WeaverNode* node = GetWeaverNode();
    return node != nullptr ? node->GetSubSelectableCount(selectionLevel_) : 0;
}

void WeaverPartsManipulatorNode::DrawSubObject(std::uint32_t index)
{
    const WeaverNode* node = GetWeaverNode();
    if (node == nullptr || std::int64_t(index) >= std::int64_t(node->GetSubSelectableCount(selectionLevel_)))
    {
        return;
    }
    const std::vector<float> coordinates = WeaverPickCoordinates(GetPartPoints(*node, index));
    DrawPickPrimitives(pickPrimitive_, coordinates.data(), std::uint32_t(coordinates.size()));
}

WeaverFaceManipulatorNode::WeaverFaceManipulatorNode()
    : WeaverPartsManipulatorNode(0, MHWRender::MGeometry::kTriangles)
{
}

MPointArray WeaverFaceManipulatorNode::GetPartPoints(const WeaverNode& node, std::size_t index) const
{
    const Geometry::PolygonMesh& mesh = node.GetLayoutMesh();
    const Geometry::Quad& quad = node.GetLayoutQuads().corners[index];
    MPointArray points;
    for (const int corner : {0, 1, 2, 0, 2, 3})
    {
        points.append(ToView(node, WeaverLayoutPoint(mesh, quad[std::size_t(corner)])));
    }
    return points;
}

void WeaverFaceManipulatorNode::DrawPart(MHWRender::MUIDrawManager& drawManager, const MPointArray& points) const
{
    drawManager.mesh(MHWRender::MUIDrawManager::kTriangles, points);
}

WeaverEdgeManipulatorNode::WeaverEdgeManipulatorNode()
    : WeaverPartsManipulatorNode(1, MHWRender::MGeometry::kLineStrip)
{
}

MPointArray WeaverEdgeManipulatorNode::GetPartPoints(const WeaverNode& node, std::size_t index) const
{
    const Geometry::PolygonMesh& mesh = node.GetLayoutMesh();
    const auto& ends = node.GetLayoutEdges().GetEdgeVertices(int(index));
    MPointArray points;
    points.append(ToView(node, WeaverLayoutPoint(mesh, ends.first)));
    points.append(ToView(node, WeaverLayoutPoint(mesh, ends.second)));
    return points;
}

void WeaverEdgeManipulatorNode::BeginParts(MHWRender::MUIDrawManager& drawManager) const
{
    drawManager.setLineWidth(2.0f);
}

void WeaverEdgeManipulatorNode::DrawPart(MHWRender::MUIDrawManager& drawManager, const MPointArray& points) const
{
    drawManager.lineStrip(points, false);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
