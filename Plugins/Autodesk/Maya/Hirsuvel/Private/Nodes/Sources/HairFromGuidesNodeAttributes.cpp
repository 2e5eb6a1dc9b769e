// The attribute set-up of the hair-from-guides node: the attributes in their order of creation, the dependencies
// on outputHair, the parameter map and the two sets of attributes whose change invalidates roots or bindings.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

// The rows, by part of the node (a named namespace: the library is built in batches of files).
namespace HairFromGuidesRows
{

using ::Zantiv::Hirsuvel::HairFromGuidesGenerator;
using ::Zantiv::Hirsuvel::RootGenerator;
using G = HairFromGuidesGenerator;
using N = HairFromGuidesNode;

/// A keyable number of the generator.
AttributeRow Setting(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                     MFnNumericData::Type type, double value)
{
    return NumericRow(handle, handleText, longName, shortName, type, value).Keyable();
}

/// A hidden array the roots are cached in.
AttributeRow RootCacheRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                          MFnData::Type type)
{
    return TypedRow(handle, handleText, longName, shortName, type).Hidden().AffectsNothing();
}

std::vector<AttributeRow> StackRows()
{
    return {
        InputStackRow(HV_HANDLE(N::InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(N::OutputStackAttribute)).AffectsNothing(),
        InputGuidesRow(HV_HANDLE(N::InputGuidesAttribute), false),
        DistributionMeshRow(HV_HANDLE(N::DistributionMeshAttribute)),
        DistributionMeshMatrixRow(HV_HANDLE(N::DistributionMeshMatrixAttribute)),
        TypedRow(HV_HANDLE(N::InputFaceIndicesAttribute), "inputFaceIndices", "ifi", MFnData::kIntArray).Hidden(),
        TypedRow(HV_HANDLE(N::DistributionMeshNameAttribute), "distributionMeshName", "hfg_dmn", MFnData::kString)
            .Hidden()
            .AffectsNothing(),
        SwitchRow(HV_HANDLE(N::ForceSequentialStrandIdsAttribute), "forceSequentialStrandIds", "fssi", false)
            .AffectsNothing(),
    };
}

std::vector<AttributeRow> DistributionRows()
{
    return {
        EnumRow(HV_HANDLE(N::DistributionAttribute), "distribution", "d", RootGenerator::RandomArea,
                {HV_ENUM_FIELD("Uniform", RootGenerator::RootGenerationMethod::Uniform),
                 HV_ENUM_FIELD("Random UV", RootGenerator::RootGenerationMethod::RandomUV),
                 HV_ENUM_FIELD("Random Area", RootGenerator::RootGenerationMethod::RandomArea),
                 HV_ENUM_FIELD("Random Face", RootGenerator::RootGenerationMethod::RandomFace),
                 HV_ENUM_FIELD("Vertex", RootGenerator::RootGenerationMethod::Vertex),
                 HV_ENUM_FIELD("Guides as Hair", RootGenerator::RootGenerationMethod::GuidesAsHair),
                 HV_ENUM_FIELD("Face Center", RootGenerator::RootGenerationMethod::FaceCenter),
                 HV_ENUM_FIELD("Even", RootGenerator::RootGenerationMethod::Even)})
            .Keyable()
            .Parameter(G::Parameter_Distribution)
            .AffectsNothing(),
        Setting(HV_HANDLE(N::UniformDistributionRandomnessAttribute), "uniformRandomness", "udr",
                MFnNumericData::kFloat, 0.0)
            .Min(0.0)
            .SoftMax(10.0),
        Setting(HV_HANDLE(N::RenderCountAttribute), "renderCount", "rc", MFnNumericData::kInt, 10000.0)
            .Min(1.0)
            .Parameter(G::Parameter_RenderCount)
            .AffectsNothing(),
        Setting(HV_HANDLE(N::ViewportCountAttribute), "viewportCount", "vc", MFnNumericData::kInt, 1000.0)
            .Hidden()
            .Min(1.0)
            .Parameter(G::Parameter_ViewCount)
            .AffectsNothing(),
        Setting(HV_HANDLE(N::ViewportCountFractionAttribute), "viewportCountFraction", "vp", MFnNumericData::kFloat,
                0.1)
            .Range(0.0, 1.0)
            .AffectsNothing(),
        SwitchRow(HV_HANDLE(N::IsUsingRenderCountAttribute), "isUsingRenderCount", "iurc", false)
            .Hidden()
            .NotStorable(),
        Setting(HV_HANDLE(N::RandomSeedAttribute), "randomSeed", "rs", MFnNumericData::kInt, 1.0)
            .Min(1.0)
            .AffectsNothing(),
        Setting(HV_HANDLE(N::TopologyBasedOrientationAttribute), "topologyBasedOrientation", "tbo",
                MFnNumericData::kBoolean, 1.0)
            .Parameter(G::Parameter_TopologyBasedOrientation),
        Setting(HV_HANDLE(N::UseSubSelectionAttribute), "useSubSelection", "uss", MFnNumericData::kBoolean, 0.0)
            .Hidden()
            .AffectsNothing(),
    };
}

std::vector<AttributeRow> InterpolationRows()
{
    return {
        Setting(HV_HANDLE(N::InterpolateStrandLengthAttribute), "interpolateStrandLength", "isl",
                MFnNumericData::kBoolean, 0.0),
        Setting(HV_HANDLE(N::UseGuideProximityAttribute), "useGuideProximity", "ugp", MFnNumericData::kBoolean, 0.0)
            .Parameter(G::Parameter_UseGuideProximity),
        Setting(HV_HANDLE(N::GuideProximityDistanceAttribute), "guideProximityDistance", "gpd", MFnNumericData::kFloat,
                50.0)
            .Min(0.0)
            .SoftMax(100.0)
            .Parameter(G::Parameter_GuideProximityDistance),
        Setting(HV_HANDLE(N::InterpolateGuidesInUvSpaceAttribute), "interpolateGuidesInUvSpace", "igos",
                MFnNumericData::kBoolean, 1.0)
            .Parameter(G::Parameter_InterpolateGuidesInUvSpace),
        Setting(HV_HANDLE(N::MaterialIdAttribute), "materialId", "mid", MFnNumericData::kInt, 0.0)
            .Hidden()
            .Min(0.0)
            .AffectsNothing(),
        Setting(HV_HANDLE(N::UseMaterialIdAttribute), "useMaterialId", "umid", MFnNumericData::kBoolean, 0.0)
            .Hidden()
            .AffectsNothing(),
        Setting(HV_HANDLE(N::UseFaceIncludeAttribute), "useFaceInclude", "ufi", MFnNumericData::kBoolean, 0.0)
            .AffectsNothing(),
        Setting(HV_HANDLE(N::UseGuideFacesAttribute), "useGuideFaces", "ugf", MFnNumericData::kBoolean, 0.0)
            .Parameter(G::Parameter_UseGuideFaces)
            .AffectsNothing(),
        Setting(HV_HANDLE(N::GuideFacesIterationCountAttribute), "guideFacesIterationCount", "gfic",
                MFnNumericData::kInt, 1.0)
            .Range(1.0, 10.0)
            .Parameter(G::Parameter_GuideFacesIterationCount)
            .AffectsNothing(),
        EnumRow(HV_HANDLE(N::GuideAreaAttribute), "guideArea", "at", G::GuideArea_Circle,
                {{"NClosestGuides", short(G::GuideArea_NClosestGuides)},
                 {"Barycentric", short(G::GuideArea_Barycentric)},
                 {"Circle", short(G::GuideArea_Circle)}})
            .Keyable()
            .Parameter(G::Parameter_GuideArea)
            .AffectsNothing(),
        EnumRow(HV_HANDLE(N::GuideAreaBarycentricTriangulationTypeAttribute), "guideAreaBarycentricTriangulationType",
                "atbt", G::Triangulation_DistributionMesh,
                {{"DistributionMesh", short(G::Triangulation_DistributionMesh)},
                 {"NearestNeighbourTriangulation", short(G::Triangulation_NearestNeighbour)},
                 {"ManualTriangulation", short(G::Triangulation_Manual)}})
            .Keyable()
            .Parameter(G::Parameter_GuideAreaBarycentricTriangulationType)
            .AffectsNothing(),
        Setting(HV_HANDLE(N::GuideAreaCircleThroughNearestAttribute), "guideAreaCircleThroughNearest", "atcn",
                MFnNumericData::kBoolean, 1.0)
            .Parameter(G::Parameter_GuideAreaCircleThroughNearest)
            .AffectsNothing(),
        Setting(HV_HANDLE(N::GuideAreaCircleRadiusAttribute), "guideAreaCircleRadius", "atcr", MFnNumericData::kFloat,
                5.0)
            .Min(0.0)
            .SoftMax(10.0)
            .Parameter(G::Parameter_GuideAreaCircleRadius)
            .AffectsNothing(),
        // "Segment" carries the value of the legacy enumerator, 3.
        EnumRow(HV_HANDLE(N::Interpolation2Attribute), "interpolation2", "it2", 1,
                {{"Polar", 0}, {"Affine", 1}, {"Segment", 3}})
            .Keyable()
            .Parameter(G::Parameter_Interpolation2)
            .AffectsNothing(),
        EnumRow(HV_HANDLE(N::InterpolationAttribute), "interpolation", "it", 2,
                NumberedFields({"Polar", "Affine", "Barycentric", "Segment", "Unused"}))
            .Keyable()
            .Parameter(G::Parameter_Interpolation)
            .AffectsNothing(),
        Setting(HV_HANDLE(N::InterpolationGuideCountAttribute), "interpolationGuideCount", "igc", MFnNumericData::kInt,
                3.0)
            .Range(1.0, 3.0)
            .Parameter(G::Parameter_InterpolationGuideCount)
            .AffectsNothing(),
    };
}

std::vector<AttributeRow> MapAndCacheRows()
{
    return {
        ChannelRow(HV_HANDLE(N::DistributionChannelAttribute), "distributionChannel", "dch").Min(0.0),
        ColourRow(HV_HANDLE(N::DistributionMultiplierAttribute), "distributionMultiplier", "dmp").Keyable(),
        Setting(HV_HANDLE(N::DistributionMultiplierUVSetAttribute), "distributionMultiplierUVSet", "dmpuv",
                MFnNumericData::kShort, 0.0)
            .Min(0.0),
        Setting(HV_HANDLE(N::DisplacementOffsetAttribute), "displacementOffset", "dsoff", MFnNumericData::kFloat, 0.0)
            .SoftRange(0.0, 100.0),
        ColourRow(HV_HANDLE(N::DisplacementMultiplierAttribute), "displacementMultiplier", "dsmp").Keyable(),
        Setting(HV_HANDLE(N::DisplacementMapMinimumValueAttribute), "displacementMapMinimumValue", "dmmv",
                MFnNumericData::kFloat, 0.0)
            .SoftRange(-1.0, 0.0)
            .Parameter(G::Parameter_DisplacementMapMinimumValue),
        SwitchRow(HV_HANDLE(N::RememberRootPositionsAttribute), "rememberRootPositions", "rrp", false),
        SwitchRow(HV_HANDLE(N::GeneratePerStrandDataAttribute), "generatePerStrandData", "gpsd", true)
            .Parameter(G::Parameter_GeneratePerStrandData),
        SwitchRow(HV_HANDLE(N::GeneratePerVertexDataAttribute), "generatePerVertexData", "gpvd", false)
            .Parameter(G::Parameter_GeneratePerVertexData),
        RootCacheRow(HV_HANDLE(N::CachedRootFacesAttribute), "cachedRootFaces", "crf", MFnData::kIntArray),
        RootCacheRow(HV_HANDLE(N::CachedRootCoordinatesAttribute), "cachedRootCoordinates", "crc",
                     MFnData::kVectorArray),
        RootCacheRow(HV_HANDLE(N::CachedGuideOffsetsAttribute), "cachedGuideOffsets", "cgo", MFnData::kIntArray),
        RootCacheRow(HV_HANDLE(N::CachedGuideIndicesAttribute), "cachedGuideIndices", "cgi", MFnData::kIntArray),
        RootCacheRow(HV_HANDLE(N::CachedGuideDistancesAttribute), "cachedGuideDistances", "cgd", MFnData::kFloatArray),
        RootCacheRow(HV_HANDLE(N::CachedStrandIdsAttribute), "cachedStrandIds", "csi", MFnData::kIntArray),
        NumericRow(HV_HANDLE(N::CachedGuideCountAttribute), "cachedGuideCount", "cgc", MFnNumericData::kInt, 0.0)
            .Hidden()
            .AffectsNothing(),
        TypedRow(HV_HANDLE(N::CacheFilePathAttribute), "cacheFilePath", "cfp", MFnData::kString).Hidden(),
        EnumRow(HV_HANDLE(N::TextureGenerationMethodAttribute), "textureGenerationMethod", "tgm", 1,
                NumberedFields({"None", "InheritFromBase", "FlatMap"}))
            .Keyable()
            .Parameter(G::Parameter_TextureGenerationMethod),
    };
}

/// A keyable child of one parting.
AttributeRow PartingChild(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                          MFnNumericData::Type type, double value)
{
    return NumericRow(handle, handleText, longName, shortName, type, value).Keyable();
}

std::vector<AttributeRow> PartingAndIsolationRows()
{
    return {
        Setting(HV_HANDLE(N::AutoPartAttribute), "autoPart", "hfg_ap", MFnNumericData::kBoolean, 0.0).AffectsNothing(),
        Setting(HV_HANDLE(N::AngleThresholdAttribute), "angleThreshold", "hfg_ap_at", MFnNumericData::kFloat, 0.0)
            .Range(0.0, 1.0)
            .Default(0.7f)
            .AffectsNothing(),
        Setting(HV_HANDLE(N::DistanceThresholdAttribute), "distanceThreshold", "hfg_ap_dt", MFnNumericData::kFloat,
                9.99)
            .AffectsNothing(),
        ColourRow(HV_HANDLE(N::PartingGroupsMapAttribute), "partingGroupsMap", "hfg_ap_pm").Keyable().AffectsNothing(),
        CompoundRow(HV_HANDLE(N::PartingsAttribute), "partings", "partings",
                    {PartingChild(HV_HANDLE(N::PartingFaceIndexAttribute), "partingFaceIndex", "p_f_i",
                                  MFnNumericData::kInt, 0.0),
                     PartingChild(HV_HANDLE(N::PartingCoordinatesAttribute), "partingCoordinates", "p_c",
                                  MFnNumericData::k3Double, 0.0),
                     PartingChild(HV_HANDLE(N::PartingRotationAttribute), "partingRotation", "p_r",
                                  MFnNumericData::k3Double, 0.0),
                     PartingChild(HV_HANDLE(N::PartingThresholdAttribute), "partingThreshold", "p_th",
                                  MFnNumericData::kFloat, 10.0)})
            .Array()
            .On(AttributeFlag::ArrayDataBuilder)
            .Hidden(),
        NumericRow(HV_HANDLE(N::DummyManipAttribute), "dummyManipAttribute", "dma", MFnNumericData::k3Double, 0.0)
            .Hidden()
            .NotStorable()
            .AffectsNothing(),
        ChannelRow(HV_HANDLE(N::PartingsChannelAttribute), "partingsChannel", "pch").Min(0.0),
        ChannelRow(HV_HANDLE(N::GuideWeightsChannelAttribute), "guideWeightsChannel", "gwc").Min(0.0),
        SwitchRow(HV_HANDLE(N::EvalRenderGeometryAttribute), "evalRenderGeometry", "re_geo", false)
            .Hidden()
            .NotStorable()
            .On(AttributeFlag::Internal),
        TypedRow(HV_HANDLE(N::IsolatedStrandIdsAttribute), "isolatedStrandIds", "iso_ids", MFnData::kIntArray)
            .Hidden()
            .On(AttributeFlag::Internal),
        NumericRow(HV_HANDLE(N::IsolatedVisibilityRateAttribute), "isolatedVisibilityRate", "iso_ivr",
                   MFnNumericData::kFloat, 1.0)
            .Hidden()
            .Range(0.0, 1.0)
            .AffectsNothing(),
        NumericRow(HV_HANDLE(N::CulledVisibilityRateAttribute), "culledVisibilityRate", "iso_cvr",
                   MFnNumericData::kFloat, 0.0)
            .Hidden()
            .Range(0.0, 1.0)
            .AffectsNothing(),
        OutputHairRow(HV_HANDLE(N::OutputHairAttribute)).AffectsNothing(),
    };
}

AttributeTable HairFromGuidesTable()
{
    AttributeTable table{{}, nullptr, {&N::OutputHairAttribute}};
    for (auto part : {&StackRows, &DistributionRows, &InterpolationRows, &MapAndCacheRows, &PartingAndIsolationRows})
    {
        const std::vector<AttributeRow> rows = part();
        table.rows.insert(table.rows.end(), rows.begin(), rows.end());
    }
    return table;
}

/// The attributes whose change makes the roots, or the bindings to the guides, be built again.
void FillInvalidatingSets()
{
    N::RootAffectingAttributes = {
        &N::DistributionAttribute,
        &N::RenderCountAttribute,
        &N::ViewportCountAttribute,
        &N::ViewportCountFractionAttribute,
        &N::IsUsingRenderCountAttribute,
        &N::RandomSeedAttribute,
        &N::UseMaterialIdAttribute,
        &N::MaterialIdAttribute,
        &N::UseSubSelectionAttribute,
        &N::UseFaceIncludeAttribute,
        &N::DistributionChannelAttribute,
        &N::DistributionMultiplierAttribute,
        &N::DistributionMultiplierUVSetAttribute,
        &N::DistanceThresholdAttribute,
        &N::InputFaceIndicesAttribute,
        &N::UniformDistributionRandomnessAttribute,
        &N::UseGuideProximityAttribute,
        &N::GuideProximityDistanceAttribute,
        &N::UseGuideFacesAttribute,
        &N::GuideFacesIterationCountAttribute,
        &N::GuideAreaAttribute,
        &N::GuideAreaBarycentricTriangulationTypeAttribute,
        &N::GuideAreaCircleThroughNearestAttribute,
        &N::GuideAreaCircleRadiusAttribute,
        &N::ForceSequentialStrandIdsAttribute,
    };
    N::GuideDependencyAffectingAttributes = {
        &N::AutoPartAttribute,
        &N::AngleThresholdAttribute,
        &N::PartingGroupsMapAttribute,
        &N::PartingsAttribute,
        &N::PartingFaceIndexAttribute,
        &N::PartingCoordinatesAttribute,
        &N::PartingRotationAttribute,
        &N::PartingThresholdAttribute,
        &N::Interpolation2Attribute,
        &N::InterpolationAttribute,
        &N::InterpolationGuideCountAttribute,
        &N::PartingsChannelAttribute,
        &N::InterpolateGuidesInUvSpaceAttribute,
    };
}

} // namespace HairFromGuidesRows

MStatus HairFromGuidesNode::Initialize()
{
    const MStatus status = AddAttributeTable(HairFromGuidesRows::HairFromGuidesTable(), &ParameterMap);
    if (status)
    {
        HairFromGuidesRows::FillInvalidatingSets();
    }
    return status;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
