#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/StrandChannelTextureNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"

#include <maya/MFloatVector.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

#include <functional>
#include <utility>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject StrandChannelTextureNode::UvwCoordinateAttribute;
MObject StrandChannelTextureNode::UvFilterSizeAttribute;
MObject StrandChannelTextureNode::PlacementMatrixAttribute;
MObject StrandChannelTextureNode::OutputColorAttribute;
MObject StrandChannelTextureNode::OutputAlphaAttribute;
MObject StrandChannelTextureNode::InputGuidesAttribute;
MObject StrandChannelTextureNode::StrandChannelAttribute;

void* StrandChannelTextureNode::Create()
{
    return new StrandChannelTextureNode();
}

namespace
{

/// A compound of two or three floats at 0, the children named by the pairs (long, short).
std::function<MObject()> FloatCompound(const char* longName, const char* shortName,
                                       std::vector<std::pair<const char*, const char*>> children)
{
    return [=]
    {
        MFnNumericAttribute numeric;
        MObject made[3];
        for (std::size_t i = 0; i < children.size() && i < 3; ++i)
        {
            made[i] = numeric.create(children[i].first, children[i].second, MFnNumericData::kFloat, 0.0);
        }
        return numeric.create(longName, shortName, made[0], made[1], made[2]);
    };
}

MObject CreatePlacementMatrix()
{
    return MFnMatrixAttribute().create("placementMatrix", "pm", MFnMatrixAttribute::kFloat);
}

MObject CreateOutColor()
{
    return MFnNumericAttribute().createColor("outColor", "oc");
}

/// An output of the texture: computed, never stored.
AttributeRow TextureOutputRow(AttributeRow row)
{
    return row.NotWritable().NotStorable().AffectsNothing();
}

} // namespace

const AttributeTable StrandChannelTextureNode::Attributes = {
    {
        MadeRow(HV_HANDLE(UvwCoordinateAttribute),
                FloatCompound("uvwCoord", "uvw", {{"uCoord", "u"}, {"vCoord", "v"}, {"wCoord", "w"}}))
            .Keyable()
            .Hidden(),
        MadeRow(HV_HANDLE(UvFilterSizeAttribute),
                FloatCompound("uvFilterSize", "uvfs", {{"uFilterSize", "ufs"}, {"vFilterSize", "vfs"}}))
            .Keyable()
            .Hidden(),
        MadeRow(HV_HANDLE(PlacementMatrixAttribute), &CreatePlacementMatrix).Keyable().Hidden(),
        TextureOutputRow(MadeRow(HV_HANDLE(OutputColorAttribute), &CreateOutColor)),
        TextureOutputRow(NumericRow(HV_HANDLE(OutputAlphaAttribute), "outAlpha", "oa", MFnNumericData::kFloat, 0.0)),
        InputGuidesRow(HV_HANDLE(InputGuidesAttribute), true),
        ChannelRow(HV_HANDLE(StrandChannelAttribute), "strandChannel", "sc"),
    },
    nullptr,
    {&OutputColorAttribute, &OutputAlphaAttribute}};

MStatus StrandChannelTextureNode::Initialize()
{
    return AddAttributeTable(Attributes, nullptr);
}

MStatus StrandChannelTextureNode::compute(const MPlug& plug, MDataBlock& data)
{
    if (plug != OutputColorAttribute && plug != OutputAlphaAttribute)
    {
        return MS::kUnknownParameter;
    }
    return RunNodeCompute(thisMObject(), plug, [&] { return ComputeOutputs(plug, data); });
}

MStatus StrandChannelTextureNode::ComputeOutputs(const MPlug& plug, MDataBlock& data)
{
    const MDataHandle input = GetDataBlockInputHandle(data, InputGuidesAttribute);
    const auto* hairData = dynamic_cast<const HairData*>(input.asPluginData());
    const std::shared_ptr<Hair> hair = hairData != nullptr ? hairData->GetHairPointer() : nullptr;
    if (hair != nullptr)
    {
        if (!isSamplerPrepared_)
        {
            sampler_.Prepare(*hair, 0);
            isSamplerPrepared_ = true;
        }
        const MeshValueSource source = MakeMeshValueSource(GetDataHandleValue<int>(data, StrandChannelAttribute));
        const float3& uvw = GetDataBlockInputHandle(data, UvwCoordinateAttribute).asFloat3();
        const std::unique_ptr<PolygonMeshMaya> mesh = MakeDistributionMeshView(*hair);
        const float value =
            hair->GetStrandCount() > 0 ? sampler_.GetValue(source, uvw[0], uvw[1], uvw[2], mesh.get()) : 0.0f;

        MDataHandle color = GetDataBlockOutputHandle(data, OutputColorAttribute);
        color.set(MFloatVector(value, value, value));
        data.setClean(OutputColorAttribute);
        MDataHandle alpha = GetDataBlockOutputHandle(data, OutputAlphaAttribute);
        alpha.setFloat(value);
        data.setClean(OutputAlphaAttribute);
    }
    data.setClean(plug);
    return MS::kSuccess;
}

void StrandChannelTextureNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    if (plug == InputGuidesAttribute)
    {
        isSamplerPrepared_ = false;
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
