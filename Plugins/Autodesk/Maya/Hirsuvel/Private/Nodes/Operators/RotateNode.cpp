#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/RotateNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "Private/Operators/Strands/StrandRotator.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::StrandRotator;

MObject RotateNode::OrientBasedOnStrandShapeAttribute;
MObject RotateNode::AngleAttribute;
MObject RotateNode::AngleMultiplierAttribute;
MObject RotateNode::AngleChannelAttribute;
MObject RotateNode::InvertAngleMultiplierAttribute;
MObject RotateNode::FaceCoordinateAttribute;
MObject RotateNode::ChaosAttribute;
MObject RotateNode::ChaosMultiplierAttribute;
MObject RotateNode::ChaosChannelAttribute;
MObject RotateNode::InvertChaosMultiplierAttribute;
MObject RotateNode::RandomSeedAttribute;
MObject RotateNode::GroupIdAttribute;
MObject RotateNode::StrandGroupPatternAttribute;
MObject RotateNode::PointIndexForStrandDirectionVectorAttribute;
MObject RotateNode::UseLastPointIndexForStrandDirectionVectorAttribute;
StrandsOperatorNode::StrandsPorts RotateNode::Ports;
std::map<std::int32_t, MObject> RotateNode::ParameterMap;

void* RotateNode::Create()
{
    return new RotateNode();
}

MStatus RotateNode::Initialize()
{
    using R = RotateNode;
    MFnGenericAttribute genericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnNumericAttribute fn;
    StrandsPorts::Initialize(Ports, genericAttribute, messageAttribute, false);

    using Type = MFnNumericData::Type;
    constexpr double pi = 3.141592653589793;
    const auto numeric = [&fn](NumericAttributeRow row) { return [&fn, row] { return AddNumericAttribute(fn, row); }; };
    const auto map = [&fn](MObject& attribute, const char* longName, const char* shortName)
    {
        return [&fn, &attribute, longName, shortName]
        { return InitializeMapAttribute(fn, attribute, longName, shortName, 1.0f); };
    };
    const MStatus status = RunSetUpSteps({
        numeric({&OrientBasedOnStrandShapeAttribute, "orientBasedOnStrandShape", "obs", Type::kBoolean, 0.0,
                 "addAttribute( OrientBasedOnStrandShapeAttribute )", true}),
        numeric({&AngleAttribute,
                 "globalAngle",
                 "ga",
                 Type::kFloat,
                 0.0,
                 "addAttribute( AngleAttribute )",
                 true,
                 {},
                 {},
                 -pi,
                 pi}),
        map(AngleMultiplierAttribute, "globalAngleMultiplier", "gamp"),
        numeric({&AngleChannelAttribute, "globalAngleChannel", "gachan", Type::kInt, 0.0,
                 "addAttribute( AngleChannelAttribute )", true}),
        numeric({&InvertAngleMultiplierAttribute, "invertGlobalAngleMultiplier", "igamp", Type::kBoolean, 0.0,
                 "addAttribute( InvertAngleMultiplierAttribute )", true}),
        numeric({&FaceCoordinateAttribute, "faceCoordinate", "fc", Type::kBoolean, 0.0,
                 "addAttribute( FaceCoordinateAttribute )", true}),
        numeric({&ChaosAttribute,
                 "globalChaos",
                 "gc",
                 Type::kFloat,
                 0.0,
                 "addAttribute( ChaosAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 1.0}),
        map(ChaosMultiplierAttribute, "globalChaosMultiplier", "gcmp"),
        numeric({&ChaosChannelAttribute, "globalChaosChannel", "gcchan", Type::kInt, 0.0,
                 "addAttribute( ChaosChannelAttribute )", true}),
        numeric({&InvertChaosMultiplierAttribute, "invertGlobalChaosMultiplier", "igcmp", Type::kBoolean, 0.0,
                 "addAttribute( InvertChaosMultiplierAttribute )", true}),
        numeric({&RandomSeedAttribute, "randomSeed", "rs", Type::kInt, 1.0, "addAttribute( RandomSeedAttribute )",
                 false, 1.0}),
        numeric({&GroupIdAttribute,
                 "groupId",
                 "gi",
                 Type::kInt,
                 0.0,
                 "addAttribute( GroupIdAttribute )",
                 false,
                 0.0,
                 {},
                 {},
                 10.0}),
        []
        {
            return AddStringAttribute(R::StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", false);
        },
        numeric({&PointIndexForStrandDirectionVectorAttribute,
                 "pointIndexForStrandVector",
                 "pisv",
                 Type::kInt,
                 3.0,
                 "addAttribute( PointIndexForStrandDirectionVectorAttribute )",
                 true,
                 1.0,
                 {},
                 {},
                 10.0}),
        numeric({&UseLastPointIndexForStrandDirectionVectorAttribute, "useLastPointForStrandVector", "ulpsv",
                 Type::kBoolean, 1.0, "addAttribute( UseLastPointIndexForStrandDirectionVectorAttribute )", true}),
    });
    if (!status)
    {
        return status;
    }
    for (const MObject* attribute :
         {&GroupIdAttribute, &StrandGroupPatternAttribute, &OrientBasedOnStrandShapeAttribute, &RandomSeedAttribute,
          &AngleAttribute, &AngleMultiplierAttribute, &AngleChannelAttribute, &InvertAngleMultiplierAttribute,
          &FaceCoordinateAttribute, &ChaosAttribute, &ChaosMultiplierAttribute, &InvertChaosMultiplierAttribute,
          &ChaosChannelAttribute, &PointIndexForStrandDirectionVectorAttribute,
          &UseLastPointIndexForStrandDirectionVectorAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }
    std::map<std::int32_t, MObject> parameters = {
        {StrandRotator::Parameter_GlobalAngle, AngleAttribute},
        {StrandRotator::Parameter_GlobalChaos, ChaosAttribute},
        {StrandRotator::Parameter_FaceCoordinate, FaceCoordinateAttribute},
        {StrandRotator::Parameter_RandomSeed, RandomSeedAttribute},
        {StrandRotator::Parameter_StrandGroup, GroupIdAttribute},
        {StrandRotator::Parameter_OrientBasedOnStrandShape, OrientBasedOnStrandShapeAttribute},
        {StrandRotator::Parameter_StrandGroupPattern, StrandGroupPatternAttribute},
        {StrandRotator::Parameter_UseLastPointForStrandVector, UseLastPointIndexForStrandDirectionVectorAttribute},
        {StrandRotator::Parameter_PointIndexForStrandVector, PointIndexForStrandDirectionVectorAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

const std::map<std::string, int>& RotateNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(StrandRotator::GetDefinition());
    return names;
}

MStatus RotateNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    StrandRotator rotator;
    Core::ParameterContainer::CopyParameters(*this, rotator, StrandRotator::GetDefinition(), nullptr, nullptr);

    // The attributes' own colours act while nothing is connected to them; the operator applies the inversion.
    const PlugTextureMap angleMap(thisMObject(), AngleMultiplierAttribute);
    rotator.SetAngleMultiplier(::Zantiv::Hirsuvel::StrandMapSampler(angleMap.Get(), false));
    rotator.SetAngleChannel(GetChannelSelector(data, AngleChannelAttribute));
    rotator.SetInvertAngleMultiplier(GetDataHandleValue<bool>(data, InvertAngleMultiplierAttribute));

    const PlugTextureMap chaosMap(thisMObject(), ChaosMultiplierAttribute);
    rotator.SetChaosMultiplier(::Zantiv::Hirsuvel::StrandMapSampler(chaosMap.Get(), false));
    rotator.SetChaosChannel(GetChannelSelector(data, ChaosChannelAttribute));
    rotator.SetInvertChaosMultiplier(GetDataHandleValue<bool>(data, InvertChaosMultiplierAttribute));

    const std::unique_ptr<PolygonMeshMaya> mesh = MakeDistributionMeshView(output);
    rotator.Apply(output, mesh.get());
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
