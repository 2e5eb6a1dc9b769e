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
    MFnTypedAttribute typedAttribute;
    MFnNumericAttribute numericAttribute;
    MStatus status;

    ZANTIV_RETURN_ON_MSTATUS_FAILURE(
        addAttribute(GuidesAttributes.DistributionMeshAttribute = CreateDistributionMeshAttribute(typedAttribute)));
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(
        addAttribute(GuidesAttributes.InputHairAttribute = CreateInputGuidesAttribute(typedAttribute, false)));

    GuidesAttributes.WorldHairAttribute =
        typedAttribute.create("worldGuides", "wg", GuidesDataTypeId(), MObject(), &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    typedAttribute.setCached(false);
    typedAttribute.setWritable(false);
    typedAttribute.setStorable(false);
    typedAttribute.setArray(true);
    typedAttribute.setUsesArrayDataBuilder(true);
    typedAttribute.setDisconnectBehavior(MFnAttribute::kDelete);
    typedAttribute.setWorldSpace(true);
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(addAttribute(GuidesAttributes.WorldHairAttribute));

    ForceDisplayAttribute = numericAttribute.create("forceDisplay", "fd", MFnNumericData::kBoolean, 0.0);
    numericAttribute.setKeyable(true);
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(addAttribute(ForceDisplayAttribute));

    GuidesAttributes.CachedHairAttribute =
        typedAttribute.create("cachedGuides", "cg", GuidesDataTypeId(), MObject(), &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    typedAttribute.setHidden(true);
    typedAttribute.setReadable(true);
    typedAttribute.setWritable(true);
    typedAttribute.setStorable(true);
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(addAttribute(GuidesAttributes.CachedHairAttribute));

    ZANTIV_RETURN_ON_MSTATUS_FAILURE(
        addAttribute(GuidesAttributes.OutputHairAttribute = CreateOutputGuidesAttribute(typedAttribute)));

    status = InitializeRenderDataAttributes(typedAttribute, GuidesAttributes);
    if (!status)
    {
        return status;
    }

    ZANTIV_RETURN_ON_MSTATUS_FAILURE(
        attributeAffects(GuidesAttributes.InputHairAttribute, GuidesAttributes.OutputHairAttribute));
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(
        attributeAffects(GuidesAttributes.InputHairAttribute, GuidesAttributes.WorldHairAttribute));
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(
        attributeAffects(GuidesAttributes.OutputHairAttribute, GuidesAttributes.WorldHairAttribute));
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(
        attributeAffects(GuidesAttributes.CachedHairAttribute, GuidesAttributes.OutputHairAttribute));
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(
        attributeAffects(GuidesAttributes.CachedHairAttribute, GuidesAttributes.WorldHairAttribute));
    return MS::kSuccess;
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
