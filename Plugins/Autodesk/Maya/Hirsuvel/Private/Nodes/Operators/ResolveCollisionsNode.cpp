// The resolve collisions node's attributes and evaluation.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ResolveCollisionsNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/CollisionTargets.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MAnimControl.h>
#include <maya/MFloatArray.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MIntArray.h>
#include <maya/MRampAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::ResolveCollisions;

namespace
{

constexpr double Degree = 3.14159265358979323846 / 180.0;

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

ResolveCollisionsNode::ResolveCollisionsNode()
    : previousTime_(MAnimControl::currentTime())
{
}

ResolveCollisionsNode::~ResolveCollisionsNode() = default;

namespace
{

/// A keyable angle of the operator; default and limits in degrees.
AttributeRow CollisionAngleRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                               double defaultDegrees, double minDegrees, double maxDegrees, int index)
{
    return AngleRow(handle, handleText, longName, shortName, defaultDegrees * Degree)
        .Keyable()
        .Range(minDegrees * Degree, maxDegrees * Degree)
        .Parameter(index);
}

} // namespace

// The recovery ramp alone does not re-evaluate the node; the next evaluation uses it.
const AttributeTable ResolveCollisionsNode::Attributes = {
    {
        DistributionMeshRow(HV_HANDLE(DistributionMeshAttribute)),
        ParameterRow(HV_HANDLE(StrandGroupAttribute), ResolveCollisions::Parameter_StrandGroup, "sg")
            .Keyable()
            .Min(0.0)
            .SoftMax(20.0),
        CollisionMeshArrayRow(HV_HANDLE(CollisionMeshesAttribute)),
        SwitchRow(HV_HANDLE(CollideWithDistributionMeshAttribute), "collideWithDistributionMesh", "cwds", true)
            .Keyable(),
        ParameterRow(HV_HANDLE(ResolveModeAttribute), ResolveCollisions::Parameter_ResolveMode, "rm"),
        CollisionAngleRow(HV_HANDLE(AngleStepAttribute), "angleStep", "ad", 0.25, 0.001, 180.0,
                          ResolveCollisions::Parameter_AngleStep),
        CollisionAngleRow(HV_HANDLE(AngleMaxAttribute), "angleMax", "am", 180.0, 0.0, 360.0,
                          ResolveCollisions::Parameter_AngleMax),
        CollisionAngleRow(HV_HANDLE(AngleMaxBackwardAttribute), "angleMaxBackward", "amb", 15.0, 0.0, 360.0,
                          ResolveCollisions::Parameter_AngleMaxBackward),
        CollisionAngleRow(HV_HANDLE(AngleSegmentMaxAttribute), "angleSegmentMax", "asm", 20.0, 0.0, 360.0,
                          ResolveCollisions::Parameter_AngleSegmentMax),
        ParameterRow(HV_HANDLE(PlasticityAttribute), ResolveCollisions::Parameter_Plasticity, "pl")
            .Keyable()
            .Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(RecoveryRateAttribute), ResolveCollisions::Parameter_RecoveryRate, "rr")
            .Keyable()
            .Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(AffectedSegmentCountAttribute), ResolveCollisions::Parameter_AffectedSegmentCount, "afs")
            .Range(1.0, 1000.0),
        ParameterRow(HV_HANDLE(AffectedFalloffAttribute), ResolveCollisions::Parameter_AffectedFalloff, "afo")
            .Keyable()
            .Range(0.0, 1000.0),
        ParameterRow(HV_HANDLE(ScaleMinimumAttribute), ResolveCollisions::Parameter_ScaleMinimum, "sm")
            .Keyable()
            .Range(0.0, 1.0),
        CollisionAngleRow(HV_HANDLE(ScaleAngleAttribute), "scaleAngle", "sa", 90.0, 0.0, 360.0,
                          ResolveCollisions::Parameter_ScaleAngle),
        ParameterRow(HV_HANDLE(PreserveRotationsAttribute), ResolveCollisions::Parameter_PreserveRotations, "pr")
            .Keyable(),
        TimeRow(HV_HANDLE(CurrentTimeAttribute), "currentTime", "ctm"),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), ResolveCollisions::Parameter_StrandGroupPattern, "sgp"),
        CurveRampRow(HV_HANDLE(RecoveryRampAttribute), "recoveryRamp", "rramp").AffectsNothing(),
    },
    &ResolveCollisions::GetDefinition()};

void ResolveCollisionsNode::postConstructor()
{
    OperatorNode::postConstructor();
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
