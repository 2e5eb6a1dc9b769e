#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/GravityNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "NativeTools/Assert.h"
#include "NativeTools/StringTools.h"
#include "Private/Operators/Strands/Gravity.h"

#include <maya/MFnTypedAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::Gravity;

MObject GravityNode::DistributionMeshAttribute;
MObject GravityNode::StrandGroupAttribute;
MObject GravityNode::InputGravityDirAttribute;
MObject GravityNode::ForceAttribute;
MObject GravityNode::ForceChannelAttribute;
MObject GravityNode::RotateAttribute;
MObject GravityNode::RotatePivotAttribute;
MObject GravityNode::ForceAmountRampAttribute;
MObject GravityNode::CollisionObjectsAttribute;
MObject GravityNode::ForceMultiplierAttribute;
MObject GravityNode::RepelAttribute;
MObject GravityNode::CollideWithDistributionMeshAttribute;
MObject GravityNode::StrandGroupPatternAttribute;
StrandsOperatorNode::StrandsPorts GravityNode::Ports;
std::map<std::int32_t, MObject> GravityNode::ParameterMap;

namespace
{

Geometry::Matrix<3, 1, float> Rotate(const Geometry::Matrix<3, 4, float>& m, const Geometry::Matrix<3, 1, float>& p)
{
    Geometry::Matrix<3, 1, float> result(0.0f, 0.0f, 0.0f);
    for (int row = 0; row < 3; ++row)
    {
        result[row] = m(row, 0) * p[0] + m(row, 1) * p[1] + m(row, 2) * p[2] + m(row, 3);
    }
    return result;
}

} // namespace

const AttributeTable GravityNode::Attributes = {
    {
        DistributionMeshRow(HV_HANDLE(DistributionMeshAttribute)),
        NumericRow(HV_HANDLE(StrandGroupAttribute), "strandGroup", "sg", MFnNumericData::kInt, 0.0)
            .Keyable()
            .Min(0.0)
            .SoftMax(10.0)
            .Parameter(Gravity::Parameter_StrandGroup),
        MessageRow(HV_HANDLE(InputGravityDirAttribute), "inGravityDir", "igd")
            .Hidden()
            .On(AttributeFlag::Connectable)
            .On(AttributeFlag::Storable)
            .Keyable(),
        ParameterRow(HV_HANDLE(ForceAttribute), Gravity::Parameter_Force, "f").Keyable().Min(0.0).SoftMax(8.0),
        ChannelRow(HV_HANDLE(ForceChannelAttribute), "forceChannel", "fchan"),
        NumericRow(HV_HANDLE(RotateAttribute), "rotate", "r", MFnNumericData::k3Double, 0.0).Keyable(),
        NumericRow(HV_HANDLE(RotatePivotAttribute), "rotatePivot", "rp", MFnNumericData::k3Double, 0.0).Keyable(),
        CurveRampRow(HV_HANDLE(ForceAmountRampAttribute), "forceAmountRamp", "far")
            .Parameter(Gravity::Parameter_AmountCurve),
        TypedRow(HV_HANDLE(CollisionObjectsAttribute), "collisionMeshes", "gcm", MFnData::kMatrix)
            .Array()
            .On(AttributeFlag::ArrayDataBuilder)
            .AffectsNothing(),
        MapRow(HV_HANDLE(ForceMultiplierAttribute), "forceMultiplier", "fmp"),
        ParameterRow(HV_HANDLE(RepelAttribute), Gravity::Parameter_Repel, "rpl").Keyable().Min(0.0).SoftMax(8.0),
        SwitchRow(HV_HANDLE(CollideWithDistributionMeshAttribute), "collideWithDistributionMesh", "cwdm", false)
            .AffectsNothing(),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), Gravity::Parameter_StrandGroupPattern, "sgp").Hidden(),
    },
    &Gravity::GetDefinition()};

GravityNode::GravityNode()
{
    AddRamp(amountCurve_, ForceAmountRampAttribute, RampDefault::Falling);
}

MStatus GravityNode::connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource)
{
    if (plug.attribute() == DistributionMeshAttribute)
    {
        FixMeshQuadSplit(otherPlug.node());
    }
    return MPxNode::connectionMade(plug, otherPlug, asSource);
}

MStatus GravityNode::Compute(MDataBlock& data, const Hair& input, Hair& output)
{
    CacheRamps();
    // Without the stack's shape there is no transform to read: reported, and the output stays the input's copy.
    if (!DirectionPlaneOperatorNode::Compute(data, input, output))
    {
        ReportCheckFailure(ZANTIV_LOCATION, "DirectionPlaneOperatorNode::Compute( data, input, output )", nullptr);
        return MS::kSuccess;
    }
    Gravity gravity(output, &amountCurve_);
    gravity.SetFloat(Gravity::Parameter_Force, GetDataHandleValue<float>(data, ForceAttribute));
    gravity.SetForceChannel(GetChannelSelector(data, ForceChannelAttribute));
    const std::wstring pattern =
        ToWideString(GetStrandGroupPattern(data, StrandGroupAttribute, StrandGroupPatternAttribute));
    gravity.SetString(Gravity::Parameter_StrandGroupPattern, pattern.c_str());
    gravity.SetTransform(ToXform3(GetShapePath().inclusiveMatrix()));
    gravity.SetFloat(Gravity::Parameter_Repel, GetDataHandleValue<float>(data, RepelAttribute));

    // The operator samples the map before its parallel bend, through one locked plug; an unconnected white map
    // scales by exactly 1, so nothing samples it.
    const PlugTextureMap map(thisMObject(), ForceMultiplierAttribute);
    ::Zantiv::Hirsuvel::StrandMapMultiplier multiplier;
    multiplier.sampler = map.SamplerInEffect();
    multiplier.textureChannel = 0;
    gravity.SetForceMultiplier(multiplier);

    const double3& angles = GetDataBlockInputHandle(data, RotateAttribute).asDouble3();
    const auto rotation = GetDirectionPlaneRotation(angles[0], angles[1], angles[2]);
    gravity.SetDirection(Rotate(rotation, Geometry::Matrix<3, 1, float>(0.0f, -1.0f, 0.0f)));
    gravity.Apply(input.GetDistributionMeshView());
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
