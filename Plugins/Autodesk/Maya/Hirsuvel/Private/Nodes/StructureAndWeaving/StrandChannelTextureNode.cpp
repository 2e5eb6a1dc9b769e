#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/StrandChannelTextureNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"

#include <maya/MFloatVector.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject StrandChannelTextureNode::UvwCoordinateAttribute;
MObject StrandChannelTextureNode::UvFilterSizeAttribute;
MObject StrandChannelTextureNode::PlacementMatrixAttribute;
MObject StrandChannelTextureNode::OutputColorAttribute;
MObject StrandChannelTextureNode::OutputAlphaAttribute;
MObject StrandChannelTextureNode::InputGuidesAttribute;
MObject StrandChannelTextureNode::StrandChannelAttribute;

MStatus MakeInput(MFnAttribute& attribute)
{
    HV_RETURN_ON_FAILURE(attribute.setKeyable(true), "attribute.setKeyable( true )");
    HV_RETURN_ON_FAILURE(attribute.setStorable(true), "attribute.setStorable( true )");
    HV_RETURN_ON_FAILURE(attribute.setReadable(true), "attribute.setReadable( true )");
    HV_RETURN_ON_FAILURE(attribute.setWritable(true), "attribute.setWritable( true )");
    return MS::kSuccess;
}

MStatus MakeOutput(MFnAttribute& attribute)
{
    HV_RETURN_ON_FAILURE(attribute.setKeyable(false), "attribute.setKeyable( false )");
    HV_RETURN_ON_FAILURE(attribute.setStorable(false), "attribute.setStorable( false )");
    HV_RETURN_ON_FAILURE(attribute.setReadable(true), "attribute.setReadable( true )");
    HV_RETURN_ON_FAILURE(attribute.setWritable(false), "attribute.setWritable( false )");
    return MS::kSuccess;
}

void* StrandChannelTextureNode::Create()
{
    return new StrandChannelTextureNode();
}

namespace
{

/// A hidden input compound of float children named by the pairs (long, short), all defaulting to 0.
MStatus AddInputCompound(MObject& attribute, const char* longName, const char* shortName,
                         std::initializer_list<std::pair<const char*, const char*>> children, const char* addText)
{
    MFnNumericAttribute numericAttribute;
    MStatus status;
    std::vector<MObject> made;
    for (const auto& [childLong, childShort] : children)
    {
        made.push_back(numericAttribute.create(childLong, childShort, MFnNumericData::kFloat, 0.0, &status));
        HV_RETURN_ON_FAILURE(status, "status");
    }
    made.resize(3);
    attribute = numericAttribute.create(longName, shortName, made[0], made[1], made[2], &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(MakeInput(numericAttribute), "MakeInput( numericAttribute )");
    numericAttribute.setHidden(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), addText);
    return MS::kSuccess;
}

MStatus AddOutputs(MObject& color, MObject& alpha)
{
    MFnNumericAttribute numericAttribute;
    MStatus status;
    color = numericAttribute.createColor("outColor", "oc", &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(MakeOutput(numericAttribute), "MakeOutput( numericAttribute )");
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(color), "addAttribute( OutputColorAttribute )");
    alpha = numericAttribute.create("outAlpha", "oa", MFnNumericData::kFloat, 0.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(MakeOutput(numericAttribute), "MakeOutput( numericAttribute )");
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(alpha), "addAttribute( OutputAlphaAttribute )");
    return MS::kSuccess;
}

} // namespace

MStatus StrandChannelTextureNode::Initialize()
{
    using T = StrandChannelTextureNode;
    MStatus status =
        AddInputCompound(UvwCoordinateAttribute, "uvwCoord", "uvw", {{"uCoord", "u"}, {"vCoord", "v"}, {"wCoord", "w"}},
                         "addAttribute( UvwCoordinateAttribute )");
    if (!status)
    {
        return status;
    }
    status =
        AddInputCompound(UvFilterSizeAttribute, "uvFilterSize", "uvfs",
                         {{"uFilterSize", "ufs"}, {"vFilterSize", "vfs"}}, "addAttribute( UvFilterSizeAttribute )");
    if (!status)
    {
        return status;
    }

    MFnMatrixAttribute matrixAttribute;
    PlacementMatrixAttribute = matrixAttribute.create("placementMatrix", "pm", MFnMatrixAttribute::kFloat, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(MakeInput(matrixAttribute), "MakeInput( matrixAttribute )");
    matrixAttribute.setHidden(true);
    HV_RETURN_ON_FAILURE(addAttribute(PlacementMatrixAttribute), "addAttribute( PlacementMatrixAttribute )");

    status = AddOutputs(OutputColorAttribute, OutputAlphaAttribute);
    if (!status)
    {
        return status;
    }

    MFnTypedAttribute typedAttribute;
    HV_RETURN_ON_FAILURE(addAttribute(InputGuidesAttribute = CreateInputGuidesAttribute(typedAttribute, true)),
                         "addAttribute( InputGuidesAttribute = CreateInputGuidesAttribute( typedAttribute, true ) )");

    MFnNumericAttribute numericAttribute;
    StrandChannelAttribute = numericAttribute.create("strandChannel", "sc", MFnNumericData::kInt, 0.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numericAttribute.setStorable(true);
    numericAttribute.setKeyable(true);
    HV_RETURN_ON_FAILURE(addAttribute(StrandChannelAttribute), "addAttribute( StrandChannelAttribute )");

    const std::pair<const MObject*, const char*> inputs[] = {
        {&T::UvwCoordinateAttribute, "UvwCoordinateAttribute"},
        {&T::PlacementMatrixAttribute, "PlacementMatrixAttribute"},
        {&T::UvFilterSizeAttribute, "UvFilterSizeAttribute"},
        {&T::InputGuidesAttribute, "InputGuidesAttribute"},
        {&T::StrandChannelAttribute, "StrandChannelAttribute"},
    };
    for (const auto& [input, inputName] : inputs)
    {
        for (const auto& [output, outputName] : {std::pair{&OutputColorAttribute, "OutputColorAttribute"},
                                                 std::pair{&OutputAlphaAttribute, "OutputAlphaAttribute"}})
        {
            const std::string text = std::string("attributeAffects( ") + inputName + ", " + outputName + " )";
            HV_RETURN_ON_FAILURE(attributeAffects(*input, *output), text.c_str());
        }
    }
    return MS::kSuccess;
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
