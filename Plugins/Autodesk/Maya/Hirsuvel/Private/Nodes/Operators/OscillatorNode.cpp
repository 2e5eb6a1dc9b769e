#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OscillatorNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include <maya/MAnimControl.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnUnitAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::Oscillator;

MObject OscillatorNode::StrandGroupPatternAttribute;
MObject OscillatorNode::DistributionMeshMatrixAttribute;
MObject OscillatorNode::CurrentTimeAttribute;
MObject OscillatorNode::AmountAttribute;
MObject OscillatorNode::IterationCountAttribute;
MObject OscillatorNode::DampingAttribute;
MObject OscillatorNode::TimeScaleAttribute;
MObject OscillatorNode::StiffnessAttribute;
MObject OscillatorNode::InertiaAttribute;
MObject OscillatorNode::GravityAttribute;
MObject OscillatorNode::AmountMultiplierAttribute;
MObject OscillatorNode::AmountChannelAttribute;
MObject OscillatorNode::DampingMultiplierAttribute;
MObject OscillatorNode::DampingChannelAttribute;
MObject OscillatorNode::StiffnessMultiplierAttribute;
MObject OscillatorNode::StiffnessChannelAttribute;
MObject OscillatorNode::InertiaMultiplierAttribute;
MObject OscillatorNode::InertiaChannelAttribute;
DynamicsNodeBase::CommonAttributes OscillatorNode::Attributes;
std::map<std::int32_t, MObject> OscillatorNode::ParameterMap;

namespace
{

MStatus AddMeshMatrix(MObject& attribute)
{
    MFnMatrixAttribute matrixAttribute;
    attribute = CreateDistributionMeshMatrixAttribute(matrixAttribute);
    matrixAttribute.setHidden(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), "addAttribute( DistributionMeshMatrixAttribute )");
    return MS::kSuccess;
}

MStatus AddCurrentTime(MObject& attribute)
{
    MFnUnitAttribute unitAttribute;
    MStatus status;
    attribute = unitAttribute.create("currentTime", "ctm", MFnUnitAttribute::kTime, 0.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    unitAttribute.setHidden(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), "addAttribute( CurrentTimeAttribute )");
    return MS::kSuccess;
}

} // namespace

void* OscillatorNode::Create()
{
    return new OscillatorNode();
}

MStatus OscillatorNode::Initialize()
{
    using O = OscillatorNode;
    MFnNumericAttribute fn;
    MFnGenericAttribute genericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnTypedAttribute typedAttribute;
    CommonAttributes::Initialize(Attributes, fn, genericAttribute, messageAttribute, typedAttribute);

    using Type = MFnNumericData::Type;
    const auto numeric = [&fn](NumericAttributeRow row) { return [&fn, row] { return AddNumericAttribute(fn, row); }; };
    const auto map = [&fn](MObject& attribute, const char* longName, const char* shortName)
    {
        return [&fn, &attribute, longName, shortName]
        { return InitializeMapAttribute(fn, attribute, longName, shortName, 1.0f); };
    };
    const auto channel = [&numeric](MObject& attribute, const char* longName, const char* shortName, const char* text) {
        return numeric({&attribute, longName, shortName, Type::kInt, 0.0, text, true});
    };
    const MStatus status = RunSetUpSteps({
        []
        {
            return AddStringAttribute(O::StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", false);
        },
        [] { return AddMeshMatrix(O::DistributionMeshMatrixAttribute); },
        [] { return AddCurrentTime(O::CurrentTimeAttribute); },
        numeric(
            {&AmountAttribute, "amount", "a", Type::kFloat, 1.0, "addAttribute( AmountAttribute )", true, 0.0, 1.0}),
        numeric({&IterationCountAttribute,
                 "iterationCount",
                 "ic",
                 Type::kInt,
                 4.0,
                 "addAttribute( IterationCountAttribute )",
                 true,
                 1.0,
                 100.0,
                 {},
                 10.0}),
        numeric({&DampingAttribute,
                 "damping",
                 "d",
                 Type::kFloat,
                 0.3,
                 "addAttribute( DampingAttribute )",
                 true,
                 0.0,
                 10.0,
                 {},
                 1.0}),
        numeric({&TimeScaleAttribute,
                 "timeScale",
                 "ts",
                 Type::kFloat,
                 1.0,
                 "addAttribute( TimeScaleAttribute )",
                 true,
                 0.0,
                 100.0,
                 {},
                 5.0}),
        numeric({&StiffnessAttribute,
                 "stiffness",
                 "s",
                 Type::kFloat,
                 1.0,
                 "addAttribute( StiffnessAttribute )",
                 true,
                 0.0,
                 100.0,
                 {},
                 5.0}),
        numeric({&InertiaAttribute,
                 "inertia",
                 "i",
                 Type::kFloat,
                 0.1,
                 "addAttribute( InertiaAttribute )",
                 true,
                 0.0,
                 100.0,
                 {},
                 5.0}),
        [] { return AddDouble3Attribute(O::GravityAttribute, "gravity", "g", "addAttribute( GravityAttribute )"); },
        map(AmountMultiplierAttribute, "amountMultiplier", "am"),
        channel(AmountChannelAttribute, "amountChannel", "achan", "addAttribute( AmountChannelAttribute )"),
        map(DampingMultiplierAttribute, "dampingMultiplier", "dmult"),
        channel(DampingChannelAttribute, "dampingChannel", "dchan", "addAttribute( DampingChannelAttribute )"),
        map(StiffnessMultiplierAttribute, "stiffnessMultiplier", "sm"),
        channel(StiffnessChannelAttribute, "stiffnessChannel", "schan", "addAttribute( StiffnessChannelAttribute )"),
        map(InertiaMultiplierAttribute, "inertiaMultiplier", "im"),
        channel(InertiaChannelAttribute, "inertiaChannel", "ichan", "addAttribute( InertiaChannelAttribute )"),
    });
    if (!status)
    {
        return status;
    }
    // The dynamics settings take effect at the next evaluation (normally the next frame) without one of their own.
    for (const MObject* attribute :
         {&StrandGroupPatternAttribute, &DistributionMeshMatrixAttribute, &CurrentTimeAttribute, &AmountAttribute,
          &AmountMultiplierAttribute, &AmountChannelAttribute})
    {
        CommonAttributes::SetAffectsOutput(Attributes, *attribute);
    }
    std::map<std::int32_t, MObject> parameters = {
        {Oscillator::StrandGroupPattern, StrandGroupPatternAttribute},
        {Oscillator::Amount, AmountAttribute},
        {Oscillator::Damping, DampingAttribute},
        {Oscillator::TimeScale, TimeScaleAttribute},
        {Oscillator::Stiffness, StiffnessAttribute},
        {Oscillator::Inertia, InertiaAttribute},
        {Oscillator::Gravity, GravityAttribute},
        {Oscillator::IterationCount, IterationCountAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

const std::map<std::string, int>& OscillatorNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(Oscillator::GetDefinition());
    return names;
}

float OscillatorNode::AdvanceTime(const MTime& now, const Hair& input)
{
    bool reset = simulator_ == nullptr || now < lastEvaluationTime_;
    const std::uint64_t hash = input.ComputeTopologyHash();
    if (!reset && hash != inputTopologyHash_)
    {
        reset = true;
    }
    if (reset)
    {
        // The hash of the hair the new simulator starts with, so that the next frame keeps it.
        inputTopologyHash_ = hash;
        lastEvaluationTime_ = now;
        simulator_ = std::make_unique<Oscillator>();
        ++resetCount_;
    }
    const float step = static_cast<float>((now - lastEvaluationTime_).asUnits(MTime::kSeconds));
    lastEvaluationTime_ = now;
    return step;
}

MStatus OscillatorNode::Compute(MDataBlock& data, const Hair& input, Hair& output)
{
    // Reading the plug pulls the time connection; the time used is Maya's own.
    static_cast<void>(GetDataBlockInputHandle(data, CurrentTimeAttribute).asTime());
    const MTime now = MAnimControl::currentTime();
    lastTimeStep_ = AdvanceTime(now, input);

    MDataBlock cache = forceCache();
    const auto meshTransform = ToXform3(GetDataBlockInputHandle(cache, DistributionMeshMatrixAttribute).asMatrix());
    Core::ParameterContainer::CopyParameters(*this, *simulator_, Oscillator::GetDefinition(), nullptr, nullptr);

    const MObject node = thisMObject();
    const PlugTextureMap amountMap(node, AmountMultiplierAttribute);
    const PlugTextureMap dampingMap(node, DampingMultiplierAttribute);
    const PlugTextureMap stiffnessMap(node, StiffnessMultiplierAttribute);
    const PlugTextureMap inertiaMap(node, InertiaMultiplierAttribute);
    // A white map that nothing feeds is left out: sampling it every frame would change nothing.
    simulator_->amountMap = amountMap.SamplerInEffect();
    simulator_->amountChannel = GetChannelSelector(data, AmountChannelAttribute);
    simulator_->dampingMap = dampingMap.SamplerInEffect();
    simulator_->dampingChannel = GetChannelSelector(data, DampingChannelAttribute);
    simulator_->stiffnessMap = stiffnessMap.SamplerInEffect();
    simulator_->stiffnessChannel = GetChannelSelector(data, StiffnessChannelAttribute);
    simulator_->inertiaMap = inertiaMap.SamplerInEffect();
    simulator_->inertiaChannel = GetChannelSelector(data, InertiaChannelAttribute);

    ResetSimulatorMeshesAndFields(data);
    const std::unique_ptr<PolygonMeshMaya> mesh = MakeDistributionMeshView(output);
    simulator_->Step(output, meshTransform, lastTimeStep_, now.asUnits(MTime::kSeconds), mesh.get(), true);

    // The simulator keeps no pointer to this evaluation's maps.
    for (auto* sampler :
         {&simulator_->amountMap, &simulator_->dampingMap, &simulator_->stiffnessMap, &simulator_->inertiaMap})
    {
        *sampler = ::Zantiv::Hirsuvel::StrandMapSampler();
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
