// The push away from surface node's attributes and evaluation.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/PushAwayFromSurfaceNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/CollisionTargets.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MAnimControl.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::PushAwayFromSurface;

MObject PushAwayFromSurfaceNode::DistributionMeshAttribute;
MObject PushAwayFromSurfaceNode::StrandGroupAttribute;
MObject PushAwayFromSurfaceNode::StrandGroupPatternAttribute;
MObject PushAwayFromSurfaceNode::DistanceAttribute;
MObject PushAwayFromSurfaceNode::CollisionMeshesAttribute;
MObject PushAwayFromSurfaceNode::CollideWithDistributionMeshAttribute;
MObject PushAwayFromSurfaceNode::AmountRampAttribute;
MObject PushAwayFromSurfaceNode::PreserveStateAttribute;
MObject PushAwayFromSurfaceNode::IterationCountAttribute;
MObject PushAwayFromSurfaceNode::SmoothingAttribute;
MObject PushAwayFromSurfaceNode::LengthCorrectionAttribute;
MObject PushAwayFromSurfaceNode::PreserveSegmentsLengthAttribute;
MObject PushAwayFromSurfaceNode::RecoveryRateAttribute;
MObject PushAwayFromSurfaceNode::PlasticityAttribute;
MObject PushAwayFromSurfaceNode::ForceZeroDistanceToDistMeshAttribute;
PushAwayFromSurfaceNode::StrandsPorts PushAwayFromSurfaceNode::Ports;
std::map<std::int32_t, MObject> PushAwayFromSurfaceNode::ParameterMap;

PushAwayFromSurfaceNode::PushAwayFromSurfaceNode()
    : previousTime_(MAnimControl::currentTime())
{
    AddRamp(amountRampFunction_, AmountRampAttribute, RampDefault::One);
}

PushAwayFromSurfaceNode::~PushAwayFromSurfaceNode() = default;

namespace
{

/// A keyable amount from 0 to 1, parameter index of the operator's settings beyond its definition.
AttributeRow PushAwayAmountRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                               double defaultValue, int index)
{
    return NumericRow(handle, handleText, longName, shortName, MFnNumericData::kFloat, defaultValue)
        .Keyable()
        .Range(0.0, 1.0)
        .Parameter(index);
}

} // namespace

// The distribution mesh is a target: a changed or moved mesh changes the result. Parameters 3 to 10 are the
// operator's own settings, read by index.
const AttributeTable PushAwayFromSurfaceNode::Attributes = {
    {
        DistributionMeshRow(HV_HANDLE(DistributionMeshAttribute)),
        ParameterRow(HV_HANDLE(StrandGroupAttribute), 0, "sg").Keyable().Min(0.0).SoftMax(20.0),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), 2, "sgp"),
        ParameterRow(HV_HANDLE(DistanceAttribute), 1, "d").Keyable().Min(0.0).SoftMax(10.0),
        CollisionMeshArrayRow(HV_HANDLE(CollisionMeshesAttribute)),
        SwitchRow(HV_HANDLE(CollideWithDistributionMeshAttribute), "collideWithDistributionMesh", "cwds", true)
            .Keyable(),
        CurveRampRow(HV_HANDLE(AmountRampAttribute), "amountRamp", "ar"),
        SwitchRow(HV_HANDLE(PreserveStateAttribute), "preserveState", "ps", false).Keyable().Parameter(3),
        NumericRow(HV_HANDLE(IterationCountAttribute), "iterationCount", "ic", MFnNumericData::kInt, 3.0)
            .Keyable()
            .Range(1.0, 100.0)
            .SoftMax(10.0)
            .Parameter(4),
        PushAwayAmountRow(HV_HANDLE(SmoothingAttribute), "smoothing", "s", 0.4, 5),
        PushAwayAmountRow(HV_HANDLE(LengthCorrectionAttribute), "lengthCorrection", "lc", 0.00001, 6),
        SwitchRow(HV_HANDLE(PreserveSegmentsLengthAttribute), "preserveSegmentsLength", "psl", true)
            .Keyable()
            .Parameter(7),
        PushAwayAmountRow(HV_HANDLE(RecoveryRateAttribute), "recoveryRate", "rr", 0.02, 8),
        PushAwayAmountRow(HV_HANDLE(PlasticityAttribute), "plasticity", "p", 0.0, 9),
        SwitchRow(HV_HANDLE(ForceZeroDistanceToDistMeshAttribute), "forceZeroDistanceToDistMesh", "fzd", false)
            .Keyable()
            .Parameter(10),
    },
    &PushAwayFromSurface::GetDefinition()};

MStatus PushAwayFromSurfaceNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    CacheRamps();
    const MTime now = MAnimControl::currentTime();
    // Going back in time starts the per-strand state again from the incoming hair.
    if (now < previousTime_ || pushAwayFromSurface_ == nullptr)
    {
        pushAwayFromSurface_ = std::make_unique<PushAwayFromSurface>();
    }
    previousTime_ = now;

    PushAwayFromSurface& push = *pushAwayFromSurface_;
    push.selectedStrandsOnly_ = false;
    push.amountFunction_ = &amountRampFunction_;
    push.strandGroupPattern_ = GetStrandGroupPattern(data, StrandGroupAttribute, StrandGroupPatternAttribute);
    push.distance_ = GetDataHandleValue<float>(data, DistanceAttribute);
    push.preserveState_ = GetDataHandleValue<bool>(data, PreserveStateAttribute);
    push.iterationCount_ = GetDataHandleValue<int>(data, IterationCountAttribute);
    push.smoothing_ = GetDataHandleValue<float>(data, SmoothingAttribute);
    push.lengthCorrection_ = GetDataHandleValue<float>(data, LengthCorrectionAttribute);
    push.preserveSegmentsLength_ = GetDataHandleValue<bool>(data, PreserveSegmentsLengthAttribute);
    push.recoveryRate_ = GetDataHandleValue<float>(data, RecoveryRateAttribute);
    push.plasticity_ = GetDataHandleValue<float>(data, PlasticityAttribute);
    push.forceZeroDistanceToDistMesh_ = GetDataHandleValue<bool>(data, ForceZeroDistanceToDistMeshAttribute);

    const CollisionTargets targets = GatherCollisionTargets(
        thisMObject(), data, DistributionMeshAttribute, CollideWithDistributionMeshAttribute, CollisionMeshesAttribute);
    push.SetTargetCollisionObjects(MakeSpan(targets.records), targets.distributionMeshIndex);
    const std::unique_ptr<PolygonMeshMaya> distributionMesh = MakeDistributionMeshView(output);
    push.Apply(output, distributionMesh.get());
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
