// The push away from surface node's attributes and evaluation.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/PushAwayFromSurfaceNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/CollisionTargets.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MAnimControl.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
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

void* PushAwayFromSurfaceNode::Create()
{
    return new PushAwayFromSurfaceNode();
}

PushAwayFromSurfaceNode::PushAwayFromSurfaceNode()
    : previousTime_(MAnimControl::currentTime())
{
}

PushAwayFromSurfaceNode::~PushAwayFromSurfaceNode() = default;

MStatus PushAwayFromSurfaceNode::Initialize()
{
    MFnGenericAttribute genericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnNumericAttribute fn;
    StrandsPorts::Initialize(Ports, genericAttribute, messageAttribute, false);

    using Type = MFnNumericData::Type;
    const auto numeric = [&fn](NumericAttributeRow row) { return [&fn, row] { return AddNumericAttribute(fn, row); }; };
    const auto flag = [&numeric](MObject& attribute, const char* longName, const char* shortName, double value,
                                 const char* text) {
        return numeric({&attribute, longName, shortName, Type::kBoolean, value, text, true});
    };
    const auto unitFloat = [&numeric](MObject& attribute, const char* longName, const char* shortName, double value,
                                      const char* text) {
        return numeric({&attribute, longName, shortName, Type::kFloat, value, text, true, 0.0, 1.0});
    };

    const MStatus status = RunSetUpSteps({
        []
        {
            MFnTypedAttribute typed;
            DistributionMeshAttribute = CreateDistributionMeshAttribute(typed);
            HV_RETURN_ON_FAILURE(MPxNode::addAttribute(DistributionMeshAttribute),
                                 "addAttribute( DistributionMeshAttribute = CreateDistributionMeshAttribute( "
                                 "typedAttribute ) )");
            return MStatus(MS::kSuccess);
        },
        numeric(StrandGroupAttributeRow(StrandGroupAttribute, true, 20.0)),
        []
        {
            return AddStringAttribute(StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", false);
        },
        numeric({&DistanceAttribute,
                 "distance",
                 "d",
                 Type::kFloat,
                 0.1,
                 "addAttribute( DistanceAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 10.0}),
        []
        {
            MFnTypedAttribute typed;
            MStatus created;
            CollisionMeshesAttribute =
                typed.create("collisionMeshArray", "cma", MFnData::kMesh, MObject::kNullObj, &created);
            HV_RETURN_ON_FAILURE(created, "status");
            typed.setArray(true);
            typed.setReadable(false);
            typed.setIndexMatters(false);
            HV_RETURN_ON_FAILURE(MPxNode::addAttribute(CollisionMeshesAttribute),
                                 "addAttribute( CollisionMeshesAttribute )");
            return MStatus(MS::kSuccess);
        },
        flag(CollideWithDistributionMeshAttribute, "collideWithDistributionMesh", "cwds", 1.0,
             "addAttribute( CollideWithDistributionMeshAttribute )"),
        [] {
            return AddCurveRampAttribute(AmountRampAttribute, "amountRamp", "ar",
                                         "addAttribute( AmountRampAttribute )");
        },
        flag(PreserveStateAttribute, "preserveState", "ps", 0.0, "addAttribute( PreserveStateAttribute )"),
        numeric({&IterationCountAttribute,
                 "iterationCount",
                 "ic",
                 Type::kInt,
                 3.0,
                 "addAttribute( IterationCountAttribute )",
                 true,
                 1.0,
                 100.0,
                 {},
                 10.0}),
        unitFloat(SmoothingAttribute, "smoothing", "s", 0.4, "addAttribute( SmoothingAttribute )"),
        unitFloat(LengthCorrectionAttribute, "lengthCorrection", "lc", 0.00001,
                  "addAttribute( LengthCorrectionAttribute )"),
        flag(PreserveSegmentsLengthAttribute, "preserveSegmentsLength", "psl", 1.0,
             "addAttribute( PreserveSegmentsLengthAttribute )"),
        unitFloat(RecoveryRateAttribute, "recoveryRate", "rr", 0.02, "addAttribute( RecoveryRateAttribute )"),
        unitFloat(PlasticityAttribute, "plasticity", "p", 0.0, "addAttribute( PlasticityAttribute )"),
        flag(ForceZeroDistanceToDistMeshAttribute, "forceZeroDistanceToDistMesh", "fzd", 0.0,
             "addAttribute( ForceZeroDistanceToDistMeshAttribute )"),
    });
    if (!status)
    {
        return status;
    }

    // The distribution mesh is a target: a changed or moved mesh changes the result.
    for (const MObject* attribute :
         {&DistributionMeshAttribute, &StrandGroupAttribute, &StrandGroupPatternAttribute, &DistanceAttribute,
          &CollisionMeshesAttribute, &CollideWithDistributionMeshAttribute, &AmountRampAttribute,
          &PreserveStateAttribute, &IterationCountAttribute, &SmoothingAttribute, &LengthCorrectionAttribute,
          &PreserveSegmentsLengthAttribute, &RecoveryRateAttribute, &PlasticityAttribute,
          &ForceZeroDistanceToDistMeshAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }

    ParameterMap = {
        {0, StrandGroupAttribute},
        {1, DistanceAttribute},
        {2, StrandGroupPatternAttribute},
        {3, PreserveStateAttribute},
        {4, IterationCountAttribute},
        {5, SmoothingAttribute},
        {6, LengthCorrectionAttribute},
        {7, PreserveSegmentsLengthAttribute},
        {8, RecoveryRateAttribute},
        {9, PlasticityAttribute},
        {10, ForceZeroDistanceToDistMeshAttribute},
    };
    return MS::kSuccess;
}

const std::map<std::string, int>& PushAwayFromSurfaceNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(PushAwayFromSurface::GetDefinition());
    return names;
}

void PushAwayFromSurfaceNode::postConstructor()
{
    amountRampFunction_.SetAttribute(thisMObject(), AmountRampAttribute);
    if (!IsReadingFile())
    {
        amountRampFunction_.InitializeConstant(1.0f);
    }
    StrandsOperatorNode::postConstructor();
}

MStatus PushAwayFromSurfaceNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    amountRampFunction_.SetAttribute(thisMObject(), AmountRampAttribute);
    amountRampFunction_.CacheRamp();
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
