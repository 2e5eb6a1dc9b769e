#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/ClumpManipulatorNodes.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ClumpNode.h"
#include "Plugins/Autodesk/Maya/RegionSelection.h"

#include <maya/MHWGeometry.h>
#include <maya/MUIDrawManager.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

ClumpCurvesManipulatorNode::ClumpCurvesManipulatorNode(int selectionLevel, float lineWidth)
    : selectionLevel_(selectionLevel)
    , lineWidth_(lineWidth)
{
}

ClumpNode* ClumpCurvesManipulatorNode::GetClumpNode() const
{
    ISubSelectableNode* target = GetTarget();
    return target != nullptr ? dynamic_cast<ClumpNode*>(target->GetNode()) : nullptr;
}

void ClumpCurvesManipulatorNode::drawUI(MHWRender::MUIDrawManager& drawManager,
                                        const MHWRender::MFrameContext& frameContext) const
{
    MPxManipContainer::drawUI(drawManager, frameContext);
    ClumpNode* node = GetClumpNode();
    const std::vector<MPointArray>* points = nullptr;
    const std::vector<std::vector<float>>* coordinates = nullptr;
    if (node == nullptr || !GetCurves(*node, points, coordinates))
    {
        return;
    }
    const std::vector<bool> selection = node->GetSubSelection(selectionLevel_);
    drawManager.beginDrawable();
    drawManager.setLineStyle(MHWRender::MUIDrawManager::kSolid);
    if (lineWidth_ > 0.0f)
    {
        drawManager.setLineWidth(lineWidth_);
    }
    for (std::size_t i = 0; i < points->size(); ++i)
    {
        drawManager.setColor(GetPartColor(i < selection.size() && selection[i]));
        drawManager.lineStrip((*points)[i], false);
    }
    drawManager.endDrawable();
}

void ClumpCurvesManipulatorNode::draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
                                      M3dView::DisplayStatus status)
{
    MPxManipContainer::draw(view, path, style, status);
    view.beginGL();
    view.endGL();
}

std::int32_t ClumpCurvesManipulatorNode::GetSubObjectCount()
{
    ClumpNode* node = GetClumpNode();
    const std::vector<MPointArray>* points = nullptr;
    const std::vector<std::vector<float>>* coordinates = nullptr;
    if (node == nullptr || !GetCurves(*node, points, coordinates))
    {
        return 0;
    }
    return static_cast<std::int32_t>(coordinates->size());
}

void ClumpCurvesManipulatorNode::DrawSubObject(std::uint32_t index)
{
    ClumpNode* node = GetClumpNode();
    const std::vector<MPointArray>* points = nullptr;
    const std::vector<std::vector<float>>* coordinates = nullptr;
    if (node == nullptr || !GetCurves(*node, points, coordinates) || index >= coordinates->size())
    {
        return;
    }
    const std::vector<float>& curve = (*coordinates)[index];
    DrawPickPrimitives(MHWRender::MGeometry::kLineStrip, curve.data(), static_cast<std::uint32_t>(curve.size()));
}

ClumpHairManipulatorNode::ClumpHairManipulatorNode()
    : ClumpCurvesManipulatorNode(ClumpNode::ClumpHairLevel, 0.0f)
{
}

MStatus ClumpHairManipulatorNode::Initialize()
{
    return MPxManipContainer::initialize();
}

bool ClumpHairManipulatorNode::GetCurves(ClumpNode& node, const std::vector<MPointArray>*& points,
                                         const std::vector<std::vector<float>>*& coordinates) const
{
    node.GetStrandDrawData(points, coordinates);
    return points != nullptr && coordinates != nullptr;
}

ClumpManipulatorNode::ClumpManipulatorNode()
    : ClumpCurvesManipulatorNode(ClumpNode::ClumpLevel, 4.0f)
{
}

MStatus ClumpManipulatorNode::Initialize()
{
    return MPxManipContainer::initialize();
}

bool ClumpManipulatorNode::GetCurves(ClumpNode& node, const std::vector<MPointArray>*& points,
                                     const std::vector<std::vector<float>>*& coordinates) const
{
    node.GetClumpDrawData(points, coordinates);
    return points != nullptr && coordinates != nullptr;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
