#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DynamicsNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/DynamicsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/RecordButtons.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/PendingEvents.h"
#include "Plugins/Hirsuvel/Private/PriskHairSimulator.h"
#include "Plugins/Prisk/Public/IModel.h"

#include "NativeTools/Log.h"

#include <maya/MAnimControl.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MGlobal.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::HairSimulatorBase;
using ::Zantiv::Hirsuvel::MeshAnimationType;
using Zantiv::Plugins::Hirsuvel::PriskHairSimulator;

MObject DynamicsNode::CurrentTimeAttribute;
MObject DynamicsNode::CollideWithDistributionMeshAttribute;
MObject DynamicsNode::SurfaceSdfResolutionAttribute;
MObject DynamicsNode::XGravityAttribute;
MObject DynamicsNode::YGravityAttribute;
MObject DynamicsNode::ZGravityAttribute;
MObject DynamicsNode::DampingAttribute;
MObject DynamicsNode::ParticleRadiusAttribute;
MObject DynamicsNode::SubStepCountAttribute;
MObject DynamicsNode::IterationCountAttribute;
MObject DynamicsNode::StiffnessAttribute;
MObject DynamicsNode::SpacingOffsetAttribute;
MObject DynamicsNode::RecordedDataAttribute;
MObject DynamicsNode::AutomaticMaximumVelocityAttribute;
MObject DynamicsNode::MaximumVelocityAttribute;
MObject DynamicsNode::LatticeCountSpeedAttribute;
MObject DynamicsNode::LatticeSizeSpeedAttribute;
MObject DynamicsNode::StrandGroupIndexAttribute;
MObject DynamicsNode::RandomSeedAttribute;
MObject DynamicsNode::GroupChannelAttribute;
MObject DynamicsNode::GroupStiffnessAttribute;
MObject DynamicsNode::GroupHolderGridPositionAttribute;
MObject DynamicsNode::HolderParticlePositionAttribute;
MObject DynamicsNode::StrandGroupPatternAttribute;
MObject DynamicsNode::DensityAttribute;
MObject DynamicsNode::DragAttribute;
MObject DynamicsNode::LiftAttribute;
DynamicsNodeBase::CommonAttributes DynamicsNode::Common;
StrandsOperatorNode::StrandsPorts DynamicsNode::Ports;
std::map<std::int32_t, MObject> DynamicsNode::ParameterMap;

namespace
{

// The engine's parameters by index, as its adapter numbers them.
enum EngineParameter : int
{
    Engine_SubStepCount = 4,
    Engine_IterationCount = 5,
    Engine_GravityX = 6,
    Engine_GravityY = 7,
    Engine_GravityZ = 8,
    Engine_MaximumVelocity = 15,
    Engine_Drag = 25,
    Engine_Lift = 26,
    Engine_ParticleRadius = 34,
    Engine_AutomaticMaximumVelocity = 37,
    Engine_DeviceIndex = 38,
    Engine_Damping = 52,
};

double FrameSeconds()
{
    return MTime(1.0, MTime::uiUnit()).asUnits(MTime::kSeconds);
}

} // namespace

namespace
{

void NameSurfaceResolution(const MObject& attribute)
{
    MFnAttribute(attribute).setNiceNameOverride("Surface Resolution");
}

/// A keyable float of soft maximum softMax.
AttributeRow DynamicsSetting(MObject& handle, const char* handleText, int index, const char* shortName, double min,
                             double softMax)
{
    return ParameterRow(handle, handleText, index, shortName).Keyable().Min(min).SoftMax(softMax);
}

/// A gravity component: keyable, soft limits ±1000.
AttributeRow GravityRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                        double defaultValue)
{
    return NumericRow(handle, handleText, longName, shortName, MFnNumericData::kFloat, defaultValue)
        .Keyable()
        .SoftRange(-1000.0, 1000.0);
}

} // namespace

// Density, drag and lift are read at each step; strandGroup and randomSeed wait for the next restart.
const AttributeTable DynamicsNode::Attributes = {
    {
        TimeRow(HV_HANDLE(CurrentTimeAttribute), "currentTime", "ctm"),
        ParameterRow(HV_HANDLE(CollideWithDistributionMeshAttribute), 2, "cws"),
        ParameterRow(HV_HANDLE(SurfaceSdfResolutionAttribute), 3, "ssdfr")
            .Min(1.0)
            .SoftMax(512.0)
            .Adjust(&NameSurfaceResolution),
        GravityRow(HV_HANDLE(XGravityAttribute), "xGravity", "gx", 0.0),
        GravityRow(HV_HANDLE(YGravityAttribute), "yGravity", "gy", 0.0),
        // Not Maya's -980: scenes that never stored the value rely on this one.
        GravityRow(HV_HANDLE(ZGravityAttribute), "zGravity", "gz", -998.0),
        DynamicsSetting(HV_HANDLE(DampingAttribute), 4, "da", 0.0, 100.0),
        DynamicsSetting(HV_HANDLE(ParticleRadiusAttribute), 5, "pr", 0.0, 5.0),
        DynamicsSetting(HV_HANDLE(SubStepCountAttribute), 6, "ssc", 1.0, 30.0),
        DynamicsSetting(HV_HANDLE(IterationCountAttribute), 7, "ic", 1.0, 30.0),
        DynamicsSetting(HV_HANDLE(StiffnessAttribute), 8, "s", 0.0, 2.0),
        DynamicsSetting(HV_HANDLE(SpacingOffsetAttribute), 9, "so", 0.0, 5.0),
        PluginTypedRow(HV_HANDLE(RecordedDataAttribute), "recordedData", "rd", &DataTypeIdOf<DynamicsData>)
            .Hidden()
            .Off(AttributeFlag::Connectable)
            .AffectsNothing(),
        ParameterRow(HV_HANDLE(AutomaticMaximumVelocityAttribute), 10, "amv").Keyable(),
        DynamicsSetting(HV_HANDLE(MaximumVelocityAttribute), 11, "mv", 1.0, 1500.0),
        ParameterRow(HV_HANDLE(LatticeCountSpeedAttribute), 12, "lc").Min(1.0).SoftMax(5.0),
        ParameterRow(HV_HANDLE(LatticeSizeSpeedAttribute), 13, "lsz").Min(0.0).SoftMax(10.0),
        ParameterRow(HV_HANDLE(StrandGroupIndexAttribute), 0, "sg").Min(0.0).SoftMax(10.0).AffectsNothing(),
        ParameterRow(HV_HANDLE(RandomSeedAttribute), 1, "rs").Min(1.0).SoftMax(1000.0).AffectsNothing(),
        ChannelRow(HV_HANDLE(GroupChannelAttribute), "groupChannel", "gchan"),
        ParameterRow(HV_HANDLE(GroupStiffnessAttribute), 14, "gs").Min(0.0).SoftMax(1.0),
        ParameterRow(HV_HANDLE(GroupHolderGridPositionAttribute), 15, "ghgp").Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(HolderParticlePositionAttribute), 16, "hpp").Range(0.01f, 1.0),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), 17, "sgp"),
        NumericRow(HV_HANDLE(DensityAttribute), "density", "d", MFnNumericData::kFloat, 1.0)
            .Keyable()
            .Min(0.001f)
            .SoftMax(10.0),
        NumericRow(HV_HANDLE(DragAttribute), "drag", "dr", MFnNumericData::kFloat, 0.0).Keyable().Min(0.0).SoftMax(2.0),
        NumericRow(HV_HANDLE(LiftAttribute), "lift", "l", MFnNumericData::kFloat, 0.0).Keyable().Min(0.0).SoftMax(2.0),
    },
    &PriskHairSimulator::GetDefinition()};

MStatus DynamicsNode::Initialize()
{
    if (!SourcePluginMelScript(L"AEDynamicsNodeTemplate.mel"))
    {
        ZANTIV_LOG_WARNING("AEDynamicsNodeTemplate.mel could not be sourced from the plug-in's scripts folder");
    }
    return CommonAttributes::InitializeWithTable(Common, Ports, Attributes, ParameterMap);
}

void DynamicsNode::postConstructor()
{
    OperatorNode::postConstructor();
    try
    {
        CreateRecordedData();
        ProbeEngine();
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_ERROR("{}: the dynamics set-up failed: {}", name().asChar(), error.what());
    }
}

void DynamicsNode::CreateRecordedData()
{
    const SharedData<DynamicsData> data = SharedData<DynamicsData>::CreateNew(GetMTypeId<DynamicsData>());
    data.get()->CreateSimulator();
    MPlug plug(thisMObject(), RecordedDataAttribute);
    if (plug.isNull())
    {
        RaiseAssertFailure<std::logic_error>("!plug.isNull()", "", ZANTIV_LOCATION);
    }
    CheckStatus(plug.setMPxData(data.get()), ZANTIV_LOCATION, "plug.setMPxData( value )");
}

void DynamicsNode::ProbeEngine()
{
    PriskHairSimulator* simulator = GetPriskSimulator();
    if (simulator == nullptr)
    {
        return;
    }
    physicsEngineCount_ = int(simulator->GetModel()->GetPhysicsEngineCount());
    if (physicsEngineCount_ == 0)
    {
        return;
    }
    // The engine is prepared once without a hair. An engine that cannot be prepared counts as none.
    MDataBlock block = forceCache();
    SetSimulatorParameters(*simulator, block);
    simulator->Start(0.0);
    if (simulator->HasFailed())
    {
        physicsEngineCount_ = 0;
    }
    simulator->Cleanup();
}

MStatus DynamicsNode::shouldSave(const MPlug& plug, bool& isSaving)
{
    if (plug.attribute() == RecordedDataAttribute)
    {
        try
        {
            const HairSimulatorBase* simulator = GetSimulator();
            isSaving = simulator != nullptr && simulator->HasRecordedData();
        }
        catch (const std::exception&)
        {
            isSaving = false;
        }
        return MS::kSuccess;
    }
    return DynamicsNodeBase::shouldSave(plug, isSaving);
}

HairSimulatorBase* DynamicsNode::GetSimulator()
{
    MDataBlock block = forceCache();
    MDataHandle handle = GetDataBlockOutputHandle(block, RecordedDataAttribute);
    const auto* data = dynamic_cast<DynamicsData*>(handle.asPluginData());
    return data != nullptr ? data->GetSimulator().get() : nullptr;
}

PriskHairSimulator* DynamicsNode::GetPriskSimulator()
{
    return dynamic_cast<PriskHairSimulator*>(GetSimulator());
}

void DynamicsNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    const MObject attribute = plug.attribute();
    if (attribute == CollideWithDistributionMeshAttribute || attribute == SurfaceSdfResolutionAttribute ||
        attribute == ParticleRadiusAttribute || attribute == SpacingOffsetAttribute)
    {
        simulationStarted_ = false;
    }
    DynamicsNodeBase::PreEvaluationDirtyPlug(plug);
}

void DynamicsNode::SetSimulatorParameters(PriskHairSimulator& simulator, MDataBlock& data)
{
    simulator.SetIntParameter(Engine_DeviceIndex, 0);
    simulator.SetFloatParameter(Engine_ParticleRadius, GetDataHandleValue<float>(data, ParticleRadiusAttribute));
    simulator.SetIntParameter(Engine_SubStepCount, GetDataHandleValue<int>(data, SubStepCountAttribute));
    simulator.SetIntParameter(Engine_IterationCount, GetDataHandleValue<int>(data, IterationCountAttribute));
    simulator.SetIntParameter(Engine_AutomaticMaximumVelocity,
                              GetDataHandleValue<bool>(data, AutomaticMaximumVelocityAttribute) ? 1 : 0);
    simulator.SetFloatParameter(Engine_MaximumVelocity, GetDataHandleValue<float>(data, MaximumVelocityAttribute));

    PriskHairSimulator::Settings& settings = simulator.settings;
    settings.collideWithSurface = GetDataHandleValue<bool>(data, CollideWithDistributionMeshAttribute);
    settings.stiffness = GetDataHandleValue<float>(data, StiffnessAttribute);
    settings.spacingOffset = GetDataHandleValue<float>(data, SpacingOffsetAttribute);
    settings.surfaceResolution = GetDataHandleValue<int>(data, SurfaceSdfResolutionAttribute);
    settings.randomSeed = GetDataHandleValue<int>(data, RandomSeedAttribute);
    settings.strandGroupPattern = GetStrandGroupPattern(data, StrandGroupIndexAttribute, StrandGroupPatternAttribute);
    settings.groupChannel = MakeMeshValueSource(GetDataHandleValue<int>(data, GroupChannelAttribute));
    settings.groupStiffness = GetDataHandleValue<float>(data, GroupStiffnessAttribute);
    settings.groupHolderGridPosition = GetDataHandleValue<float>(data, GroupHolderGridPositionAttribute);
    settings.holderParticlePosition = GetDataHandleValue<float>(data, HolderParticlePositionAttribute);
}

MStatus DynamicsNode::Reset(const MTime& time, MDataBlock& data)
{
    PriskHairSimulator* simulator = GetPriskSimulator();
    if (simulator == nullptr)
    {
        return MS::kFailure;
    }
    simulator->Cleanup();
    SetSimulatorParameters(*simulator, data);
    ResetSimulatorMeshesAndFields(data);
    // The engine's collision geometries are made at the start: the meshes now match them.
    SetMeshSetChanged(false);
    simulator->Start(double(float(time.asUnits(MTime::kSeconds))));
    simulationStarted_ = true;
    return MS::kSuccess;
}

MStatus DynamicsNode::Step(const MTime& time, MDataBlock& data, Hair& output)
{
    PriskHairSimulator* simulator = GetPriskSimulator();
    if (simulator == nullptr)
    {
        return MS::kFailure;
    }
    simulator->SetFloatParameter(Engine_GravityX, GetDataHandleValue<float>(data, XGravityAttribute));
    simulator->SetFloatParameter(Engine_GravityY, GetDataHandleValue<float>(data, YGravityAttribute));
    simulator->SetFloatParameter(Engine_GravityZ, GetDataHandleValue<float>(data, ZGravityAttribute));
    simulator->SetFloatParameter(Engine_Damping, GetDataHandleValue<float>(data, DampingAttribute));
    simulator->settings.density = GetDataHandleValue<float>(data, DensityAttribute);
    simulator->SetFloatParameter(Engine_Drag, GetDataHandleValue<float>(data, DragAttribute));
    simulator->SetFloatParameter(Engine_Lift, GetDataHandleValue<float>(data, LiftAttribute));
    simulator->SetHair(&output);
    UpdateTransforms(data);
    const double from = time.asUnits(MTime::kSeconds);
    simulator->Step(from, from + FrameSeconds());
    return MS::kSuccess;
}

bool DynamicsNode::IsRestartDue(const MTime& now, PriskHairSimulator& simulator) const
{
    // A collision mesh connected or disconnected since the start has no engine geometry of its own yet.
    const bool meshesMatch = simulator.CollisionMeshes().size() == simulator.GetCollisionGeometries().size();
    return now <= previousTime_ || recordingFirstFrame_ || !simulator.IsStarted() || !simulationStarted_ ||
           (simulator.IsStarted() && !meshesMatch);
}

MStatus DynamicsNode::Simulate(const MTime& now, MDataBlock& data, Hair& output, PriskHairSimulator& simulator)
{
    const auto& baseMesh = simulator.GetBaseMesh();
    const bool deforming = simulator.settings.collideWithSurface && baseMesh != nullptr &&
                           baseMesh->animationType == MeshAnimationType::Deformed;
    SetMeshesClean(data);
    SetForceFieldsClean(data);
    const bool restart = IsRestartDue(now, simulator);
    if (restart || deforming)
    {
        UpdateBaseMesh(data);
    }
    if (restart)
    {
        MStatus status = Reset(now, data);
        if (!CheckStatus(status, ZANTIV_LOCATION, "Reset( time, data )"))
        {
            return status;
        }
        if (recordingFirstFrame_)
        {
            status = Step(now, data, output);
            if (!CheckStatus(status, ZANTIV_LOCATION, "Step( time, data, output )"))
            {
                return status;
            }
        }
    }
    else
    {
        const MStatus status = Step(now, data, output);
        if (!CheckStatus(status, ZANTIV_LOCATION, "Step( time, data, output )"))
        {
            return status;
        }
    }
    previousTime_ = now;
    return MS::kSuccess;
}

MStatus DynamicsNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    PriskHairSimulator* simulator = GetPriskSimulator();
    if (simulator == nullptr)
    {
        if (!missingSimulatorReported_)
        {
            missingSimulatorReported_ = true;
            ZANTIV_LOG_ERROR("{}: the simulation library is not available; the strands pass unchanged",
                             name().asChar());
        }
        return MS::kFailure;
    }
    const MTime now = MPlug(thisMObject(), CurrentTimeAttribute).asMTime();
    simulator->SetHair(&output);
    if (simulator->GetIsSimulated() || !simulator->HasRecordedData())
    {
        return Simulate(now, data, output, *simulator);
    }
    simulator->Playback(now.asUnits(MTime::kSeconds));
    return MS::kSuccess;
}

void DynamicsNode::EvaluateFrame(const MTime& frame, bool batch)
{
    MGlobal::viewFrame(frame);
    // The frame is evaluated here, whatever shows it, so that every frame is recorded.
    MObject value;
    MPlug(thisMObject(), Ports.outputStrands).getValue(value);
    if (!batch)
    {
        ProcessPendingEvents();
    }
}

void DynamicsNode::RecordSimulation()
{
    PriskHairSimulator* simulator = GetPriskSimulator();
    if (simulator == nullptr)
    {
        return;
    }
    const MTime frame(1.0, MTime::uiUnit());
    MTime time = MAnimControl::animationStartTime();
    if (time == MAnimControl::currentTime())
    {
        MGlobal::viewFrame(time + frame);
    }
    simulator->SetIsSimulated(true);
    recordingFirstFrame_ = true;
    previousTime_ = time - frame;
    const bool batch = IsBatchMode();
    const MTime end = MAnimControl::animationEndTime();
    while (time <= end && simulator->GetIsSimulated())
    {
        EvaluateFrame(time, batch);
        recordingFirstFrame_ = false;
        time += frame;
    }
    recordingFirstFrame_ = false;
    simulator->SetIsSimulated(false);
    const bool recorded = simulator->HasRecordedData();
    SetPlugValue(thisMObject(), Common.HasRecordedDataAttribute, recorded);
    MGlobal::executeCommand(GetRecordButtonCall("HvUpdateRecordDynamicsButtonAction", name(),
                                                recorded ? RecordButton_Recorded : RecordButton_NothingRecorded),
                            false, false);
}

void DynamicsNode::AbortRecording()
{
    if (PriskHairSimulator* simulator = GetPriskSimulator())
    {
        simulator->SetIsSimulated(false);
    }
}

void DynamicsNode::ClearRecording()
{
    PriskHairSimulator* simulator = GetPriskSimulator();
    if (simulator == nullptr)
    {
        return;
    }
    if (simulator->GetIsSimulated())
    {
        simulator->SetIsSimulated(false);
    }
    simulator->ClearRecordedData();
    SetPlugValue(thisMObject(), Common.HasRecordedDataAttribute, false);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
