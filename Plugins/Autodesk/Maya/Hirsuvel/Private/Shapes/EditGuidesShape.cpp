// The edit-guides shape's life: construction, callbacks, the guide edit computed from the input guides and the
// recorded delta, the dirty handling, the parameter container and the hold on the stack's hair-from-guides node.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"

#include "NativeTools/Log.h"
#include "NativeTools/RaiseAssertFailure.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"
#include "Plugins/Hirsuvel/Private/FloatArrayValueReader.h"
#include "Plugins/Hirsuvel/Private/FloatArrayValueWriter.h"
#include "Plugins/Hirsuvel/Python/BrushPythonContext.h"

#include <maya/MCommandMessage.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MModelMessage.h>
#include <maya/MPlugArray.h>
#include <maya/MRampAttribute.h>
#include <maya/MViewport2Renderer.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using Zantiv::Hirsuvel::GuidesDelta;
using Zantiv::Hirsuvel::IHair;

namespace
{

constexpr const char* DeleteWarning =
    "EditGuidesShape: Cannot delete hair strands with Delete command, please use the button in Attribute Editor";

/// Maya's node states: normal, has no effect, waiting.
constexpr int NodeStateNormal = 0;
constexpr int ShapeStateHasNoEffect = 1;
constexpr int NodeStateWaiting = 8;

bool IsShapePlugOf(const MPlug& plug, const MObject& attribute)
{
    return !attribute.isNull() && plug == attribute;
}

/// The guides data (a HairData of any guides type) held by a handle, with guides in it; null otherwise.
IHair* GetHandleGuides(const MDataHandle& handle)
{
    auto* data = dynamic_cast<HairData*>(const_cast<MDataHandle&>(handle).asPluginData());
    return data != nullptr ? data->GetHairPointer().get() : nullptr;
}

GuidesDeltaData* GetHandleDelta(const MDataHandle& handle)
{
    return dynamic_cast<GuidesDeltaData*>(const_cast<MDataHandle&>(handle).asPluginData());
}

/// The MEL that takes a delete-component node off the shape's input, reconnecting what fed the delete node, and
/// tells the user why.
MString MakeDeleteNodeRemoval(const MPlug& deleteOutput, const MPlug& input)
{
    const MObject deleteNode = deleteOutput.node();
    MFnDependencyNode fn(deleteNode);
    MPlugArray sources;
    const MPlug deleteInput = fn.findPlug("inputGeometry", false);
    if (!deleteInput.isNull())
    {
        deleteInput.connectedTo(sources, true, false);
    }
    std::string command = sources.length() > 0 ? "connectAttr -f " + ToMelStringLiteral(sources[0].name().asChar())
                                               : "disconnectAttr " + ToMelStringLiteral(deleteOutput.name().asChar());
    command += " " + ToMelStringLiteral(input.name().asChar()) + "; delete " + ToMelStringLiteral(fn.name().asChar()) +
               "; warning " + ToMelStringLiteral(DeleteWarning) + ";";
    return MString(command.c_str());
}

} // namespace

EditGuidesShape::EditGuidesShape()
    : guidesEditor_(this)
    , brushManager_(std::make_shared<Zantiv::Plugins::Hirsuvel::BrushPythonContext>())
{
}

EditGuidesShape::~EditGuidesShape()
{
    idleCallback_.Remove();
    commandOutputCallback_.Remove();
    attributeChangedCallback_.Remove();
    activeListCallback_.Remove();
}

void EditGuidesShape::postConstructor()
{
    HairShape::postConstructor();
    deltaPrepared_ = false;
    controlPointsValid_ = false;
    useCachedGuides_ = false;
    inputDeltaMerged_ = true;
    InstallCallbacks();
    MObject node = thisMObject();
    stackNodeDeletedCallback_.Register(node);
    InitializeRamps();
    RefreshUserBrushList();
    GetOrAddActiveComponent({InputGuidesDeltaAttribute, OutputGuidesDeltaAttribute});
    SetActiveComponent("guidesEditor_", &guidesEditor_.GetMemoryComponent());
}

void EditGuidesShape::InstallCallbacks()
{
    MObject node = thisMObject();
    activeListCallback_.Replace(
        [this] { OnSelectionChanged(); },
        MModelMessage::addCallback(MModelMessage::kActiveListModified, &InvokeScopedCallback, &activeListCallback_));
    commandOutputCallback_.Replace(
        [this](const MString& message, int type) { OnCommandOutput(message, type); },
        MCommandMessage::addCommandOutputCallback(&InvokeScopedCallback, &commandOutputCallback_));
    attributeChangedCallback_.Replace(
        [this](MNodeMessage::AttributeMessage message, MPlug& plug) { OnAttributeChanged(message, plug); },
        MNodeMessage::addAttributeChangedCallback(node, &InvokeScopedCallback, &attributeChangedCallback_));
}

void EditGuidesShape::InitializeRamps()
{
    const MObject node = thisMObject();
    brushStrengthAttenuationFunction_.SetAttribute(node, BrushStrengthAttenuationRampAttribute);
    strandStrengthAttenuationFunction_.SetAttribute(node, StrandStrengthAttenuationRampAttribute);
    applyRampFunction_.SetAttribute(node, ApplyRampAttribute);
    if (IsReadingFile())
    {
        // The file holds the ramps' points.
        rampsPending_ = true;
        return;
    }
    brushStrengthAttenuationFunction_.InitializeFalloff(true);
    strandStrengthAttenuationFunction_.InitializeFalloff(false);
    applyRampFunction_.InitializeConstant(1.0f);
}

MStatus EditGuidesShape::compute(const MPlug& plug, MDataBlock& block)
{
    return RunTimedNodeCompute(
        thisMObject(), plug,
        [&](ComputeProfileScope& scope) -> MStatus
        {
            if (plug == GuidesAttributes.OutputHairAttribute || plug == GuidesAttributes.CachedHairAttribute)
            {
                block.setClean(plug);
                const MStatus status = ComputeCachedShape(block);
                RecordComputeProfile(GuidesAttributes.OutputHairAttribute, Profile::CounterId_ComputeTime,
                                     scope.Stop());
                return status;
            }
            if (plug == GuidesAttributes.WorldHairAttribute)
            {
                const MStatus status = ComputeWorld(plug, block);
                RecordComputeProfile(GuidesAttributes.WorldHairAttribute, Profile::CounterId_ComputeTime, scope.Stop());
                return status;
            }
            if (plug == OutputGuidesDeltaAttribute)
            {
                MergeInputDelta(block);
                block.setClean(plug);
                return MS::kSuccess;
            }
            return MS::kUnknownParameter;
        });
}

MStatus EditGuidesShape::connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource)
{
    if (IsShapePlugOf(plug, GuidesAttributes.InputHairAttribute) && otherPlug.node().apiType() == MFn::kDeleteComponent)
    {
        // The delete node is taken out of the stack directly (what fed it feeds the shape again); undoing blindly
        // could undo an unrelated step.
        MGlobal::executeCommandOnIdle(MakeDeleteNodeRemoval(otherPlug, plug));
    }
    return HairShape::connectionMade(plug, otherPlug, asSource);
}

MStatus EditGuidesShape::ComputeCachedShape(MDataBlock& block)
{
    // Waiting cached guides replace the output below; an output that holds nothing yet (a scene just opened)
    // still needs the hair shape's data to take them.
    if (!useCachedGuides_ ||
        GetHandleGuides(GetDataBlockOutputHandle(block, GuidesAttributes.OutputHairAttribute)) == nullptr)
    {
        const MStatus status = HairShape::ComputeCachedShape(block);
        if (!status)
        {
            return status;
        }
    }
    IHair* guides = GetHandleGuides(GetDataBlockOutputHandle(block, GuidesAttributes.OutputHairAttribute));
    if (guides == nullptr || GetDataHandleValue<short>(block, MPxNode::state) == ShapeStateHasNoEffect)
    {
        return MS::kSuccess;
    }
    if (!deltaPrepared_)
    {
        PrepareDelta(block, *guides);
    }
    bool topologyChanged = false;
    bool cachedTaken = false;
    if (useCachedGuides_)
    {
        const IHair* cached = GetHandleGuides(GetDataBlockInputHandle(block, GuidesAttributes.CachedHairAttribute));
        if (cached != nullptr && cached->GetVertexCount() > 0 && cached->GetStrandCount() > 0)
        {
            static_cast<Hair*>(guides)->Assign(*static_cast<const Hair*>(cached));
            cachedTaken = true;
        }
        useCachedGuides_ = false;
    }
    if (!cachedTaken)
    {
        const IHair* input = GetHandleGuides(GetDataBlockInputHandle(block, GuidesAttributes.InputHairAttribute));
        if (input == nullptr)
        {
            return MS::kSuccess;
        }
        static_cast<Hair*>(guides)->Assign(*static_cast<const Hair*>(input));
        MergeInputDelta(block);
        GuidesDeltaData* deltaData = GetHandleDelta(GetDataBlockOutputHandle(block, OutputGuidesDeltaAttribute));
        if (deltaData != nullptr)
        {
            topologyChanged = ApplyRecordedDelta(block, *guides, deltaData->GetDelta());
        }
    }
    if (ReadValue<bool>(ShowColorGuidesAttribute))
    {
        static_cast<Hair*>(guides)->AddDisplayFlags(ColorGuidesDisplayFlag);
    }
    static_cast<Hair*>(guides)->SetGuidesWidth(ReadValue<float>(GuidesWidthAttribute));
    block.setClean(GuidesAttributes.OutputHairAttribute);
    MHWRender::MRenderer::setGeometryDrawDirty(thisMObject(), topologyChanged);
    rampsPending_ = false;
    return MS::kSuccess;
}

void EditGuidesShape::PrepareDelta(MDataBlock& block, IHair& guides)
{
    MDataHandle handle = GetDataBlockOutputHandle(block, OutputGuidesDeltaAttribute);
    GuidesDeltaData* data = GetHandleDelta(handle);
    if (data != nullptr && data->GetDelta().GetInitialStrandCount() != 0)
    {
        // Counts grow with the guides; they never shrink here.
        GuidesDelta& delta = data->GetDelta();
        if (delta.GetInitialStrandCount() < guides.GetStrandCount())
        {
            delta.SetInitialStrandCount(guides.GetStrandCount());
        }
        if (delta.GetInitialVertexCount() < guides.GetVertexCount())
        {
            delta.SetInitialVertexCount(guides.GetVertexCount());
        }
    }
    else
    {
        SharedData<GuidesDeltaData> fresh = SharedData<GuidesDeltaData>::CreateNew(GetMTypeId<GuidesDeltaData>());
        fresh->GetDelta().SetInitialCounts(guides);
        handle.set(fresh.get());
        handle.setClean();
    }
    deltaPrepared_ = true;
    controlPointsValid_ = false;
}

bool EditGuidesShape::ApplyRecordedDelta(MDataBlock& block, IHair& guides, GuidesDelta& delta)
{
    if (ReadValue<bool>(UseStrandGroupsAttribute) && delta.GetStrandGroupChanges().empty())
    {
        guides.SetHasStrandGroups(true);
        if (delta.GetEditsVersion() <= GuidesDelta::LastIndexedVersion)
        {
            Zantiv::Hirsuvel::GetOrCreateStrandGroupsChannel(guides);
            const int count = guides.GetStrandChannelCount(IHair::StrandDataType::PerStrand);
            const bool first = lastRootChannelCount_ == -1 && !rampsPending_;
            lastRootChannelCount_ = count;
            if (first || count != delta.GetInitialStrandChannelCount())
            {
                delta.SetInitialStrandChannelCount(count);
            }
        }
    }
    if (applyRampFunction_.GetEntryCount() == 0)
    {
        applyRampFunction_.InitializeConstant(1.0f);
    }
    delta.SetApplyAmount(GetDataHandleValue<float>(block, ApplyAmountAttribute));
    delta.SetApplyRamp(&applyRampFunction_);
    const MeshValueSource channel = MakeMeshValueSource(GetDataHandleValue<int>(block, ApplyChannelAttribute));
    delta.SetApplyChannel(GuidesDelta::ApplyChannel{int(channel.type), channel.index});
    // The map and its plug live only while the delta is applied.
    const LockedPlug plug(MPlug(thisMObject(), ApplyMultiplierAttribute));
    const TextureMapSA map(&plug);
    delta.SetApplyMultiplier(Zantiv::Hirsuvel::StrandMapSampler(&map, false));

    const bool topologyChanged =
        delta.HasTopologyChanges() || !delta.GetShapeChanges().empty() || !delta.GetRootModifications().empty();
    controlPointsValid_ = false;
    const auto* mesh = dynamic_cast<const PolygonMeshSA*>(static_cast<Hair&>(guides).GetDistributionMeshView());
    delta.Apply(guides, mesh != nullptr && IsMeshAccessValid(mesh->GetAccess()) ? mesh : nullptr);
    delta.SetApplyMultiplier(Zantiv::Hirsuvel::StrandMapSampler());
    delta.SetApplyRamp(nullptr);
    UpdateEditableStrandIndices(guides, block);
    guides.InvalidateCaches();
    delta.CacheGuidePositions(guides);
    CheckCurrentChannel(guides);
    return topologyChanged;
}

void EditGuidesShape::CheckCurrentChannel(IHair& guides)
{
    const GuideChannel channel = DecodeGuideChannel(std::int16_t(GetShortAttributeValue(CurrentChannelIdAttribute)));
    if (channel.type == -1)
    {
        return;
    }
    const auto kind = channel.type == 0 ? IHair::StrandDataType::PerStrand : IHair::StrandDataType::PerVertex;
    if (channel.index >= guides.GetStrandChannelCount(kind))
    {
        SetIntAttributeValue(CurrentChannelIdAttribute, 0);
        RequestRedraw(true);
        RefreshActiveView();
    }
}

void EditGuidesShape::RequestRedraw(bool topologyChanged)
{
    MHWRender::MRenderer::setGeometryDrawDirty(thisMObject(), topologyChanged);
}

void EditGuidesShape::MergeInputDelta(MDataBlock& block)
{
    if (inputDeltaMerged_)
    {
        return;
    }
    const GuidesDeltaData* input = GetHandleDelta(GetDataBlockInputHandle(block, InputGuidesDeltaAttribute));
    MDataHandle output = GetDataBlockOutputHandle(block, OutputGuidesDeltaAttribute);
    GuidesDeltaData* recorded = GetHandleDelta(output);
    if (input != nullptr && recorded != nullptr)
    {
        recorded->GetDelta().Merge(input->GetDelta(), nullptr);
    }
    inputDeltaMerged_ = true;
    output.setClean();
}

void EditGuidesShape::PreEvaluationDirtyPlug(const MPlug& plug)
{
    bool redraw = false;
    if (IsShapePlugOf(plug, GuidesAttributes.InputHairAttribute))
    {
        deltaPrepared_ = false;
        controlPointsValid_ = false;
        redraw = true;
    }
    else if (IsShapePlugOf(plug, GuidesAttributes.CachedHairAttribute))
    {
        useCachedGuides_ = true;
        redraw = true;
    }
    else if (IsShapePlugOf(plug, InputGuidesDeltaAttribute))
    {
        inputDeltaMerged_ = false;
    }
    else if (IsShapePlugOf(plug, OutputGuidesDeltaAttribute))
    {
        redraw = true;
    }
    else if (IsShapePlugOf(plug, ControlPointPositionAttribute) || IsShapePlugOf(plug, ControlPointInfluenceAttribute))
    {
        controlPointsValid_ = false;
        redraw = true;
    }
    else if (IsShapePlugOf(plug, BrushSizeAttribute) || IsShapePlugOf(plug, BrushStrengthAttenuationRampAttribute))
    {
    }
    else if (IsShapePlugOf(plug, MPxNode::state) || IsShapePlugOf(plug, BrushAttribute) ||
             IsShapePlugOf(plug, ShowColorGuidesAttribute) || IsShapePlugOf(plug, CurrentChannelIdAttribute) ||
             IsShapePlugOf(plug, ShowVertexTicksAttribute) || IsShapePlugOf(plug, HideGuidesAttribute))
    {
        redraw = true;
    }
    else if (IsShapePlugOf(plug, GuidesWidthAttribute))
    {
        deltaPrepared_ = false;
        redraw = true;
    }
    if (redraw)
    {
        RequestRedraw(true);
    }
    if (IsShapePlugOf(plug, UserBrushRefreshAttribute))
    {
        RefreshUserBrushList();
    }
    HairShape::PreEvaluationDirtyPlug(plug);
}

bool EditGuidesShape::IgnoresBackfacingStrands() const
{
    return ReadValue<bool>(IgnoreBackfacingStrandsAttribute);
}

bool EditGuidesShape::IsInComponentMode() const
{
    return ReadValue<short>(EditModeAttribute) == short(GuidesEditMode::Root);
}

const ShapeAttributes& EditGuidesShape::GetAttributes() const
{
    return GuidesAttributes;
}

// Parameter container --------------------------------------------------------------------------------------------

const std::map<std::string, int>& EditGuidesShape::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names =
        MakeParameterIndexMap(Zantiv::Hirsuvel::GuidesEditor::GetDefinition());
    return names;
}

void EditGuidesShape::SetFloatArray(int index, Span<const float> values)
{
    if (index == Zantiv::Hirsuvel::GuidesEditor::Parameter_Delta)
    {
        GuidesDelta delta;
        Zantiv::Plugins::Hirsuvel::FloatArrayValueReader reader(values);
        if (!delta.Load(reader))
        {
            ZANTIV_LOG_ERROR("The guide delta of {} cannot be read from its parameter values", name().asChar());
            return;
        }
        SetGuidesDelta(delta, false);
        return;
    }
    if (index == Zantiv::Hirsuvel::GuidesEditor::Parameter_ApplyRamp)
    {
        MStatus status;
        MRampAttribute ramp(thisMObject(), ParameterMap.at(index), &status);
        if (status)
        {
            SetRampPoints(ramp, values);
        }
        return;
    }
    MayaParameterContainer::SetFloatArray(index, values);
}

void EditGuidesShape::GetFloatArray(int index, std::vector<float>& values) const
{
    if (index == Zantiv::Hirsuvel::GuidesEditor::Parameter_Delta)
    {
        MDataBlock block = GetDataBlock();
        const GuidesDeltaData* data = GetHandleDelta(GetDataBlockInputHandle(block, OutputGuidesDeltaAttribute));
        if (data != nullptr)
        {
            Zantiv::Plugins::Hirsuvel::FloatArrayValueWriter writer(&values);
            data->GetDelta().Save(writer, GuidesDelta::Part_All);
        }
        return;
    }
    if (index == Zantiv::Hirsuvel::GuidesEditor::Parameter_ApplyRamp)
    {
        MStatus status;
        MRampAttribute ramp(thisMObject(), ParameterMap.at(index), &status);
        if (status)
        {
            GetRampPoints(ramp, values);
        }
        return;
    }
    MayaParameterContainer::GetFloatArray(index, values);
}

// Deltas and editing state ------------------------------------------------------------------------------------------

void EditGuidesShape::SetGuidesDelta(const GuidesDelta& delta, bool toInput)
{
    SharedData<GuidesDeltaData> data = SharedData<GuidesDeltaData>::CreateNew(GetMTypeId<GuidesDeltaData>());
    data->SetDelta(delta);
    SetDataAttributeValue(toInput ? InputGuidesDeltaAttribute : OutputGuidesDeltaAttribute, data.get());
}

GuidesDeltaData* EditGuidesShape::GetOutputGuidesDelta()
{
    MDataBlock block = forceCache();
    return GetHandleDelta(GetDataBlockInputHandle(block, OutputGuidesDeltaAttribute));
}

MStatus EditGuidesShape::ClearCachedGuides()
{
    SharedData<GuidesData> empty = SharedData<GuidesData>::CreateNew(GuidesDataTypeId());
    SetDataAttributeValue(GuidesAttributes.CachedHairAttribute, empty.get());
    return MS::kSuccess;
}

void EditGuidesShape::ResetEditModeIfNot(int mode)
{
    if (GetEnumAttributeValue(EditModeAttribute) != mode)
    {
        MGlobal::executeCommandOnIdle("HvSetEditGuidesMode( 0, 0 )");
    }
}

void EditGuidesShape::SetNodeState(const MObject& node, int state, bool dirty)
{
    MFnDependencyNode fn(node);
    MPlug plug = fn.findPlug("nodeState", false);
    if (plug.isNull())
    {
        return;
    }
    CheckStatus(plug.setValue(state), ZANTIV_LOCATION, "plug.setValue( value )");
    if (dirty)
    {
        MGlobal::executeCommandOnIdle(MString("dgdirty ") + ToMelStringLiteral(fn.name().asChar()).c_str());
    }
}

void EditGuidesShape::SetInputNodeWaiting()
{
    if (!hairFromGuidesNode_.isNull())
    {
        SetNodeState(hairFromGuidesNode_, NodeStateWaiting, false);
    }
}

void EditGuidesShape::RestoreInputNodeState()
{
    if (!hairFromGuidesNode_.isNull())
    {
        SetNodeState(hairFromGuidesNode_, NodeStateNormal, true);
    }
}

void EditGuidesShape::ResetEditingState()
{
    RestoreInputNodeState();
    inputNodeWaiting_ = false;
    guidesEditor_.EndTrackingChanges();
    ApplyAutoPushAwayFromSurface();
    transformPending_ = false;
}

bool EditGuidesShape::GetAutoPushAwayFromSurface(float* distance)
{
    if (distance != nullptr)
    {
        *distance = ReadValue<float>(PushAwayDistanceAttribute);
    }
    return ReadValue<bool>(AutoPushAwayFromSurfaceAttribute);
}

void EditGuidesShape::ApplyAutoPushAwayFromSurface()
{
    float distance = 0.0f;
    if (!GetAutoPushAwayFromSurface(&distance))
    {
        return;
    }
    guidesEditor_.PushAwayFromSurface(true, distance, guidesEditor_.GetEditableDistributionMesh());
}

void EditGuidesShape::OnAttributeChanged(MNodeMessage::AttributeMessage message, const MPlug& plug)
{
    if ((message & MNodeMessage::kAttributeSet) == 0 ||
        !(plug == EditModeAttribute || plug == SkipHairUpdateWhileDraggingAttribute))
    {
        return;
    }
    const MObject node = thisMObject();
    short mode = 0;
    bool skip = false;
    MPlug(node, EditModeAttribute).getValue(mode);
    MPlug(node, SkipHairUpdateWhileDraggingAttribute).getValue(skip);
    if (!skip || mode == int(GuidesEditMode::None))
    {
        hairFromGuidesNode_ = MObject();
        return;
    }
    // The stack of this shape: the query starts at the shape, so another stack's node is never held.
    const MString query =
        MString("HvFindStackOperatorByType ") + ToMelStringLiteral(name().asChar()).c_str() + " \"HairFromGuidesNode\"";
    MString result;
    if (MGlobal::executeCommand(query, result) && result.length() > 0)
    {
        hairFromGuidesNode_ = GetDepNodeByName(result.asChar());
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
