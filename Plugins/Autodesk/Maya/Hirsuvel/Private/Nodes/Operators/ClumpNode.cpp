#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ClumpNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MayaMapUser.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MSceneMessage.h>

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::StrandMapSampler;

namespace
{

bool IsChildOrSelf(const MPlug& plug, const MObject& attribute)
{
    if (plug.attribute() == attribute)
    {
        return true;
    }
    // Entries of a ramp are its children: position, value and interpolation under an element.
    MPlug parent = plug.isChild() ? plug.parent() : plug;
    if (parent.isElement())
    {
        parent = parent.array();
    }
    return parent.attribute() == attribute;
}

} // namespace

/// A locked plug, its texture map and the sampler the operator copies, for one map input.
struct ClumpNode::EvaluationInputs
{
    explicit EvaluationInputs(const MObject& node)
        : amountPlug(MPlug(node, AmountMultiplierAttribute))
        , twistPlug(MPlug(node, TwistMultiplierAttribute))
        , amountMap(&amountPlug)
        , twistMap(&twistPlug)
    {
    }

    LockedPlug amountPlug;
    LockedPlug twistPlug;
    TextureMapSA amountMap;
    TextureMapSA twistMap;
};

void* ClumpNode::Create()
{
    return new ClumpNode();
}

const std::map<std::string, int>& ClumpNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(Clumper::GetDefinition(), {});
    return names;
}

MDataBlock ClumpNode::GetDataBlock() const
{
    if (loadDataBlock_ != nullptr)
    {
        return *loadDataBlock_;
    }
    return const_cast<ClumpNode*>(this)->forceCache();
}

void ClumpNode::postConstructor()
{
    if (IsReadingFile())
    {
        loadClumpDataPending_ = true;
    }
    else
    {
        amountCurveFunction_.SetAttribute(thisMObject(), AmountCurveAttribute);
        twistCurveFunction_.SetAttribute(thisMObject(), TwistCurveAttribute);
        clumpSizeCurveFunction_.SetAttribute(thisMObject(), ClumpSizeCurveAttribute);
        amountCurveFunction_.InitializeFalloff(false);
        twistCurveFunction_.InitializeFalloff(false);
        clumpSizeCurveFunction_.InitializeFalloff(true);
        createClumpsPending_ = true;
    }
    // Per-clump settings that evaluations changed reach the stored attributes before the scene is written.
    const std::pair<MSceneMessage::Message, ScopedCallback<void()>*> messages[] = {
        {MSceneMessage::kBeforeSave, &beforeSave_}, {MSceneMessage::kBeforeExport, &beforeExport_}};
    for (const auto& [message, holder] : messages)
    {
        MStatus status;
        const MCallbackId id =
            MSceneMessage::addCallback(message, static_cast<void (*)(void*)>(&InvokeScopedCallback), holder, &status);
        if (CheckStatus(status, ZANTIV_LOCATION, "MSceneMessage::addCallback( message )"))
        {
            holder->Replace([this] { OnBeforeSave(); }, id);
        }
    }
    StrandsOperatorNode::postConstructor();
}

void ClumpNode::OnBeforeSave()
{
    if (clumpDataUnstored_)
    {
        StoreClumpData();
    }
}

void ClumpNode::BeforeTemplateSave()
{
    StoreClumpData();
}

void ClumpNode::AfterTemplateLoad()
{
    loadClumpDataPending_ = true;
    targetHairContext_.Clear();
}

bool ClumpNode::HasSelectedClump()
{
    // An override edited right after a new clump selection was set must see that selection.
    if (!clumpSelectionRead_)
    {
        MDataBlock data = forceCache();
        clumpSelectionRead_ =
            bool(GetAttributeSelectionValue(data, ClumpSelectionAttribute, clumpSelection_, clumper_.GetClumpCount()));
    }
    return std::find(clumpSelection_.begin(), clumpSelection_.end(), true) != clumpSelection_.end();
}

void ClumpNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    const MObject attribute = plug.attribute();
    if (attribute == ClumpBarycentricCoordinatesAttribute || attribute == ClumpFaceIndicesAttribute ||
        attribute == RootBarycentricCoordinatesAttribute || attribute == RootFaceIndicesAttribute ||
        attribute == RootClosestClumpIndicesAttribute)
    {
        loadClumpDataPending_ = true;
    }
    else if (IsChildOrSelf(plug, ClumpAmountCurveOverrideAttribute))
    {
        amountCurveOverrideApplied_ = amountCurveOverrideApplied_ && !(HasSelectedClump() && !writingOverrideRamp_);
    }
    else if (IsChildOrSelf(plug, ClumpTwistCurveOverrideAttribute))
    {
        twistCurveOverrideApplied_ = twistCurveOverrideApplied_ && !(HasSelectedClump() && !writingOverrideRamp_);
    }
    else if (attribute == AmountOverrideAttribute)
    {
        amountOverrideApplied_ = amountOverrideApplied_ && !HasSelectedClump();
    }
    else if (attribute == TwistOverrideAttribute)
    {
        twistOverrideApplied_ = twistOverrideApplied_ && !HasSelectedClump();
    }
    else if (attribute == PatternIndicesOverrideAttribute)
    {
        patternIndicesOverrideApplied_ = patternIndicesOverrideApplied_ && !HasSelectedClump();
    }
    else if (attribute == PatternIndicesAttribute || attribute == MaximumClosestRegionClumpCandidatesAttribute ||
             attribute == ClumpPatternRotationAttribute || attribute == UseUvSpaceAttribute)
    {
        clumper_.ClearSubClumps();
        targetHairContext_.Clear();
    }
    else if (attribute == ClumpHairSelectionAttribute)
    {
        clumpHairSelectionRead_ = false;
    }
    else if (attribute == ClumpSelectionAttribute)
    {
        clumpSelectionRead_ = false;
    }
    else if (attribute == RoundClumpsAttribute)
    {
        clumper_.ClearCircularizers();
    }
    StrandsOperatorNode::PreEvaluationDirtyPlug(plug);
}

void ClumpNode::CopySettingsToOperator()
{
    Core::ParameterContainer::CopyParameters(*this, clumper_, Clumper::GetDefinition(), nullptr,
                                             &Clumper::GetClumpDataParameterIds());
}

std::shared_ptr<MayaMapUser> ClumpNode::SetRegionMap(MDataBlock& data)
{
    auto* binding = new MayaMapUser(data, thisMObject(), RegionMultiplierAttribute, MObject::kNullObj);
    std::shared_ptr<MayaMapUser> shared(binding,
                                        [this](MayaMapUser* released)
                                        {
                                            clumper_.SetRegionMap(StrandMapSampler());
                                            delete released;
                                        });
    clumper_.SetRegionMap(shared->GetStrandSampler());
    clumper_.SetRegionChannel(GetChannelSelector(data, RegionChannelAttribute));
    return shared;
}

void ClumpNode::SetOperatorInputs(MDataBlock& data, EvaluationInputs& inputs)
{
    amountCurveFunction_.SetAttribute(thisMObject(), AmountCurveAttribute);
    amountCurveFunction_.CacheRamp();
    clumper_.SetAmountCurve(&amountCurveFunction_);
    clumper_.SetAmountMap(StrandMapSampler(&inputs.amountMap, false));
    clumper_.SetAmountChannel(GetChannelSelector(data, AmountChannelAttribute));

    twistCurveFunction_.SetAttribute(thisMObject(), TwistCurveAttribute);
    twistCurveFunction_.CacheRamp();
    clumper_.SetTwistCurve(&twistCurveFunction_);
    clumper_.SetTwistMap(StrandMapSampler(&inputs.twistMap, false));
    clumper_.SetTwistChannel(GetChannelSelector(data, TwistChannelAttribute));

    clumpSizeCurveFunction_.SetAttribute(thisMObject(), ClumpSizeCurveAttribute);
    clumpSizeCurveFunction_.CacheRamp();
    clumper_.SetClumpSizeCurve(&clumpSizeCurveFunction_);
}

MStatus ClumpNode::ApplyOverrides(MDataBlock& data)
{
    if (refreshOverridesPending_)
    {
        UpdateOverridesFromSelection();
        refreshOverridesPending_ = false;
    }
    if (!amountCurveOverrideApplied_)
    {
        const MStatus status =
            UpdateRampOverrideData(data, ClumpAmountCurveOverrideAttribute, Clumper::ClumpAmountCurveKnotCounts);
        if (!CheckStatus(status, ZANTIV_LOCATION,
                         "UpdateRampOverrideData( data, ClumpAmountCurveOverrideAttribute, "
                         "Clumper::Parameter::ClumpAmountCurveKnotCounts )"))
        {
            return status;
        }
        amountCurveOverrideApplied_ = true;
    }
    if (!twistCurveOverrideApplied_)
    {
        const MStatus status =
            UpdateRampOverrideData(data, ClumpTwistCurveOverrideAttribute, Clumper::ClumpTwistCurveKnotCounts);
        if (!CheckStatus(status, ZANTIV_LOCATION,
                         "UpdateRampOverrideData( data, ClumpTwistCurveOverrideAttribute, "
                         "Clumper::Parameter::ClumpTwistCurveKnotCounts )"))
        {
            return status;
        }
        twistCurveOverrideApplied_ = true;
    }
    return MS::kSuccess;
}

void ClumpNode::ApplyValueOverrides(MDataBlock& data)
{
    if (amountOverrideApplied_ && twistOverrideApplied_ && patternIndicesOverrideApplied_)
    {
        return;
    }
    for (std::size_t i = 0; i < clumpSelection_.size(); ++i)
    {
        if (!clumpSelection_[i])
        {
            continue;
        }
        Clumper::PerClumpData* record = clumper_.GetPerClumpData(int(i), true);
        if (!amountOverrideApplied_)
        {
            record->amount = GetDataHandleValue<float>(data, AmountOverrideAttribute);
        }
        if (!twistOverrideApplied_)
        {
            record->twist = GetDataHandleValue<float>(data, TwistOverrideAttribute);
        }
        if (!patternIndicesOverrideApplied_)
        {
            record->patternIndices = GetDataHandleIntArray(data, PatternIndicesOverrideAttribute);
            clumper_.ClearSubClumps();
        }
        clumpDataUnstored_ = true;
    }
    amountOverrideApplied_ = twistOverrideApplied_ = patternIndicesOverrideApplied_ = true;
}

void ClumpNode::LoadClumpData(MDataBlock& data)
{
    if (!loadClumpDataPending_)
    {
        return;
    }
    struct ResetBlock
    {
        MDataBlock*& block;
        ~ResetBlock() { block = nullptr; }
    } reset{loadDataBlock_};
    loadDataBlock_ = &data;
    Core::ParameterContainer::CopyParameters(*this, clumper_, Clumper::GetDefinition(),
                                             &Clumper::GetClumpDataParameterIds(), nullptr);
    clumper_.LoadClumpsFromParameters();
    loadClumpDataPending_ = false;
}

void ClumpNode::SetPatterns(MDataBlock& data)
{
    MArrayDataHandle array = GetDataBlockInputArrayHandle(data, PatternsAttribute);
    std::vector<MPxData*> elements;
    GetDataHandleArrayValue(array, elements);
    patternHairs_.clear();
    patternPointers_.clear();
    for (MPxData* element : elements)
    {
        auto* hair = dynamic_cast<HairData*>(element);
        if (hair != nullptr && hair->GetHairPointer())
        {
            patternHairs_.push_back(hair->GetHairPointer());
            patternPointers_.push_back(patternHairs_.back().get());
        }
    }
    bool changed = false;
    clumper_.SetClumpPatterns(MakeSpan(patternPointers_), changed);
    if (changed)
    {
        targetHairContext_.Clear();
    }
}

std::shared_ptr<Hair> ClumpNode::GetExternalClumpStrands()
{
    MDataBlock data = forceCache();
    auto* hair = dynamic_cast<HairData*>(GetDataBlockInputHandle(data, ExternalClumpStrandsAttribute).asPluginData());
    return hair != nullptr ? hair->GetHairPointer() : nullptr;
}

std::shared_ptr<Hair> ClumpNode::GetGuideSource(MDataBlock& data)
{
    if (std::shared_ptr<Hair> external = GetExternalClumpStrands())
    {
        return external;
    }
    return GetInputGuides(data);
}

std::shared_ptr<Hair> ClumpNode::GetInputHair()
{
    MDataBlock data = forceCache();
    auto* hair = dynamic_cast<HairData*>(GetDataBlockInputHandle(data, Ports.inputStrands).asPluginData());
    return hair != nullptr ? hair->GetHairPointer() : nullptr;
}

void ClumpNode::ClearDrawCaches()
{
    strandDrawPoints_.clear();
    strandDrawCoordinates_.clear();
    clumpDrawPoints_.clear();
    clumpDrawCoordinates_.clear();
}

MStatus ClumpNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    CopySettingsToOperator();
    EvaluationInputs inputs(thisMObject());
    SetOperatorInputs(data, inputs);
    const std::shared_ptr<MayaMapUser> regionMap = SetRegionMap(data);
    MStatus status = ApplyOverrides(data);
    if (!status)
    {
        return status;
    }
    if (createClumpsPending_)
    {
        MObject mesh = GetDataBlockInputHandle(data, DistributionMeshAttribute).asMesh();
        MeshAccessHandle access(mesh, true);
        CreateClumps(access.GetAccess(), GetDataHandleValue<short>(data, ClumpCreateMethodAttribute),
                     GetDataHandleValue<int>(data, ClumpCountAttribute),
                     GetDataHandleValue<int>(data, RandomSeedAttribute));
        createClumpsPending_ = false;
        // The operator holds what was just stored; reading it back within this evaluation gains nothing.
        loadClumpDataPending_ = false;
    }
    status = ValidateSelectionFromAttributes(&data);
    if (!CheckStatus(status, ZANTIV_LOCATION, "ValidateSelectionFromAttributes( &data )"))
    {
        return status;
    }
    ApplyValueOverrides(data);
    LoadClumpData(data);
    SetPatterns(data);
    const std::vector<int> patternIndices = GetDataHandleIntArray(data, PatternIndicesAttribute);
    clumper_.SetIntArray(Clumper::Parameter_ClumpPatternIndices, MakeSpan(patternIndices));

    const std::shared_ptr<Hair> guides = GetGuideSource(data);
    clumper_.Apply(output, guides.get(), nullptr, targetHairContext_, output.GetDistributionMeshView());
    ClearDrawCaches();
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
