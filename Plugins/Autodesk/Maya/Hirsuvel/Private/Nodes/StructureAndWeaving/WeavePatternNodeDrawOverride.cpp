// Drawing of the weave-pattern node.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeavePatternNodeDrawOverride.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeavePatternNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/UserNodeLookup.h"
#include "Private/Operators/SurfaceAndWeaving/WeavePattern.h"

#include <maya/MUIDrawManager.h>

#include <exception>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

const MString WeavePatternNodeDrawOverride::Classification("drawdb/geometry/WeavePatternNode");
const MString WeavePatternNodeDrawOverride::RegistrantId("WeavePatternNodeDrawOverride");

MHWRender::MPxDrawOverride* WeavePatternNodeDrawOverride::Creator(const MObject& object)
{
    return new WeavePatternNodeDrawOverride(object);
}

WeavePatternNodeDrawOverride::WeavePatternNodeDrawOverride(const MObject& object)
    : MPxDrawOverride(object, nullptr, true)
    , node_(FindUserNode<WeavePatternNode>(object))
{
}

MBoundingBox WeavePatternNodeDrawOverride::boundingBox(const MDagPath&, const MDagPath&) const
{
    return MBoundingBox();
}

bool WeavePatternNodeDrawOverride::isBounded(const MDagPath&, const MDagPath&) const
{
    return false;
}

MUserData* WeavePatternNodeDrawOverride::prepareForDraw(const MDagPath&, const MDagPath&,
                                                        const MHWRender::MFrameContext&, MUserData* oldData)
{
    auto* data = dynamic_cast<WeavePatternNodeDrawData*>(oldData);
    if (data == nullptr)
    {
        data = new WeavePatternNodeDrawData();
    }
    data->points.clear();
    if (node_ == nullptr)
    {
        return data;
    }
    data->shapeWidth = node_->GetShapeWidth();
    data->shapeHeight = node_->GetShapeHeight();
    try
    {
        ::Zantiv::Hirsuvel::WeavePattern& pattern = *node_->GetPattern();
        const auto& sides = pattern.GetBoundaryCurvePoints(0);
        const auto& curves = pattern.GetCurves();
        for (const auto& side : sides)
        {
            for (const auto& end : side)
            {
                const auto curve = static_cast<unsigned>(end.curveIndex);
                if (curve >= curves.GetStripCount() || curves.GetStripVertexCount(curve) <= 0)
                {
                    continue;
                }
                const int vertex =
                    curves.GetStripOffset(curve) + (end.isStart ? 0 : curves.GetStripVertexCount(curve) - 1);
                const auto& cell = curves.GetVertices()[vertex];
                data->points.append(
                    MPoint((cell.y() - 0.5) * data->shapeHeight, cell.z(), (cell.x() - 0.5) * data->shapeWidth, 1.0));
            }
        }
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_ERROR("Weave pattern drawing failed: {}", error.what());
        data->points.clear();
    }
    return data;
}

void WeavePatternNodeDrawOverride::addUIDrawables(const MDagPath&, MHWRender::MUIDrawManager& drawManager,
                                                  const MHWRender::MFrameContext&, const MUserData* userData)
{
    const auto* data = dynamic_cast<const WeavePatternNodeDrawData*>(userData);
    if (data == nullptr)
    {
        return;
    }
    drawManager.beginDrawable(MHWRender::MUIDrawManager::kAutomatic, 0);
    drawManager.setPointSize(5.0f);
    drawManager.setColor(MColor(0.9f, 0.2f, 0.9f, 1.0f));
    drawManager.rect(MPoint(0.0, 0.0, 0.0), MVector(1.0, 0.0, 0.0), MVector(0.0, 1.0, 0.0), data->shapeHeight / 2.0,
                     data->shapeWidth / 2.0, false);
    drawManager.setColor(MColor(0.9f, 0.1f, 0.1f, 1.0f));
    drawManager.mesh(MHWRender::MUIDrawManager::kPoints, data->points);
    drawManager.endDrawable();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
