#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DynamicsNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/DynamicsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/RecordButtons.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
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
DynamicsNodeBase::CommonAttributes DynamicsNode::Attributes;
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

MStatus AddDynamicsCurrentTime()
{
    MFnUnitAttribute unitAttribute;
    MStatus status;
    DynamicsNode::CurrentTimeAttribute =
        unitAttribute.create("currentTime", "ctm", MFnUnitAttribute::kTime, 0.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(DynamicsNode::CurrentTimeAttribute),
                         "addAttribute( CurrentTimeAttribute )");
    return MS::kSuccess;
}

MStatus AddSurfaceResolution()
{
    MFnNumericAttribute numericAttribute;
    MStatus status;
    DynamicsNode::SurfaceSdfResolutionAttribute =
        numericAttribute.create("surfaceSdfResolution", "ssdfr", MFnNumericData::kInt, 64.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numericAttribute.setMin(1);
    numericAttribute.setSoftMax(512);
    numericAttribute.setKeyable(false);
    numericAttribute.setNiceNameOverride("Surface Resolution");
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(DynamicsNode::SurfaceSdfResolutionAttribute),
                         "addAttribute( SurfaceSdfResolutionAttribute )");
    return MS::kSuccess;
}

MStatus AddRecordedData()
{
    MFnTypedAttribute typedAttribute;
    MStatus status;
    DynamicsNode::RecordedDataAttribute =
        typedAttribute.create("recordedData", "rd", GetMTypeId<DynamicsData>(), MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typedAttribute.setHidden(true);
    typedAttribute.setReadable(true);
    typedAttribute.setWritable(true);
    typedAttribute.setStorable(true);
    typedAttribute.setConnectable(false);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(DynamicsNode::RecordedDataAttribute),
                         "addAttribute( RecordedDataAttribute )");
    return MS::kSuccess;
}

double FrameSeconds()
{
    return MTime(1.0, MTime::uiUnit()).asUnits(MTime::kSeconds);
}

} // namespace

void* DynamicsNode::Create()
{
    return new DynamicsNode();
}

MStatus DynamicsNode::Initialize()
{
    using D = DynamicsNode;
    MFnNumericAttribute numeric;
    MFnGenericAttribute genericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnTypedAttribute typedAttribute;
    CommonAttributes::Initialize(Attributes, numeric, genericAttribute, messageAttribute, typedAttribute);
    if (!SourcePluginMelScript(L"AEDynamicsNodeTemplate.mel"))
    {
        ZANTIV_LOG_WARNING("AEDynamicsNodeTemplate.mel could not be sourced from the plug-in's scripts folder");
    }

    constexpr auto Float = MFnNumericData::kFloat;
    constexpr auto Int = MFnNumericData::kInt;
    constexpr auto Bool = MFnNumericData::kBoolean;
    const auto add = [&numeric](const NumericAttributeRow& row)
    { return [&numeric, row] { return AddNumericAttribute(numeric, row); }; };
    const MStatus status = RunSetUpSteps({
        &AddDynamicsCurrentTime,
        add({&D::CollideWithDistributionMeshAttribute, "collideWithSurface", "cws", Bool, 0.0,
             "addAttribute( CollideWithDistributionMeshAttribute )"}),
        &AddSurfaceResolution,
        add({&D::XGravityAttribute,
             "xGravity",
             "gx",
             Float,
             0.0,
             "addAttribute( XGravityAttribute )",
             true,
             {},
             {},
             -1000.0,
             1000.0}),
        add({&D::YGravityAttribute,
             "yGravity",
             "gy",
             Float,
             0.0,
             "addAttribute( YGravityAttribute )",
             true,
             {},
             {},
             -1000.0,
             1000.0}),
        // Not Maya's -980: scenes that never stored the value rely on this one.
        add({&D::ZGravityAttribute,
             "zGravity",
             "gz",
             Float,
             -998.0,
             "addAttribute( ZGravityAttribute )",
             true,
             {},
             {},
             -1000.0,
             1000.0}),
        add({&D::DampingAttribute,
             "damping",
             "da",
             Float,
             0.0,
             "addAttribute( DampingAttribute )",
             true,
             0.0,
             {},
             {},
             100.0}),
        add({&D::ParticleRadiusAttribute,
             "particleRadius",
             "pr",
             Float,
             0.0,
             "addAttribute( ParticleRadiusAttribute )",
             true,
             0.0,
             {},
             {},
             5.0}),
        add({&D::SubStepCountAttribute,
             "subStepCount",
             "ssc",
             Int,
             10.0,
             "addAttribute( SubStepCountAttribute )",
             true,
             1.0,
             {},
             {},
             30.0}),
        add({&D::IterationCountAttribute,
             "iterationCount",
             "ic",
             Int,
             5.0,
             "addAttribute( IterationCountAttribute )",
             true,
             1.0,
             {},
             {},
             30.0}),
        add({&D::StiffnessAttribute,
             "stiffness",
             "s",
             Float,
             0.5,
             "addAttribute( StiffnessAttribute )",
             true,
             0.0,
             {},
             {},
             2.0}),
        add({&D::SpacingOffsetAttribute,
             "spacingOffset",
             "so",
             Float,
             0.0,
             "addAttribute( SpacingOffsetAttribute )",
             true,
             0.0,
             {},
             {},
             5.0}),
        &AddRecordedData,
        add({&D::AutomaticMaximumVelocityAttribute, "useAutomaticMaximumVelocity", "amv", Bool, 0.0,
             "addAttribute( AutomaticMaximumVelocityAttribute )", true}),
        add({&D::MaximumVelocityAttribute,
             "maximumVelocity",
             "mv",
             Float,
             600.0,
             "addAttribute( MaximumVelocityAttribute )",
             true,
             1.0,
             {},
             {},
             1500.0}),
        add({&D::LatticeCountSpeedAttribute,
             "latticeCount",
             "lc",
             Int,
             1.0,
             "addAttribute( LatticeCountSpeedAttribute )",
             false,
             1.0,
             {},
             {},
             5.0}),
        add({&D::LatticeSizeSpeedAttribute,
             "latticeSize",
             "lsz",
             Float,
             0.0,
             "addAttribute( LatticeSizeSpeedAttribute )",
             false,
             0.0,
             {},
             {},
             10.0}),
        add({&D::StrandGroupIndexAttribute,
             "strandGroup",
             "sg",
             Int,
             0.0,
             "addAttribute( StrandGroupIndexAttribute )",
             false,
             0.0,
             {},
             {},
             10.0}),
        add({&D::RandomSeedAttribute,
             "randomSeed",
             "rs",
             Int,
             1.0,
             "addAttribute( RandomSeedAttribute )",
             false,
             1.0,
             {},
             {},
             1000.0}),
        add({&D::GroupChannelAttribute, "groupChannel", "gchan", Int, 0.0, "addAttribute( GroupChannelAttribute )",
             true}),
        add({&D::GroupStiffnessAttribute,
             "groupStiffness",
             "gs",
             Float,
             0.0,
             "addAttribute( GroupStiffnessAttribute )",
             false,
             0.0,
             {},
             {},
             1.0}),
        add({&D::GroupHolderGridPositionAttribute, "groupHolderGridPosition", "ghgp", Float, 1.0,
             "addAttribute( GroupHolderGridPositionAttribute )", false, 0.0, 1.0}),
        add({&D::HolderParticlePositionAttribute, "holderParticlePosition", "hpp", Float, 0.15,
             "addAttribute( HolderParticlePositionAttribute )", false, 0.01f, 1.0}),
        []
        {
            return AddStringAttribute(D::StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", false);
        },
        add({&D::DensityAttribute,
             "density",
             "d",
             Float,
             1.0,
             "addAttribute( DensityAttribute )",
             true,
             0.001f,
             {},
             {},
             10.0}),
        add({&D::DragAttribute, "drag", "dr", Float, 0.0, "addAttribute( DragAttribute )", true, 0.0, {}, {}, 2.0}),
        add({&D::LiftAttribute, "lift", "l", Float, 0.0, "addAttribute( LiftAttribute )", true, 0.0, {}, {}, 2.0}),
    });
    if (!status)
    {
        return status;
    }
    // Density, drag and lift through the ports (a failure is only reported there), then the rest through the
    // shared attributes; strandGroup and randomSeed wait for the next restart.
    for (const MObject* attribute : {&DensityAttribute, &DragAttribute, &LiftAttribute})
    {
        StrandsPorts::SetAffectsOutput(Attributes.Ports, *attribute);
    }
    for (const MObject* attribute : {&CurrentTimeAttribute,
                                     &CollideWithDistributionMeshAttribute,
                                     &SurfaceSdfResolutionAttribute,
                                     &XGravityAttribute,
                                     &YGravityAttribute,
                                     &ZGravityAttribute,
                                     &DampingAttribute,
                                     &ParticleRadiusAttribute,
                                     &SubStepCountAttribute,
                                     &IterationCountAttribute,
                                     &StiffnessAttribute,
                                     &SpacingOffsetAttribute,
                                     &AutomaticMaximumVelocityAttribute,
                                     &MaximumVelocityAttribute,
                                     &LatticeCountSpeedAttribute,
                                     &LatticeSizeSpeedAttribute,
                                     &GroupChannelAttribute,
                                     &GroupStiffnessAttribute,
                                     &GroupHolderGridPositionAttribute,
                                     &HolderParticlePositionAttribute,
                                     &StrandGroupPatternAttribute})
    {
        CommonAttributes::SetAffectsOutput(Attributes, *attribute);
    }
    std::map<std::int32_t, MObject> parameters = {
        {0, StrandGroupIndexAttribute},
        {1, RandomSeedAttribute},
        {2, CollideWithDistributionMeshAttribute},
        {3, SurfaceSdfResolutionAttribute},
        {4, DampingAttribute},
        {5, ParticleRadiusAttribute},
        {6, SubStepCountAttribute},
        {7, IterationCountAttribute},
        {8, StiffnessAttribute},
        {9, SpacingOffsetAttribute},
        {10, AutomaticMaximumVelocityAttribute},
        {11, MaximumVelocityAttribute},
        {12, LatticeCountSpeedAttribute},
        {13, LatticeSizeSpeedAttribute},
        {14, GroupStiffnessAttribute},
        {15, GroupHolderGridPositionAttribute},
        {16, HolderParticlePositionAttribute},
        {17, StrandGroupPatternAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

const std::map<std::string, int>& DynamicsNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(PriskHairSimulator::GetDefinition());
    return names;
}

void DynamicsNode::postConstructor()
{
    StrandsOperatorNode::postConstructor();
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
    MPlug(thisMObject(), Attributes.Ports.outputStrands).getValue(value);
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
    SetPlugValue(thisMObject(), Attributes.HasRecordedDataAttribute, recorded);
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
    SetPlugValue(thisMObject(), Attributes.HasRecordedDataAttribute, false);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
