#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OscillatorNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include <maya/MAnimControl.h>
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
DynamicsNodeBase::CommonAttributes OscillatorNode::Common;
StrandsOperatorNode::StrandsPorts OscillatorNode::Ports;
std::map<std::int32_t, MObject> OscillatorNode::ParameterMap;

namespace
{

/// A keyable setting the simulator reads at the next evaluation (normally the next frame).
AttributeRow OscillatorSetting(MObject& handle, const char* handleText, int index, const char* shortName, double max,
                               double softMax)
{
    return ParameterRow(handle, handleText, index, shortName)
        .Keyable()
        .Range(0.0, max)
        .SoftMax(softMax)
        .AffectsNothing();
}

} // namespace

const AttributeTable OscillatorNode::Attributes = {
    {
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), Oscillator::StrandGroupPattern, "sgp"),
        DistributionMeshMatrixRow(HV_HANDLE(DistributionMeshMatrixAttribute)).Hidden(),
        TimeRow(HV_HANDLE(CurrentTimeAttribute), "currentTime", "ctm").Hidden(),
        ParameterRow(HV_HANDLE(AmountAttribute), Oscillator::Amount, "a").Keyable().Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(IterationCountAttribute), Oscillator::IterationCount, "ic")
            .Keyable()
            .Range(1.0, 100.0)
            .SoftMax(10.0)
            .AffectsNothing(),
        OscillatorSetting(HV_HANDLE(DampingAttribute), Oscillator::Damping, "d", 10.0, 1.0),
        OscillatorSetting(HV_HANDLE(TimeScaleAttribute), Oscillator::TimeScale, "ts", 100.0, 5.0),
        OscillatorSetting(HV_HANDLE(StiffnessAttribute), Oscillator::Stiffness, "s", 100.0, 5.0),
        OscillatorSetting(HV_HANDLE(InertiaAttribute), Oscillator::Inertia, "i", 100.0, 5.0),
        NumericRow(HV_HANDLE(GravityAttribute), "gravity", "g", MFnNumericData::k3Double, 0.0)
            .Keyable()
            .Parameter(Oscillator::Gravity)
            .AffectsNothing(),
        MapRow(HV_HANDLE(AmountMultiplierAttribute), "amountMultiplier", "am"),
        ChannelRow(HV_HANDLE(AmountChannelAttribute), "amountChannel", "achan"),
        MapRow(HV_HANDLE(DampingMultiplierAttribute), "dampingMultiplier", "dmult").AffectsNothing(),
        ChannelRow(HV_HANDLE(DampingChannelAttribute), "dampingChannel", "dchan").AffectsNothing(),
        MapRow(HV_HANDLE(StiffnessMultiplierAttribute), "stiffnessMultiplier", "sm").AffectsNothing(),
        ChannelRow(HV_HANDLE(StiffnessChannelAttribute), "stiffnessChannel", "schan").AffectsNothing(),
        MapRow(HV_HANDLE(InertiaMultiplierAttribute), "inertiaMultiplier", "im").AffectsNothing(),
        ChannelRow(HV_HANDLE(InertiaChannelAttribute), "inertiaChannel", "ichan").AffectsNothing(),
    },
    &Oscillator::GetDefinition()};

MStatus OscillatorNode::Initialize()
{
    return CommonAttributes::InitializeWithTable(Common, Ports, Attributes, ParameterMap);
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
