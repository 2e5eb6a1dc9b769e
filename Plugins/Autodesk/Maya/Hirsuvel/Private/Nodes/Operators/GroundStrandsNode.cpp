// The ground-strands node: registration, version and the operator compute over the grounding base.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/GroundStrandsNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Private/Operators/SurfaceAndWeaving/HairGrounder.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::HairGrounder;

MObject GroundStrandsNode::VersionAttribute;
GroundStrandsNode::StrandsPorts GroundStrandsNode::Ports;
GroundStrandsPorts GroundStrandsNode::GroundPorts;
std::map<std::int32_t, MObject> GroundStrandsNode::ParameterMap;

const AttributeTable GroundStrandsNode::Attributes = {
    {
        NumericRow(HV_HANDLE(VersionAttribute), "version", "v", MFnNumericData::kInt, 0.0).Hidden(),
    },
    &HairGrounder::GetDefinition(),
    {},
    {
        {HairGrounder::Parameter_SetPositions, &GroundPorts.SetPositionsAttribute},
        {HairGrounder::Parameter_SetRotations, &GroundPorts.SetRotationsAttribute},
        {HairGrounder::Parameter_StrandFaceIndices, &GroundPorts.FaceIndicesAttribute},
        {HairGrounder::Parameter_StrandFaceBarycentricCoordinates, &GroundPorts.FaceBarycentricCoordinatesAttribute},
        {HairGrounder::Parameter_FirstSegmentDirections, &GroundPorts.FirstSegmentDirectionsAttribute},
        {HairGrounder::Parameter_InitialRootOffsetsInFaceSpace, &GroundPorts.InitialRootOffsetsInFaceSpaceAttribute},
        {HairGrounder::Parameter_FlipStrands, &GroundPorts.FlippedStrandsAttribute},
        {HairGrounder::Parameter_StrandIds, &GroundPorts.StrandIdsAttribute},
        {HairGrounder::Parameter_SetTextureCoordinates, &GroundPorts.SetTextureCoordinatesAttribute},
    },
};

MStatus GroundStrandsNode::Initialize()
{
    MStatus status = StrandsPorts::Initialize(Ports, false);
    status = status ? GroundStrandsNodeBase::Initialize(Ports.outputStrands, GroundPorts) : status;
    return status ? AddAttributeTable(Attributes, &ParameterMap) : status;
}

void GroundStrandsNode::postConstructor()
{
    if (!IsReadingFile())
    {
        SetPlugValue(thisMObject(), VersionAttribute, 1);
    }
    OperatorNode::postConstructor();
}

bool GroundStrandsNode::ShouldClearGroundingOnDetach(MDataBlock& block)
{
    return GetDataHandleValue<int>(block, VersionAttribute) > 0;
}

MStatus GroundStrandsNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    // The output still equals the input here; grounding reads it, not the input shared upstream.
    const MStatus grounded = ComputeGrounding(data, output);
    if (!CheckStatus(grounded, ZANTIV_LOCATION, "ComputeGrounding( data, input )"))
    {
        return grounded;
    }
    return ApplyGrounding(data, output);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
