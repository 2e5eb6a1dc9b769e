// The guides shape: its attributes, compute and dirty handling; the rest is the hair shape's.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/GuidesShape.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MViewport2Renderer.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

ShapeAttributes GuidesShape::GuidesAttributes;
MObject GuidesShape::ForceDisplayAttribute;

void* GuidesShape::Create()
{
    return new GuidesShape();
}

MStatus GuidesShape::Initialize()
{
    ShapeAttributes& guides = GuidesAttributes;
    const std::vector<const MObject*> outputs = {&guides.OutputHairAttribute, &guides.WorldHairAttribute};
    AttributeTable table;
    table.rows = {
        DistributionMeshRow(HV_HANDLE(GuidesAttributes.DistributionMeshAttribute)),
        InputGuidesRow(HV_HANDLE(GuidesAttributes.InputHairAttribute), false).Affects(outputs),
        WorldGuidesRow(HV_HANDLE(GuidesAttributes.WorldHairAttribute)),
        SwitchRow(HV_HANDLE(ForceDisplayAttribute), "forceDisplay", "fd", false).Keyable(),
        PluginTypedRow(HV_HANDLE(GuidesAttributes.CachedHairAttribute), "cachedGuides", "cg", &GuidesDataTypeId)
            .Hidden()
            .Affects(outputs),
        OutputGuidesRow(HV_HANDLE(GuidesAttributes.OutputHairAttribute)).Affects({&guides.WorldHairAttribute}),
    };
    const std::vector<AttributeRow> render = RenderSettingsRows(guides);
    table.rows.insert(table.rows.end(), render.begin(), render.end());
    return AddAttributeTable(table, nullptr);
}

MStatus GuidesShape::compute(const MPlug& plug, MDataBlock& block)
{
    return RunNodeCompute(thisMObject(), plug,
                          [&]() -> MStatus
                          {
                              if (plug == GuidesAttributes.OutputHairAttribute ||
                                  plug == GuidesAttributes.CachedHairAttribute)
                              {
                                  block.setClean(plug);
                                  return ComputeCachedShape(block);
                              }
                              if (plug == GuidesAttributes.WorldHairAttribute)
                              {
                                  return ComputeWorld(plug, block);
                              }
                              return MS::kUnknownParameter;
                          });
}

void GuidesShape::PreEvaluationDirtyPlug(const MPlug& plug)
{
    if (plug == GuidesAttributes.InputHairAttribute || plug == ForceDisplayAttribute ||
        plug == GuidesAttributes.CachedHairAttribute)
    {
        MHWRender::MRenderer::setGeometryDrawDirty(thisMObject(), true);
    }
    HairShape::PreEvaluationDirtyPlug(plug);
}

const ShapeAttributes& GuidesShape::GetAttributes() const
{
    return GuidesAttributes;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
