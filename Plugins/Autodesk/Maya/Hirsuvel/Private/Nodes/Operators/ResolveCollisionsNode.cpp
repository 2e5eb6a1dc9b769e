// The resolve collisions node's attributes and evaluation.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ResolveCollisionsNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/CollisionTargets.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MAnimControl.h>
#include <maya/MFloatArray.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MIntArray.h>
#include <maya/MRampAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::ResolveCollisions;

namespace
{

constexpr double Degree = 3.14159265358979323846 / 180.0;

/// A keyable angle attribute; default and limits in degrees.
MStatus AddAngleAttribute(MObject& attribute, const char* longName, const char* shortName, double defaultDegrees,
                          double minDegrees, double maxDegrees, const char* addText)
{
    MFnUnitAttribute unit;
    MStatus status;
    attribute = unit.create(longName, shortName, MFnUnitAttribute::kAngle, defaultDegrees * Degree, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    unit.setKeyable(true);
    unit.setMin(minDegrees * Degree);
    unit.setMax(maxDegrees * Degree);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), addText);
    return MS::kSuccess;
}

/// A typed mesh array that is only written to (not readable) and whose indices do not matter.
MStatus AddMeshArrayAttribute(MObject& attribute, const char* longName, const char* shortName, const char* addText)
{
    MFnTypedAttribute typed;
    MStatus status;
    attribute = typed.create(longName, shortName, MFnData::kMesh, MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typed.setArray(true);
    typed.setReadable(false);
    typed.setIndexMatters(false);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), addText);
    return MS::kSuccess;
}

} // namespace

MObject ResolveCollisionsNode::DistributionMeshAttribute;
MObject ResolveCollisionsNode::StrandGroupAttribute;
MObject ResolveCollisionsNode::CollisionMeshesAttribute;
MObject ResolveCollisionsNode::CollideWithDistributionMeshAttribute;
MObject ResolveCollisionsNode::ResolveModeAttribute;
MObject ResolveCollisionsNode::AngleStepAttribute;
MObject ResolveCollisionsNode::AngleMaxAttribute;
MObject ResolveCollisionsNode::AngleMaxBackwardAttribute;
MObject ResolveCollisionsNode::AngleSegmentMaxAttribute;
MObject ResolveCollisionsNode::PlasticityAttribute;
MObject ResolveCollisionsNode::RecoveryRateAttribute;
MObject ResolveCollisionsNode::AffectedSegmentCountAttribute;
MObject ResolveCollisionsNode::AffectedFalloffAttribute;
MObject ResolveCollisionsNode::ScaleMinimumAttribute;
MObject ResolveCollisionsNode::ScaleAngleAttribute;
MObject ResolveCollisionsNode::PreserveRotationsAttribute;
MObject ResolveCollisionsNode::CurrentTimeAttribute;
MObject ResolveCollisionsNode::StrandGroupPatternAttribute;
MObject ResolveCollisionsNode::RecoveryRampAttribute;
ResolveCollisionsNode::StrandsPorts ResolveCollisionsNode::Ports;
std::map<std::int32_t, MObject> ResolveCollisionsNode::ParameterMap;

void* ResolveCollisionsNode::Create()
{
    return new ResolveCollisionsNode();
}

ResolveCollisionsNode::ResolveCollisionsNode()
    : previousTime_(MAnimControl::currentTime())
{
}

ResolveCollisionsNode::~ResolveCollisionsNode() = default;

MStatus ResolveCollisionsNode::Initialize()
{
    MFnGenericAttribute genericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnNumericAttribute fn;
    StrandsPorts::Initialize(Ports, genericAttribute, messageAttribute, false);

    using Type = MFnNumericData::Type;
    const auto numeric = [&fn](NumericAttributeRow row) { return [&fn, row] { return AddNumericAttribute(fn, row); }; };
    const auto angle = [](MObject& attribute, const char* longName, const char* shortName, double value, double min,
                          double max, const char* text)
    {
        return [&attribute, longName, shortName, value, min, max, text]
        { return AddAngleAttribute(attribute, longName, shortName, value, min, max, text); };
    };

    const MStatus status = RunSetUpSteps({
        []
        {
            MFnTypedAttribute typed;
            DistributionMeshAttribute = CreateDistributionMeshAttribute(typed);
            HV_RETURN_ON_FAILURE(MPxNode::addAttribute(DistributionMeshAttribute),
                                 "addAttribute( DistributionMeshAttribute )");
            return MStatus(MS::kSuccess);
        },
        numeric(StrandGroupAttributeRow(StrandGroupAttribute, true, 20.0)),
        []
        {
            return AddMeshArrayAttribute(CollisionMeshesAttribute, "collisionMeshArray", "cma",
                                         "addAttribute( CollisionMeshesAttribute )");
        },
        numeric({&CollideWithDistributionMeshAttribute, "collideWithDistributionMesh", "cwds", Type::kBoolean, 1.0,
                 "addAttribute( CollideWithDistributionMeshAttribute )", true}),
        []
        {
            const MStatus added = AddEnumAttribute(ResolveModeAttribute, "resolveMode", "rm", 0,
                                                   {{"Stiff", "status"}, {"Bend", "status"}, {"Soft", "status"}});
            if (added)
            {
                MFnAttribute(ResolveModeAttribute).setKeyable(false);
            }
            return added;
        },
        angle(AngleStepAttribute, "angleStep", "ad", 0.25, 0.001, 180.0, "addAttribute( AngleStepAttribute )"),
        angle(AngleMaxAttribute, "angleMax", "am", 180.0, 0.0, 360.0, "addAttribute( AngleMaxAttribute )"),
        angle(AngleMaxBackwardAttribute, "angleMaxBackward", "amb", 15.0, 0.0, 360.0,
              "addAttribute( AngleMaxBackwardAttribute )"),
        angle(AngleSegmentMaxAttribute, "angleSegmentMax", "asm", 20.0, 0.0, 360.0,
              "addAttribute( AngleSegmentMaxAttribute )"),
        numeric({&PlasticityAttribute, "plasticity", "pl", Type::kFloat, 0.0, "addAttribute( PlasticityAttribute )",
                 true, 0.0, 1.0}),
        numeric({&RecoveryRateAttribute, "recoveryRate", "rr", Type::kFloat, 0.02,
                 "addAttribute( RecoveryRateAttribute )", true, 0.0, 1.0}),
        numeric({&AffectedSegmentCountAttribute, "affectedSegmentCount", "afs", Type::kInt, 4.0,
                 "addAttribute( AffectedSegmentCountAttribute )", false, 1.0, 1000.0}),
        numeric({&AffectedFalloffAttribute, "affectedFalloff", "afo", Type::kFloat, 0.75,
                 "addAttribute( AffectedFalloffAttribute )", true, 0.0, 1000.0}),
        numeric({&ScaleMinimumAttribute, "scaleMinimum", "sm", Type::kFloat, 1.0,
                 "addAttribute( ScaleMinimumAttribute )", true, 0.0, 1.0}),
        angle(ScaleAngleAttribute, "scaleAngle", "sa", 90.0, 0.0, 360.0, "addAttribute( ScaleAngleAttribute )"),
        numeric({&PreserveRotationsAttribute, "preserveRotations", "pr", Type::kBoolean, 1.0,
                 "addAttribute( PreserveRotationsAttribute )", true}),
        []
        {
            MFnUnitAttribute unit;
            MStatus created;
            CurrentTimeAttribute = unit.create("currentTime", "ctm", MFnUnitAttribute::kTime, 0.0, &created);
            HV_RETURN_ON_FAILURE(created, "status");
            HV_RETURN_ON_FAILURE(MPxNode::addAttribute(CurrentTimeAttribute), "addAttribute( CurrentTimeAttribute )");
            return MStatus(MS::kSuccess);
        },
        []
        {
            return AddStringAttribute(StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", false);
        },
        []
        {
            return AddCurveRampAttribute(RecoveryRampAttribute, "recoveryRamp", "rramp",
                                         "addAttribute( RecoveryRampAttribute )");
        },
    });
    if (!status)
    {
        return status;
    }

    // The recovery ramp alone does not re-evaluate the node; the next evaluation uses it.
    for (const MObject* attribute :
         {&DistributionMeshAttribute, &StrandGroupAttribute, &CollisionMeshesAttribute,
          &CollideWithDistributionMeshAttribute, &ResolveModeAttribute, &AngleStepAttribute, &AngleMaxAttribute,
          &AngleMaxBackwardAttribute, &AngleSegmentMaxAttribute, &PlasticityAttribute, &RecoveryRateAttribute,
          &AffectedSegmentCountAttribute, &AffectedFalloffAttribute, &ScaleMinimumAttribute, &ScaleAngleAttribute,
          &PreserveRotationsAttribute, &CurrentTimeAttribute, &StrandGroupPatternAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }

    ParameterMap = {
        {ResolveCollisions::Parameter_StrandGroup, StrandGroupAttribute},
        {ResolveCollisions::Parameter_ResolveMode, ResolveModeAttribute},
        {ResolveCollisions::Parameter_AngleStep, AngleStepAttribute},
        {ResolveCollisions::Parameter_AngleMax, AngleMaxAttribute},
        {ResolveCollisions::Parameter_AngleMaxBackward, AngleMaxBackwardAttribute},
        {ResolveCollisions::Parameter_AngleSegmentMax, AngleSegmentMaxAttribute},
        {ResolveCollisions::Parameter_Plasticity, PlasticityAttribute},
        {ResolveCollisions::Parameter_RecoveryRate, RecoveryRateAttribute},
        {ResolveCollisions::Parameter_AffectedSegmentCount, AffectedSegmentCountAttribute},
        {ResolveCollisions::Parameter_AffectedFalloff, AffectedFalloffAttribute},
        {ResolveCollisions::Parameter_ScaleMinimum, ScaleMinimumAttribute},
        {ResolveCollisions::Parameter_ScaleAngle, ScaleAngleAttribute},
        {ResolveCollisions::Parameter_PreserveRotations, PreserveRotationsAttribute},
        {ResolveCollisions::Parameter_StrandGroupPattern, StrandGroupPatternAttribute},
    };
    return MS::kSuccess;
}

const std::map<std::string, int>& ResolveCollisionsNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(ResolveCollisions::GetDefinition());
    return names;
}

void ResolveCollisionsNode::postConstructor()
{
    StrandsOperatorNode::postConstructor();
    // A node read from a file keeps its stored ramp: defaults written first would survive as extra entries.
    if (IsReadingFile())
    {
        return;
    }
    MStatus status;
    MRampAttribute ramp(thisMObject(), RecoveryRampAttribute, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status"))
    {
        return;
    }
    MFloatArray values;
    MFloatArray positions;
    MIntArray interpolations;
    for (float key : {0.0f, 1.0f})
    {
        values.append(key);
        positions.append(key);
        interpolations.append(MRampAttribute::kSmooth);
    }
    CheckStatus(ramp.setRamp(values, positions, interpolations), ZANTIV_LOCATION, "status");
}

MStatus ResolveCollisionsNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    // The read pulls whatever drives the time attribute, so that a connected scene time re-evaluates the node.
    MPlug(thisMObject(), CurrentTimeAttribute).asMTime();
    const MTime now = MAnimControl::currentTime();
    // Going back in time starts the per-strand state again from the incoming hair.
    if (now < previousTime_ || resolveCollisions_ == nullptr)
    {
        resolveCollisions_ = std::make_unique<ResolveCollisions>();
    }
    previousTime_ = now;

    Core::ParameterContainer::CopyParameters(*this, *resolveCollisions_, ResolveCollisions::GetDefinition(), nullptr,
                                             nullptr);
    const CollisionTargets targets = GatherCollisionTargets(
        thisMObject(), data, DistributionMeshAttribute, CollideWithDistributionMeshAttribute, CollisionMeshesAttribute);
    recoveryRampFunction_.SetAttribute(thisMObject(), RecoveryRampAttribute);
    recoveryRampFunction_.CacheRamp();
    resolveCollisions_->SetRecoveryFunction(&recoveryRampFunction_);

    const std::unique_ptr<PolygonMeshMaya> distributionMesh = MakeDistributionMeshView(output);
    resolveCollisions_->Apply(output, MakeSpan(targets.records), distributionMesh.get());
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
