#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/GravityNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "NativeTools/Assert.h"
#include "NativeTools/StringTools.h"
#include "Private/Operators/Strands/Gravity.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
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

MStatus AddDistributionMesh()
{
    MFnTypedAttribute typedAttribute;
    GravityNode::DistributionMeshAttribute = CreateDistributionMeshAttribute(typedAttribute);
    HV_RETURN_ON_FAILURE(
        MPxNode::addAttribute(GravityNode::DistributionMeshAttribute),
        "addAttribute( DistributionMeshAttribute = CreateDistributionMeshAttribute( typedAttribute ) )");
    return MS::kSuccess;
}

MStatus AddGravityDirection()
{
    MFnMessageAttribute messageAttribute;
    MStatus status;
    GravityNode::InputGravityDirAttribute = messageAttribute.create("inGravityDir", "igd", &status);
    HV_RETURN_ON_FAILURE(status, "status");
    messageAttribute.setHidden(true);
    messageAttribute.setConnectable(true);
    messageAttribute.setStorable(true);
    messageAttribute.setKeyable(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(GravityNode::InputGravityDirAttribute),
                         "addAttribute( InputGravityDirAttribute )");
    return MS::kSuccess;
}

MStatus AddCollisionMeshes()
{
    MFnTypedAttribute typedAttribute;
    MStatus status;
    GravityNode::CollisionObjectsAttribute =
        typedAttribute.create("collisionMeshes", "gcm", MFnData::kMatrix, MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typedAttribute.setArray(true);
    typedAttribute.setUsesArrayDataBuilder(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(GravityNode::CollisionObjectsAttribute),
                         "addAttribute( CollisionObjectsAttribute )");
    return MS::kSuccess;
}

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

void* GravityNode::Create()
{
    return new GravityNode();
}

MStatus GravityNode::Initialize()
{
    using G = GravityNode;
    MFnNumericAttribute numeric;
    MFnMessageAttribute message;
    MFnGenericAttribute generic;
    StrandsPorts::Initialize(Ports, generic, message, false);
    constexpr auto Float = MFnNumericData::kFloat;
    constexpr auto Int = MFnNumericData::kInt;
    constexpr auto Bool = MFnNumericData::kBoolean;
    const auto add = [&](const NumericAttributeRow& row)
    { return [&numeric, row] { return AddNumericAttribute(numeric, row); }; };
    const MStatus status = RunSetUpSteps({
        &AddDistributionMesh,
        add({&G::StrandGroupAttribute,
             "strandGroup",
             "sg",
             Int,
             0.0,
             "addAttribute( StrandGroupAttribute )",
             true,
             0.0,
             {},
             {},
             10.0}),
        &AddGravityDirection,
        add({&G::ForceAttribute, "force", "f", Float, 1.0, "addAttribute( ForceAttribute )", true, 0.0, {}, {}, 8.0}),
        add({&G::ForceChannelAttribute, "forceChannel", "fchan", Int, 0.0, "addAttribute( ForceChannelAttribute )",
             true}),
        [] { return AddDouble3Attribute(G::RotateAttribute, "rotate", "r", "addAttribute( RotateAttribute )"); },
        [] {
            return AddDouble3Attribute(G::RotatePivotAttribute, "rotatePivot", "rp",
                                       "addAttribute( RotatePivotAttribute )");
        },
        []
        {
            return AddCurveRampAttribute(G::ForceAmountRampAttribute, "forceAmountRamp", "far",
                                         "addAttribute( ForceAmountRampAttribute )");
        },
        &AddCollisionMeshes,
        [&] { return InitializeMapAttribute(numeric, G::ForceMultiplierAttribute, "forceMultiplier", "fmp", 1.0f); },
        add({&G::RepelAttribute, "repel", "rpl", Float, 1.0, "addAttribute( RepelAttribute )", true, 0.0, {}, {}, 8.0}),
        add({&G::CollideWithDistributionMeshAttribute, "collideWithDistributionMesh", "cwdm", Bool, 0.0,
             "addAttribute( CollideWithDistributionMeshAttribute )"}),
        []
        {
            return AddStringAttribute(G::StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", true);
        },
    });
    if (!status)
    {
        return status;
    }
    for (const MObject* attribute :
         {&StrandGroupAttribute, &ForceAttribute, &ForceAmountRampAttribute, &ForceMultiplierAttribute,
          &ForceChannelAttribute, &RepelAttribute, &InputGravityDirAttribute, &RotateAttribute, &RotatePivotAttribute,
          &DistributionMeshAttribute, &StrandGroupPatternAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }
    std::map<std::int32_t, MObject> parameters = {
        {Gravity::Parameter_StrandGroup, StrandGroupAttribute},
        {Gravity::Parameter_Force, ForceAttribute},
        {Gravity::Parameter_Repel, RepelAttribute},
        {Gravity::Parameter_AmountCurve, ForceAmountRampAttribute},
        {Gravity::Parameter_StrandGroupPattern, StrandGroupPatternAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

void GravityNode::postConstructor()
{
    amountCurve_.SetAttribute(thisMObject(), ForceAmountRampAttribute);
    if (!IsReadingFile())
    {
        amountCurve_.InitializeFalloff(true);
    }
    StrandsOperatorNode::postConstructor();
}

MStatus GravityNode::connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource)
{
    if (plug.attribute() == DistributionMeshAttribute)
    {
        FixMeshQuadSplit(otherPlug.node());
    }
    return MPxNode::connectionMade(plug, otherPlug, asSource);
}

const std::map<std::string, int>& GravityNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(Gravity::GetDefinition());
    return names;
}

MStatus GravityNode::Compute(MDataBlock& data, const Hair& input, Hair& output)
{
    amountCurve_.SetAttribute(thisMObject(), ForceAmountRampAttribute);
    amountCurve_.CacheRamp();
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
