#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MayaMapUser.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromMeshNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/InputValueCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

#include "NativeTools/Log.h"
#include "Private/Hair/IsolatedStrands.h"
#include "Private/Operators/OperatorLimits.h"

#include <maya/MEulerRotation.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnMesh.h>
#include <maya/MGlobal.h>
#include <maya/MPlugArray.h>
#include <maya/MStringArray.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::HairFromGuidesGenerator;
using ::Zantiv::Hirsuvel::RootGenerator;

MObject HairFromGuidesNode::InputStackAttribute;
MObject HairFromGuidesNode::OutputStackAttribute;
MObject HairFromGuidesNode::InputGuidesAttribute;
MObject HairFromGuidesNode::DistributionMeshAttribute;
MObject HairFromGuidesNode::DistributionMeshMatrixAttribute;
MObject HairFromGuidesNode::InputFaceIndicesAttribute;
MObject HairFromGuidesNode::DistributionMeshNameAttribute;
MObject HairFromGuidesNode::ForceSequentialStrandIdsAttribute;
MObject HairFromGuidesNode::DistributionAttribute;
MObject HairFromGuidesNode::UniformDistributionRandomnessAttribute;
MObject HairFromGuidesNode::RenderCountAttribute;
MObject HairFromGuidesNode::ViewportCountAttribute;
MObject HairFromGuidesNode::ViewportCountFractionAttribute;
MObject HairFromGuidesNode::IsUsingRenderCountAttribute;
MObject HairFromGuidesNode::RandomSeedAttribute;
MObject HairFromGuidesNode::TopologyBasedOrientationAttribute;
MObject HairFromGuidesNode::UseSubSelectionAttribute;
MObject HairFromGuidesNode::InterpolateStrandLengthAttribute;
MObject HairFromGuidesNode::UseGuideProximityAttribute;
MObject HairFromGuidesNode::GuideProximityDistanceAttribute;
MObject HairFromGuidesNode::InterpolateGuidesInUvSpaceAttribute;
MObject HairFromGuidesNode::MaterialIdAttribute;
MObject HairFromGuidesNode::UseMaterialIdAttribute;
MObject HairFromGuidesNode::UseFaceIncludeAttribute;
MObject HairFromGuidesNode::UseGuideFacesAttribute;
MObject HairFromGuidesNode::GuideFacesIterationCountAttribute;
MObject HairFromGuidesNode::GuideAreaAttribute;
MObject HairFromGuidesNode::GuideAreaBarycentricTriangulationTypeAttribute;
MObject HairFromGuidesNode::GuideAreaCircleThroughNearestAttribute;
MObject HairFromGuidesNode::GuideAreaCircleRadiusAttribute;
MObject HairFromGuidesNode::Interpolation2Attribute;
MObject HairFromGuidesNode::InterpolationAttribute;
MObject HairFromGuidesNode::InterpolationGuideCountAttribute;
MObject HairFromGuidesNode::DistributionChannelAttribute;
MObject HairFromGuidesNode::DistributionMultiplierAttribute;
MObject HairFromGuidesNode::DistributionMultiplierUVSetAttribute;
MObject HairFromGuidesNode::DisplacementOffsetAttribute;
MObject HairFromGuidesNode::DisplacementMultiplierAttribute;
MObject HairFromGuidesNode::DisplacementMapMinimumValueAttribute;
MObject HairFromGuidesNode::RememberRootPositionsAttribute;
MObject HairFromGuidesNode::GeneratePerStrandDataAttribute;
MObject HairFromGuidesNode::GeneratePerVertexDataAttribute;
MObject HairFromGuidesNode::CachedRootFacesAttribute;
MObject HairFromGuidesNode::CachedRootCoordinatesAttribute;
MObject HairFromGuidesNode::CachedGuideOffsetsAttribute;
MObject HairFromGuidesNode::CachedGuideIndicesAttribute;
MObject HairFromGuidesNode::CachedGuideDistancesAttribute;
MObject HairFromGuidesNode::CachedStrandIdsAttribute;
MObject HairFromGuidesNode::CachedGuideCountAttribute;
MObject HairFromGuidesNode::CacheFilePathAttribute;
MObject HairFromGuidesNode::TextureGenerationMethodAttribute;
MObject HairFromGuidesNode::AutoPartAttribute;
MObject HairFromGuidesNode::AngleThresholdAttribute;
MObject HairFromGuidesNode::DistanceThresholdAttribute;
MObject HairFromGuidesNode::PartingGroupsMapAttribute;
MObject HairFromGuidesNode::PartingsAttribute;
MObject HairFromGuidesNode::PartingFaceIndexAttribute;
MObject HairFromGuidesNode::PartingCoordinatesAttribute;
MObject HairFromGuidesNode::PartingRotationAttribute;
MObject HairFromGuidesNode::PartingThresholdAttribute;
MObject HairFromGuidesNode::DummyManipAttribute;
MObject HairFromGuidesNode::PartingsChannelAttribute;
MObject HairFromGuidesNode::GuideWeightsChannelAttribute;
MObject HairFromGuidesNode::EvalRenderGeometryAttribute;
MObject HairFromGuidesNode::IsolatedStrandIdsAttribute;
MObject HairFromGuidesNode::IsolatedVisibilityRateAttribute;
MObject HairFromGuidesNode::CulledVisibilityRateAttribute;
MObject HairFromGuidesNode::OutputHairAttribute;
std::map<std::int32_t, MObject> HairFromGuidesNode::ParameterMap;
std::unordered_set<const MObject*> HairFromGuidesNode::RootAffectingAttributes;
std::unordered_set<const MObject*> HairFromGuidesNode::GuideDependencyAffectingAttributes;

namespace
{

constexpr short NodeStateHasNoEffect = 1;
constexpr short LegacyInterpolationUnused = 4;
/// The field value of "Segment" in interpolation2; the generator numbers it 2.
constexpr short Interpolation2Segment = 3;
constexpr int DagNameBlindDataId = 88880;

bool UsesCountedDistribution(short distribution)
{
    return distribution <= RootGenerator::RandomFace || distribution == RootGenerator::Even;
}

/// A texture map over a copy of the plug that owns the copy, so that a hair may keep it past the node's next
/// evaluation.
std::shared_ptr<::Zantiv::Hirsuvel::ITextureMapSA> MakeOwnedPlugMap(const MPlug& plug)
{
    struct OwnedPlugMap
    {
        explicit OwnedPlugMap(const MPlug& source)
            : plug(source)
            , map(&plug)
        {
        }
        LockedPlug plug;
        TextureMapSA map;
    };
    auto holder = std::make_shared<OwnedPlugMap>(plug);
    return std::shared_ptr<::Zantiv::Hirsuvel::ITextureMapSA>(holder, &holder->map);
}

} // namespace

void* HairFromGuidesNode::Create()
{
    InstallRenderCallbacks();
    return new HairFromGuidesNode();
}

HairFromGuidesNode::HairFromGuidesNode() = default;

HairFromGuidesNode::~HairFromGuidesNode() = default;

const std::map<std::string, int>& HairFromGuidesNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(HairFromGuidesGenerator::GetDefinition());
    return names;
}

void HairFromGuidesNode::postConstructor()
{
    const MObject node = thisMObject();
    if (!IsReadingFile())
    {
        SetPlugValue<short>(node, InterpolationAttribute, LegacyInterpolationUnused);
        SetPlugValue<short>(node, DistributionAttribute, short(RootGenerator::Even));
        SetPlugValue<bool>(node, InterpolateGuidesInUvSpaceAttribute, false);
    }
    stackNodeDeleted_.Register(node);
    MObject callbackNode = node;
    const MCallbackId id = MNodeMessage::addAttributeChangedCallback(
        callbackNode, static_cast<MNodeMessage::MAttr2PlugFunction>(&InvokeScopedCallback), &attributeChangedCallback_);
    attributeChangedCallback_.Replace(
        [this](MNodeMessage::AttributeMessage message, MPlug& plug) { OnAttributeChanged(message, plug); }, id);
    GetOrAddActiveComponent({InputGuidesAttribute, OutputHairAttribute});
    SetActiveComponent("cachedHair_", static_cast<Profile::IActiveComponent*>(&cachedHair_));
}

void HairFromGuidesNode::OnAttributeChanged(MNodeMessage::AttributeMessage message, const MPlug& plug)
{
    if ((message & MNodeMessage::kAttributeSet) == 0 || plug.isNull() || plug.attribute() != MPxNode::state)
    {
        return;
    }
    short state = 0;
    if (!CheckStatus(plug.getValue(state), ZANTIV_LOCATION, "plug.getValue( result )") || state != NodeStateHasNoEffect)
    {
        return;
    }
    MString shapeName;
    if (!MGlobal::executeCommand(GetStackShapeCommand(thisMObject()), shapeName) || shapeName.length() == 0)
    {
        return;
    }
    const MObject shapeNode = GetDepNodeByName(shapeName.asChar());
    if (auto* shape = shapeNode.isNull() ? nullptr : dynamic_cast<HairShape*>(MFnDependencyNode(shapeNode).userNode()))
    {
        shape->SetUpdateFlag();
    }
}

MStatus HairFromGuidesNode::compute(const MPlug& plug, MDataBlock& data)
{
    if (plug != OutputHairAttribute)
    {
        return MS::kUnknownParameter;
    }
    return RunTimedNodeCompute(thisMObject(), plug,
                               [&](ComputeProfileScope& scope)
                               {
                                   if (!data.isClean(DistributionMeshAttribute))
                                   {
                                       meshCacher_.Invalidate();
                                       partingQueryMesh_.reset();
                                   }
                                   const MStatus status = ComputeOutputHair(data);
                                   RecordComputeTime(*this, "outputHair", scope.Stop());
                                   if (status)
                                   {
                                       data.setClean(plug);
                                   }
                                   return status;
                               });
}

MStatus HairFromGuidesNode::ComputeOutputHair(MDataBlock& data)
{
    auto* input = dynamic_cast<HairData*>(GetDataBlockInputHandle(data, InputGuidesAttribute).asPluginData());
    if (input == nullptr || !input->GetHairPointer())
    {
        return MS::kSuccess;
    }
    const std::shared_ptr<Hair> guides = input->GetHairPointer();
    if (const std::string unusable = FindUnusableAttributeValue(thisMObject(), data); !unusable.empty())
    {
        ZANTIV_LOG_WARNING("{}; the hair keeps its last shape", unusable);
        return MS::kSuccess;
    }
    MigrateLegacyInterpolation(data);
    const short distribution = GetDataHandleValue<short>(data, DistributionAttribute);
    if (GetDataHandleValue<short>(data, MPxNode::state) == NodeStateHasNoEffect ||
        distribution == RootGenerator::GuidesAsHair)
    {
        return ComputeGuidesAsHair(data, guides, distribution);
    }
    if (!UpdateValidity(data, *guides))
    {
        ZANTIV_LOG_WARNING("Distribution mesh is not preset, cannot generate hair");
        return MS::kFailure;
    }
    MStatus status = TagDistributionMesh(data);
    if (!status)
    {
        return status;
    }

    // Render count and mesh counts.
    cachedHair_.SetDistributionMesh(meshView_.get());
    const float fraction = isEvaluatingRenderGeometry_ || !isolatedStrandIds_.empty()
                               ? 1.0f
                               : GetDataHandleValue<float>(data, ViewportCountFractionAttribute);
    const bool useRender = GetDataHandleValue<bool>(data, IsUsingRenderCountAttribute) || isCapturingRootCache_ ||
                           std::fabs(fraction - 1.0f) < 1e-6f;
    MeshAccessPointer& access = meshCacher_.GetAccess();
    const int polygons = GetPolygonCount(access);
    const int vertices = GetVertexCount(access);
    if (useRender != wasUsingRenderCount_ ||
        (rootsValid_ && (polygons != distributionPolygonCount_ || vertices != distributionVertexCount_)))
    {
        rootsValid_ = guideDependenciesValid_ = false;
    }
    distributionPolygonCount_ = polygons;
    distributionVertexCount_ = vertices;

    // Output and generator.
    SharedData<HairData> outputData = SharedData<HairData>::CreateNew(GetMTypeId<HairData>());
    auto output = std::make_shared<Hair>();
    outputData->SetHair(output);
    output->SetGuides(guides);
    output->SetDistributionMesh(meshView_.get());
    output->SetKeepsSurfaceDependency(true);
    output->SetKeepsGuideDependency(true);
    output->SetUsesPerStrandTransformations(true);
    output->SetUsesGlobalPerStrandPointCount(true);
    generator_.SetHairObjects(guides.get(), output.get(), &cachedHair_);
    generator_.SetDistributionMesh(meshView_.get());
    output->SetUsesTopologyOrientation(GetDataHandleValue<bool>(data, TopologyBasedOrientationAttribute));
    SetEveryEvaluationParameters(data, *output);

    bool made = true;
    if (!rootsValid_ || !guideDependenciesValid_)
    {
        excessiveCount_.clear();
        status = MakeRoots(data, useRender, fraction, *guides, made);
        if (!excessiveCount_.empty())
        {
            WarnUnusableInputValue(thisMObject(), excessiveCount_, "the hair keeps its last shape");
            return MS::kSuccess;
        }
        if (!status)
        {
            return status;
        }
    }
    // The new output replaces the previous one before its strands are made: a previous hair that nothing else
    // holds goes now, and the new strands are made in the memory it leaves instead of in fresh memory.
    SetDataBlockOutputData(data, OutputHairAttribute, outputData);
    if (made)
    {
        MakeStrands(data);
        rootsValid_ = guideDependenciesValid_ = true;
    }
    wasUsingRenderCount_ = useRender;
    return made ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
}

MStatus HairFromGuidesNode::ComputeGuidesAsHair(MDataBlock& data, const std::shared_ptr<Hair>& guides,
                                                short distribution)
{
    // The output is a hair of its own (its arrays shared with the guides until written): the input guides are
    // never changed, and the output refers to them, not to itself.
    auto output = std::make_shared<Hair>(*guides);
    if (distribution == RootGenerator::GuidesAsHair && !isolatedStrandIds_.empty())
    {
        ::Zantiv::Hirsuvel::IsolatedStrands isolated;
        isolated.isolatedStrandIds = isolatedStrandIds_;
        std::vector<int> visible;
        if (isolated.GetVisibleStrands(*guides, visible,
                                       GetDataHandleValue<float>(data, IsolatedVisibilityRateAttribute),
                                       GetDataHandleValue<float>(data, CulledVisibilityRateAttribute)) &&
            !visible.empty())
        {
            guides->ExtractStrands(*output, visible.data(), int(visible.size()), output->GetDistributionMeshView());
        }
    }
    output->SetGuides(guides);
    output->SetIdentityGuideDependencies();
    SharedData<HairData> outputData = SharedData<HairData>::CreateNew(GetMTypeId<HairData>());
    outputData->SetHair(std::move(output));
    SetDataBlockOutputData(data, OutputHairAttribute, outputData);
    wasUsingRenderCount_ = true;
    return MS::kSuccess;
}

void HairFromGuidesNode::MigrateLegacyInterpolation(MDataBlock& data)
{
    using G = HairFromGuidesGenerator;
    const short legacy = GetDataHandleValue<short>(data, InterpolationAttribute);
    if (legacy == LegacyInterpolationUnused)
    {
        return;
    }
    generator_.SetOldInterpolationMethod(legacy);
    const MObject node = thisMObject();
    SetPlugValue<short>(node, InterpolationAttribute, LegacyInterpolationUnused);
    SetPlugValue<short>(node, GuideAreaAttribute, short(generator_.GetIntValue(G::Parameter_GuideArea)));
    const std::int32_t interpolation = generator_.GetIntValue(G::Parameter_Interpolation2);
    const short method = interpolation == G::Interpolation_Segment ? Interpolation2Segment : short(interpolation);
    SetPlugValue<short>(node, Interpolation2Attribute, method);
}

bool HairFromGuidesNode::UpdateValidity(MDataBlock& data, const Hair& guides)
{
    const std::uint64_t hash = guides.ComputeTopologyHash();
    if (hash != guidesTopologyHash_)
    {
        rootsValid_ = guideDependenciesValid_ = false;
        guidesTopologyHash_ = hash;
    }
    const bool wasCached = meshCacher_.IsCached();
    const MeshAccessPointer previous = meshCacher_.GetAccess();
    if (!meshCacher_.UpdateCache(data, DistributionMeshAttribute))
    {
        return false;
    }
    if (!meshView_ || meshCacher_.GetAccess() != previous)
    {
        meshView_ = std::make_unique<PolygonMeshMaya>(meshCacher_.GetAccess());
    }
    const bool remembering = GetDataHandleValue<bool>(data, RememberRootPositionsAttribute);
    const MeshValueSource channel = MakeMeshValueSource(GetDataHandleValue<int>(data, DistributionChannelAttribute));
    if (!remembering && !isCapturingRootCache_ && rootsValid_ && !wasCached &&
        channel.type == MeshValueSource::Type_VertexColor && DidDistributionVertexColorsChange())
    {
        rootsValid_ = guideDependenciesValid_ = false;
    }
    return true;
}

MStatus HairFromGuidesNode::TagDistributionMesh(MDataBlock& data)
{
    const Log::Location location = ZANTIV_LOCATION;
    MStatus status;
    MFnMesh mesh(meshCacher_.GetAccess()->GetObject(), &status);
    if (!status)
    {
        return CheckStatus(status, location, "status", "MFnMesh error");
    }
    if (!mesh.isBlindDataTypeUsed(DagNameBlindDataId))
    {
        MStringArray longNames, shortNames, formatNames;
        longNames.append("dagName");
        shortNames.append("dn");
        formatNames.append("string");
        status = mesh.createBlindDataType(DagNameBlindDataId, longNames, shortNames, formatNames);
        if (!status)
        {
            return CheckStatus(status, location,
                               "fnMesh.createBlindDataType( 88880, longNames, shortNames, formatNames )",
                               "Error creating blind data type");
        }
    }
    const MString name = GetDataBlockInputHandle(data, DistributionMeshNameAttribute).asString();
    MString current;
    if (mesh.hasBlindDataComponentId(0, MFn::kMeshVertComponent, DagNameBlindDataId) &&
        mesh.getStringBlindData(0, MFn::kMeshVertComponent, DagNameBlindDataId, "dagName", current) && current == name)
    {
        return MS::kSuccess; // tagged at an earlier evaluation
    }
    status = mesh.setStringBlindData(0, MFn::kMeshVertComponent, DagNameBlindDataId, "dagName", name);
    if (!status)
    {
        return CheckStatus(status, location,
                           "fnMesh.setStringBlindData( 0, MFn::kMeshVertComponent, 88880, \"dagName\", name )",
                           "Error setting blind data");
    }
    MString stored;
    status = mesh.getStringBlindData(0, MFn::kMeshVertComponent, DagNameBlindDataId, "dagName", stored);
    if (!status)
    {
        return CheckStatus(status, location,
                           "fnMesh.getStringBlindData( 0, MFn::kMeshVertComponent, 88880, \"dagName\", stored )",
                           "Error getting blind data");
    }
    return MS::kSuccess;
}

MStatus HairFromGuidesNode::MakeRoots(MDataBlock& data, bool useRender, float fraction, Hair& guides, bool& made)
{
    if (GetDataHandleValue<bool>(data, RememberRootPositionsAttribute) || isCapturingRootCache_)
    {
        const MString path = GetDataBlockInputHandle(data, CacheFilePathAttribute).asString();
        return path.length() != 0 ? LoadRootsFromFile(data, useRender, fraction, guides, made)
                                  : LoadRootsFromAttributes(data, useRender, fraction, guides, made);
    }
    made = bool(GenerateRoots(data, useRender));
    const MStatus status = ClearCachedRootsAttributes(data, false);
    return CheckStatus(status, ZANTIV_LOCATION, "ClearCachedRootsAttributes( data, false )");
}

void HairFromGuidesNode::MakeStrands(MDataBlock& data)
{
    ::Zantiv::Hirsuvel::IsolatedStrands isolated;
    isolated.isolatedStrandIds = isolatedStrandIds_;
    std::vector<int> visible;
    if (GetDataHandleValue<bool>(data, IsUsingRenderCountAttribute) || isolatedStrandIds_.empty() ||
        !isolated.GetVisibleStrands(cachedHair_, visible,
                                    GetDataHandleValue<float>(data, IsolatedVisibilityRateAttribute),
                                    GetDataHandleValue<float>(data, CulledVisibilityRateAttribute)) ||
        visible.empty())
    {
        generator_.UpdateState();
        return;
    }
    Hair picked;
    cachedHair_.ExtractStrands(picked, visible.data(), int(visible.size()), meshView_.get());
    generator_.SetHairObjects(generator_.GetGuides(), generator_.GetHair(), &picked);
    generator_.UpdateState();
    generator_.SetHairObjects(generator_.GetGuides(), generator_.GetHair(), &cachedHair_);
}

MStatus HairFromGuidesNode::GenerateRoots(MDataBlock& data, bool useRender)
{
    if (!rootsValid_)
    {
        SetRootGenerationParameters(data, useRender);
        excessiveCount_ = FindExcessiveCount();
        if (!excessiveCount_.empty())
        {
            return MS::kFailure;
        }
    }
    if (!guideDependenciesValid_)
    {
        const MStatus status = SetGuideDependencyGenerationParameters(data);
        if (!status)
        {
            return status;
        }
    }
    if (!generator_.GenRoots(rootsValid_))
    {
        ZANTIV_LOG_WARNING("HairFromGuidesNode cannot generate hair. Please check if guide count in GuidesFromMesh "
                           "is big enough for chosen guide interpolation method!");
        return MS::kFailure;
    }
    return MS::kSuccess;
}

std::string HairFromGuidesNode::FindExcessiveCount() const
{
    // Every strand takes the points of the guides that shape it: at most the most any guide has.
    const ::Zantiv::Hirsuvel::IHair* guides = generator_.GetGuides();
    const int guideCount = guides != nullptr ? std::max(guides->GetStrandCount(), 0) : 0;
    std::vector<int> pointCounts(std::size_t(guideCount), 0);
    if (guideCount > 0 && !guides->GetStrandPointCounts(0, guideCount, pointCounts.data()))
    {
        std::fill(pointCounts.begin(), pointCounts.end(), 0);
    }
    const int points = pointCounts.empty() ? 0 : *std::max_element(pointCounts.begin(), pointCounts.end());
    const std::string reason = generator_.FindExcessiveRoots(double(points), double(generator_.GetCountFraction()));
    if (reason.empty())
    {
        return reason;
    }
    const RootGenerator::RootGenerationMethod method = generator_.GetGenerationMethod();
    return method == RootGenerator::Vertex || method == RootGenerator::FaceCenter
               ? ::Zantiv::Hirsuvel::DescribeExcess("distribution", double(method), reason)
               : ::Zantiv::Hirsuvel::DescribeExcess("renderCount", double(generator_.GetRootCount()), reason);
}

MStatus HairFromGuidesNode::SetRootGenerationParameters(MDataBlock& data, bool useRender)
{
    using G = HairFromGuidesGenerator;
    const short distribution = GetDataHandleValue<short>(data, DistributionAttribute);
    generator_.SetGenerationMethod(RootGenerator::RootGenerationMethod(distribution));
    const bool counted = UsesCountedDistribution(distribution);
    if (counted)
    {
        generator_.SetRootCount(std::uint32_t(std::max(1, GetDataHandleValue<int>(data, RenderCountAttribute))));
    }
    generator_.SetCountFraction(
        useRender || !counted ? 1.0f : GetDataHandleValue<float>(data, ViewportCountFractionAttribute));
    generator_.SetBool(HairFromGuidesGenerator::Parameter_UseGuideFaces,
                       GetDataHandleValue<bool>(data, UseGuideFacesAttribute));
    generator_.SetInt(HairFromGuidesGenerator::Parameter_GuideFacesIterationCount,
                      GetDataHandleValue<int>(data, GuideFacesIterationCountAttribute));
    generator_.SetBarycentricJitter(GetDataHandleValue<float>(data, UniformDistributionRandomnessAttribute));
    generator_.SetRandomSeed(GetDataHandleValue<int>(data, RandomSeedAttribute));
    const auto materialId = std::uint16_t(GetDataHandleValue<int>(data, MaterialIdAttribute));
    generator_.SetMaterialFilter(GetDataHandleValue<bool>(data, UseMaterialIdAttribute), materialId);
    generator_.SetUseFaceSelection(GetDataHandleValue<bool>(data, UseSubSelectionAttribute));
    const bool useFaceInclusionMask = GetDataHandleValue<bool>(data, UseFaceIncludeAttribute);
    generator_.SetUseFaceInclusionMask(useFaceInclusionMask);
    if (useFaceInclusionMask)
    {
        std::vector<bool> mask;
        GuidesFromMeshNode::GetFaceElementSelection(meshCacher_.GetAccess(), data, InputFaceIndicesAttribute, mask);
        generator_.SetFaceInclusionMask(std::move(mask));
    }
    generator_.SetBool(G::Parameter_UseGuideProximity, GetDataHandleValue<bool>(data, UseGuideProximityAttribute));
    generator_.SetFloat(G::Parameter_GuideProximityDistance,
                        GetDataHandleValue<float>(data, GuideProximityDistanceAttribute));
    generator_.SetDistributionChannel(MakeMeshValueSource(GetDataHandleValue<int>(data, DistributionChannelAttribute)));
    generator_.SetTextureChannel(std::uint16_t(GetDataHandleValue<short>(data, DistributionMultiplierUVSetAttribute)));
    distributionMultiplierMap_ =
        std::make_unique<MayaMapUser>(data, thisMObject(), DistributionMultiplierAttribute, MObject());
    generator_.SetDistributionMap(distributionMultiplierMap_->GetStrandSampler(), 0);
    generator_.SetForceSequentialStrandIds(GetDataHandleValue<bool>(data, ForceSequentialStrandIdsAttribute));
    return MS::kSuccess;
}

MStatus HairFromGuidesNode::SetGuideDependencyGenerationParameters(MDataBlock& data)
{
    using G = HairFromGuidesGenerator;
    generator_.SetAutoPart(GetDataHandleValue<bool>(data, AutoPartAttribute));
    generator_.SetAutoPartThresholds(GetDataHandleValue<float>(data, AngleThresholdAttribute),
                                     GetDataHandleValue<float>(data, DistanceThresholdAttribute));
    const short legacy = GetDataHandleValue<short>(data, InterpolationAttribute);
    if (legacy != LegacyInterpolationUnused)
    {
        generator_.SetOldInterpolationMethod(legacy);
    }
    else
    {
        generator_.SetInt(G::Parameter_GuideArea, GetDataHandleValue<short>(data, GuideAreaAttribute));
        generator_.SetInt(G::Parameter_GuideAreaBarycentricTriangulationType,
                          GetDataHandleValue<short>(data, GuideAreaBarycentricTriangulationTypeAttribute));
        generator_.SetBool(G::Parameter_GuideAreaCircleThroughNearest,
                           GetDataHandleValue<bool>(data, GuideAreaCircleThroughNearestAttribute));
        generator_.SetFloat(G::Parameter_GuideAreaCircleRadius,
                            GetDataHandleValue<float>(data, GuideAreaCircleRadiusAttribute));
        const short method = GetDataHandleValue<short>(data, Interpolation2Attribute);
        generator_.SetInt(G::Parameter_Interpolation2,
                          method == Interpolation2Segment ? std::int32_t(G::Interpolation_Segment) : method);
    }
    generator_.SetInt(G::Parameter_InterpolationGuideCount,
                      GetDataHandleValue<int>(data, InterpolationGuideCountAttribute));
    partingGroupsMap_ = std::make_unique<MayaMapUser>(data, thisMObject(), PartingGroupsMapAttribute, MObject());
    generator_.SetPartingGroupsMap(partingGroupsMap_->GetStrandSampler(), 0);
    generator_.SetPartingsChannel(MakeMeshValueSource(GetDataHandleValue<int>(data, PartingsChannelAttribute)));
    generator_.SetBool(HairFromGuidesGenerator::Parameter_InterpolateGuidesInUvSpace,
                       GetDataHandleValue<bool>(data, InterpolateGuidesInUvSpaceAttribute));
    std::vector<HairFromGuidesGenerator::Parting> partings;
    if (!GetPartings(partings))
    {
        return MS::kFailure;
    }
    generator_.SetPartings(std::move(partings));
    return MS::kSuccess;
}

void HairFromGuidesNode::SetEveryEvaluationParameters(MDataBlock& data, Hair& output)
{
    using G = HairFromGuidesGenerator;
    generator_.SetGuideWeightsChannel(MakeMeshValueSource(GetDataHandleValue<int>(data, GuideWeightsChannelAttribute)));
    generator_.SetInterpolateStrandLength(GetDataHandleValue<bool>(data, InterpolateStrandLengthAttribute));
    generator_.SetBool(G::Parameter_GeneratePerStrandData,
                       GetDataHandleValue<bool>(data, GeneratePerStrandDataAttribute));
    generator_.SetBool(G::Parameter_GeneratePerVertexData,
                       GetDataHandleValue<bool>(data, GeneratePerVertexDataAttribute));
    generator_.SetFloat(G::Parameter_DisplacementMapMinimumValue,
                        GetDataHandleValue<float>(data, DisplacementMapMinimumValueAttribute));
    generator_.SetInt(G::Parameter_TextureGenerationMethod,
                      GetDataHandleValue<short>(data, TextureGenerationMethodAttribute));
    output.rootOffsetScale_ = GetDataHandleValue<float>(data, DisplacementOffsetAttribute);
    displacementMap_ = std::make_unique<MayaMapUser>(data, thisMObject(), DisplacementMultiplierAttribute, MObject());
    output.SetRootOffsetMap(displacementMap_->IsMapped() ? MakeOwnedPlugMap(displacementMap_->GetPlug()->plug)
                                                         : nullptr);
}

bool HairFromGuidesNode::DidDistributionVertexColorsChange()
{
    const Log::Location location = ZANTIV_LOCATION;
    MFnMesh& mesh = meshCacher_.GetAccess()->GetFnMesh();
    MStringArray names;
    if (!CheckStatus(mesh.getColorSetNames(names), location, "fnMesh.getColorSetNames( colorSetNames )"))
    {
        return true;
    }
    const int index = generator_.GetDistributionChannel().index;
    if (index < 0 || index >= int(names.length()))
    {
        return true;
    }
    const MColorArray previous = cachedDistributionVertexColors_;
    if (!CheckStatus(mesh.getColors(cachedDistributionVertexColors_, &names[unsigned(index)]), location,
                     "fnMesh.getColors( cachedDistributionVertexColors_, &colorSetName )"))
    {
        return true;
    }
    if (previous.length() != cachedDistributionVertexColors_.length())
    {
        return true;
    }
    for (unsigned i = 0; i < previous.length(); ++i)
    {
        const MColor& a = previous[i];
        const MColor& b = cachedDistributionVertexColors_[i];
        if (std::fabs(a.r - b.r) >= 1e-4f || std::fabs(a.g - b.g) >= 1e-4f || std::fabs(a.b - b.b) >= 1e-4f)
        {
            return true;
        }
    }
    return false;
}

bool HairFromGuidesNode::IsDirty(const MPlug& plug, const std::unordered_set<const MObject*>& attributes) const
{
    const MObject attribute = plug.attribute();
    for (const MObject* member : attributes)
    {
        if (*member == attribute)
        {
            return true;
        }
    }
    return false;
}

void HairFromGuidesNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    MDataBlock data = forceCache();
    const auto stored = [&data](const MObject& attribute)
    { return GetDataBlockOutputHandle(data, attribute).asBool(); };
    if (IsDirty(plug, GuideDependencyAffectingAttributes))
    {
        if (!stored(RememberRootPositionsAttribute))
        {
            guideDependenciesValid_ = false;
        }
    }
    else if (IsDirty(plug, RootAffectingAttributes))
    {
        if (!stored(RememberRootPositionsAttribute) || !stored(IsUsingRenderCountAttribute))
        {
            rootsValid_ = guideDependenciesValid_ = false;
        }
    }
    else if (plug == RememberRootPositionsAttribute)
    {
        OnRememberRootPositionsDirty();
    }
    else if (plug == CacheFilePathAttribute)
    {
        OnCacheFilePathDirty();
    }
    else if (plug == DistributionMeshAttribute)
    {
        meshCacher_.Invalidate();
        partingQueryMesh_.reset();
    }
}

MStatus HairFromGuidesNode::setDependentsDirty(const MPlug& plug, MPlugArray& affected)
{
    PreEvaluationDirtyPlug(plug);
    const bool rates = plug == IsolatedVisibilityRateAttribute || plug == CulledVisibilityRateAttribute;
    if (!rootsValid_ || !guideDependenciesValid_ || (!isolatedStrandIds_.empty() && rates))
    {
        MDataBlock data = forceCache();
        ResetOutputHair(data, OutputHairAttribute);
        affected.append(MPlug(thisMObject(), OutputHairAttribute));
    }
    return MPxNode::setDependentsDirty(plug, affected);
}

MStatus HairFromGuidesNode::connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource)
{
    if (plug == DistributionMeshAttribute && !asSource)
    {
        const MObject source = otherPlug.node();
        SetPlugValue<MString>(thisMObject(), DistributionMeshNameAttribute, GetObjectName(source, true));
        FixMeshQuadSplit(source);
    }
    return MPxNode::connectionMade(plug, otherPlug, asSource);
}

MStatus HairFromGuidesNode::connectionBroken(const MPlug& plug, const MPlug& otherPlug, bool asSource)
{
    if (plug == DistributionMeshAttribute && !asSource)
    {
        SetPlugValue<MString>(thisMObject(), DistributionMeshNameAttribute, MString());
    }
    return MPxNode::connectionBroken(plug, otherPlug, asSource);
}

bool HairFromGuidesNode::getInternalValue(const MPlug& plug, MDataHandle& handle)
{
    if (plug == IsolatedStrandIdsAttribute)
    {
        if (isolatedStrandIds_.empty())
        {
            handle.set(MObject::kNullObj);
            return true;
        }
        MIntArray ids;
        for (const std::uint32_t id : isolatedStrandIds_)
        {
            ids.append(int(id));
        }
        handle.set(MFnIntArrayData().create(ids));
        return true;
    }
    if (plug == EvalRenderGeometryAttribute)
    {
        handle.set(wasUsingRenderCount_);
        return true;
    }
    return MPxNode::getInternalValue(plug, handle);
}

bool HairFromGuidesNode::setInternalValue(const MPlug& plug, const MDataHandle& handle)
{
    if (plug == IsolatedStrandIdsAttribute)
    {
        isolatedStrandIds_.clear();
        const MObject data = handle.data();
        if (!data.isNull())
        {
            const MIntArray ids = MFnIntArrayData(data).array();
            for (unsigned i = 0; i < ids.length(); ++i)
            {
                isolatedStrandIds_.insert(std::uint32_t(ids[i]));
            }
        }
        return true;
    }
    if (plug == EvalRenderGeometryAttribute)
    {
        isEvaluatingRenderGeometry_ = handle.asBool();
        return true;
    }
    return MPxNode::setInternalValue(plug, handle);
}

bool HairFromGuidesNode::IsRendering(bool rendering, bool)
{
    SetPlugValue<bool>(thisMObject(), IsUsingRenderCountAttribute, rendering);
    return true;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
