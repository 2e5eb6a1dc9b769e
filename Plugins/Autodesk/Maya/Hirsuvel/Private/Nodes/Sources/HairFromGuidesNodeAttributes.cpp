// The attribute set-up of the hair-from-guides node: the attributes in their order of creation, the dependencies
// on outputHair, the parameter map and the two sets of attributes whose change invalidates roots or bindings.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"

#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

#include <optional>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

using ::Zantiv::Hirsuvel::HairFromGuidesGenerator;
using ::Zantiv::Hirsuvel::RootGenerator;

enum Flag : unsigned
{
    Keyable = 1,
    NotKeyable = 2,
    Hidden = 4,
    NotHidden = 8,
    Storable = 16,
    NotStorable = 32,
    Internal = 64,
    UsedAsColor = 128,
};

struct AttributeLimits
{
    AttributeLimits(std::optional<double> min = {}, std::optional<double> max = {}, std::optional<double> softMin = {},
                    std::optional<double> softMax = {})
        : minimum(min)
        , maximum(max)
        , softMinimum(softMin)
        , softMaximum(softMax)
    {
    }
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::optional<double> softMinimum;
    std::optional<double> softMaximum;
};

void SetAttributeFlags(MFnAttribute& attribute, unsigned flags)
{
    if (flags & (Keyable | NotKeyable))
    {
        attribute.setKeyable((flags & Keyable) != 0);
    }
    if (flags & (Hidden | NotHidden))
    {
        attribute.setHidden((flags & Hidden) != 0);
    }
    if (flags & (Storable | NotStorable))
    {
        attribute.setStorable((flags & Storable) != 0);
    }
    if (flags & Internal)
    {
        attribute.setInternal(true);
    }
    if (flags & UsedAsColor)
    {
        attribute.setUsedAsColor(true);
    }
}

void SetLimits(MFnNumericAttribute& numeric, const AttributeLimits& limits)
{
    if (limits.minimum)
    {
        numeric.setMin(*limits.minimum);
    }
    if (limits.maximum)
    {
        numeric.setMax(*limits.maximum);
    }
    if (limits.softMinimum)
    {
        numeric.setSoftMin(*limits.softMinimum);
    }
    if (limits.softMaximum)
    {
        numeric.setSoftMax(*limits.softMaximum);
    }
}

/// The text of a failed add: "addAttribute( <member> )" for the attributes whose add is named, else "status".
std::string AddText(const char* member)
{
    return member != nullptr ? std::string("addAttribute( ") + member + " )" : std::string("status");
}

MStatus AddNumeric(MFnNumericAttribute& numeric, MObject& attribute, const char* longName, const char* shortName,
                   MFnNumericData::Type type, double value, unsigned flags, const AttributeLimits& limits = {},
                   const char* member = nullptr)
{
    MStatus status;
    attribute = numeric.create(longName, shortName, type, value, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    SetAttributeFlags(numeric, flags);
    SetLimits(numeric, limits);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), AddText(member));
    return MS::kSuccess;
}

MStatus AddTyped(MFnTypedAttribute& typed, MObject& attribute, const char* longName, const char* shortName,
                 MFnData::Type type, unsigned flags, const char* member = nullptr)
{
    MStatus status;
    attribute = typed.create(longName, shortName, type, MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    SetAttributeFlags(typed, flags);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), AddText(member));
    return MS::kSuccess;
}

/// One enum field: its label, value and the enumerator text of the failure report.
struct Field
{
    const char* label;
    short value;
    const char* enumerator;
};

MStatus AddEnum(MFnEnumAttribute& enumeration, MObject& attribute, const char* longName, const char* shortName,
                short value, const std::vector<Field>& fields)
{
    MStatus status;
    attribute = enumeration.create(longName, shortName, value, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    for (const Field& field : fields)
    {
        HV_RETURN_ON_FAILURE(enumeration.addField(field.label, field.value), std::string("enumAttribute.addField( \"") +
                                                                                 field.label + "\", short( " +
                                                                                 field.enumerator + " ) )");
    }
    enumeration.setKeyable(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), "status");
    return MS::kSuccess;
}

/// A colour map input whose keyable, readable and writable steps are tested.
MStatus AddMapInput(MFnNumericAttribute& numeric, MObject& attribute, const char* longName, const char* shortName,
                    bool testFlags, const char* member)
{
    MStatus status;
    attribute = numeric.createColor(longName, shortName, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numeric.setDefault(1.0f, 1.0f, 1.0f);
    if (testFlags)
    {
        HV_RETURN_ON_FAILURE(numeric.setKeyable(true), "numericAttribute.setKeyable( true )");
        numeric.setUsedAsColor(true);
        HV_RETURN_ON_FAILURE(numeric.setReadable(true), "numericAttribute.setReadable( true )");
        HV_RETURN_ON_FAILURE(numeric.setWritable(true), "numericAttribute.setWritable( true )");
    }
    else
    {
        numeric.setKeyable(true);
        numeric.setUsedAsColor(true);
    }
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), AddText(member));
    return MS::kSuccess;
}

/// A channel number whose minimum is tested.
MStatus AddChannel(MFnNumericAttribute& numeric, MObject& attribute, const char* longName, const char* shortName,
                   bool testMinimum)
{
    MStatus status;
    attribute = numeric.create(longName, shortName, MFnNumericData::kInt, 0.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numeric.setKeyable(true);
    if (testMinimum)
    {
        HV_RETURN_ON_FAILURE(numeric.setMin(0), "numericAttribute.setMin( 0 )");
    }
    else
    {
        numeric.setMin(0);
    }
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), "status");
    return MS::kSuccess;
}

#define HV_STEP(call)                                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        const MStatus step_ = (call);                                                                                  \
        if (!step_)                                                                                                    \
        {                                                                                                              \
            return step_;                                                                                              \
        }                                                                                                              \
    } while (false)

using N = HairFromGuidesNode;

struct FunctionSets
{
    MFnNumericAttribute numeric;
    MFnEnumAttribute enumeration;
    MFnTypedAttribute typed;
    MFnMatrixAttribute matrix;
    MFnMessageAttribute message;
    MFnCompoundAttribute compound;
};

MStatus AddStackAttributes(FunctionSets& fn)
{
    MFnMessageAttribute& messageAttribute = fn.message;
    MFnTypedAttribute& typedAttribute = fn.typed;
    MFnMatrixAttribute& matrixAttribute = fn.matrix;
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(N::InputStackAttribute = CreateInputStackAttribute(messageAttribute)),
                         "addAttribute( InputStackAttribute = CreateInputStackAttribute( messageAttribute ) )");
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(N::OutputStackAttribute = CreateOutputStackAttribute(messageAttribute)),
                         "addAttribute( OutputStackAttribute = CreateOutputStackAttribute( messageAttribute ) )");
    HV_RETURN_ON_FAILURE(
        MPxNode::addAttribute(N::InputGuidesAttribute = CreateInputGuidesAttribute(typedAttribute, false)),
        "addAttribute( InputGuidesAttribute = CreateInputGuidesAttribute( typedAttribute ) )");
    HV_RETURN_ON_FAILURE(
        MPxNode::addAttribute(N::DistributionMeshAttribute = CreateDistributionMeshAttribute(typedAttribute)),
        "addAttribute( DistributionMeshAttribute = CreateDistributionMeshAttribute( typedAttribute ) )");
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(N::DistributionMeshMatrixAttribute =
                                                   CreateDistributionMeshMatrixAttribute(matrixAttribute)),
                         "addAttribute( DistributionMeshMatrixAttribute = CreateDistributionMeshMatrixAttribute( "
                         "matrixAttribute ) )");
    HV_STEP(AddTyped(fn.typed, N::InputFaceIndicesAttribute, "inputFaceIndices", "ifi", MFnData::kIntArray,
                     Hidden | Storable, "InputFaceIndicesAttribute"));
    HV_STEP(AddTyped(fn.typed, N::DistributionMeshNameAttribute, "distributionMeshName", "hfg_dmn", MFnData::kString,
                     Hidden));
    return AddNumeric(fn.numeric, N::ForceSequentialStrandIdsAttribute, "forceSequentialStrandIds", "fssi",
                      MFnNumericData::kBoolean, 0.0, NotKeyable | Storable | NotHidden, {},
                      "ForceSequentialStrandIdsAttribute");
}

MStatus AddDistributionAttributes(FunctionSets& fn)
{
    HV_STEP(
        AddEnum(fn.enumeration, N::DistributionAttribute, "distribution", "d", RootGenerator::RandomArea,
                {{"Uniform", RootGenerator::Uniform, "RootGenerator::RootGenerationMethod::Uniform"},
                 {"Random UV", RootGenerator::RandomUV, "RootGenerator::RootGenerationMethod::RandomUV"},
                 {"Random Area", RootGenerator::RandomArea, "RootGenerator::RootGenerationMethod::RandomArea"},
                 {"Random Face", RootGenerator::RandomFace, "RootGenerator::RootGenerationMethod::RandomFace"},
                 {"Vertex", RootGenerator::Vertex, "RootGenerator::RootGenerationMethod::Vertex"},
                 {"Guides as Hair", RootGenerator::GuidesAsHair, "RootGenerator::RootGenerationMethod::GuidesAsHair"},
                 {"Face Center", RootGenerator::FaceCenter, "RootGenerator::RootGenerationMethod::FaceCenter"},
                 {"Even", RootGenerator::Even, "RootGenerator::RootGenerationMethod::Even"}}));
    // The limits of uniformRandomness are set once it is added; they hold all the same.
    HV_STEP(AddNumeric(fn.numeric, N::UniformDistributionRandomnessAttribute, "uniformRandomness", "udr",
                       MFnNumericData::kFloat, 0.0, Keyable));
    fn.numeric.setMin(0.0);
    fn.numeric.setSoftMax(10.0);
    HV_STEP(AddNumeric(fn.numeric, N::RenderCountAttribute, "renderCount", "rc", MFnNumericData::kInt, 10000.0, Keyable,
                       {1.0}));
    HV_STEP(AddNumeric(fn.numeric, N::ViewportCountAttribute, "viewportCount", "vc", MFnNumericData::kInt, 1000.0,
                       Keyable | Hidden, {1.0}));
    HV_STEP(AddNumeric(fn.numeric, N::ViewportCountFractionAttribute, "viewportCountFraction", "vp",
                       MFnNumericData::kFloat, 0.1, Keyable, {0.0, 1.0}));
    HV_STEP(AddNumeric(fn.numeric, N::IsUsingRenderCountAttribute, "isUsingRenderCount", "iurc",
                       MFnNumericData::kBoolean, 0.0, Hidden | NotStorable));
    HV_STEP(
        AddNumeric(fn.numeric, N::RandomSeedAttribute, "randomSeed", "rs", MFnNumericData::kInt, 1.0, Keyable, {1.0}));
    HV_STEP(AddNumeric(fn.numeric, N::TopologyBasedOrientationAttribute, "topologyBasedOrientation", "tbo",
                       MFnNumericData::kBoolean, 1.0, Keyable));
    return AddNumeric(fn.numeric, N::UseSubSelectionAttribute, "useSubSelection", "uss", MFnNumericData::kBoolean, 0.0,
                      Keyable | Hidden);
}

MStatus AddInterpolationAttributes(FunctionSets& fn)
{
    using G = HairFromGuidesGenerator;
    const auto boolean = MFnNumericData::kBoolean;
    HV_STEP(AddNumeric(fn.numeric, N::InterpolateStrandLengthAttribute, "interpolateStrandLength", "isl", boolean, 0.0,
                       Keyable));
    HV_STEP(AddNumeric(fn.numeric, N::UseGuideProximityAttribute, "useGuideProximity", "ugp", boolean, 0.0, Keyable));
    HV_STEP(AddNumeric(fn.numeric, N::GuideProximityDistanceAttribute, "guideProximityDistance", "gpd",
                       MFnNumericData::kFloat, 50.0, Keyable, {0.0, {}, {}, 100.0}));
    HV_STEP(AddNumeric(fn.numeric, N::InterpolateGuidesInUvSpaceAttribute, "interpolateGuidesInUvSpace", "igos",
                       boolean, 1.0, Keyable));
    HV_STEP(AddNumeric(fn.numeric, N::MaterialIdAttribute, "materialId", "mid", MFnNumericData::kInt, 0.0,
                       Keyable | Hidden, {0.0}));
    HV_STEP(AddNumeric(fn.numeric, N::UseMaterialIdAttribute, "useMaterialId", "umid", boolean, 0.0, Keyable | Hidden));
    HV_STEP(AddNumeric(fn.numeric, N::UseFaceIncludeAttribute, "useFaceInclude", "ufi", boolean, 0.0, Keyable));
    HV_STEP(AddNumeric(fn.numeric, N::UseGuideFacesAttribute, "useGuideFaces", "ugf", boolean, 0.0, Keyable));
    HV_STEP(AddNumeric(fn.numeric, N::GuideFacesIterationCountAttribute, "guideFacesIterationCount", "gfic",
                       MFnNumericData::kInt, 1.0, Keyable, {1.0, 10.0}));
    HV_STEP(AddEnum(
        fn.enumeration, N::GuideAreaAttribute, "guideArea", "at", G::GuideArea_Circle,
        {{"NClosestGuides", G::GuideArea_NClosestGuides,
          "HairFromGuidesGenerator::GuideAreaCalculationMethod::NClosestGuides"},
         {"Barycentric", G::GuideArea_Barycentric, "HairFromGuidesGenerator::GuideAreaCalculationMethod::Barycentric"},
         {"Circle", G::GuideArea_Circle, "HairFromGuidesGenerator::GuideAreaCalculationMethod::Circle"}}));
    HV_STEP(AddEnum(fn.enumeration, N::GuideAreaBarycentricTriangulationTypeAttribute,
                    "guideAreaBarycentricTriangulationType", "atbt", G::Triangulation_DistributionMesh,
                    {{"DistributionMesh", G::Triangulation_DistributionMesh,
                      "HairFromGuidesGenerator::GuideAreaBarycentricTriangulationType::DistributionMesh"},
                     {"NearestNeighbourTriangulation", G::Triangulation_NearestNeighbour,
                      "HairFromGuidesGenerator::GuideAreaBarycentricTriangulationType::NearestNeighbourTriangulation"},
                     {"ManualTriangulation", G::Triangulation_Manual,
                      "HairFromGuidesGenerator::GuideAreaBarycentricTriangulationType::ManualTriangulation"}}));
    HV_STEP(AddNumeric(fn.numeric, N::GuideAreaCircleThroughNearestAttribute, "guideAreaCircleThroughNearest", "atcn",
                       boolean, 1.0, Keyable));
    HV_STEP(AddNumeric(fn.numeric, N::GuideAreaCircleRadiusAttribute, "guideAreaCircleRadius", "atcr",
                       MFnNumericData::kFloat, 5.0, Keyable, {0.0, {}, {}, 10.0}));
    // "Segment" carries the value of the legacy enumerator, 3.
    HV_STEP(AddEnum(fn.enumeration, N::Interpolation2Attribute, "interpolation2", "it2", 1,
                    {{"Polar", 0, "HairFromGuidesGenerator::OldInterpolationMethod::Polar"},
                     {"Affine", 1, "HairFromGuidesGenerator::OldInterpolationMethod::Affine"},
                     {"Segment", 3, "HairFromGuidesGenerator::OldInterpolationMethod::Segment"}}));
    HV_STEP(AddEnum(fn.enumeration, N::InterpolationAttribute, "interpolation", "it", 2,
                    {{"Polar", 0, "HairFromGuidesGenerator::OldInterpolationMethod::Polar"},
                     {"Affine", 1, "HairFromGuidesGenerator::OldInterpolationMethod::Affine"},
                     {"Barycentric", 2, "HairFromGuidesGenerator::OldInterpolationMethod::Barycentric"},
                     {"Segment", 3, "HairFromGuidesGenerator::OldInterpolationMethod::Segment"},
                     {"Unused", 4, "HairFromGuidesGenerator::OldInterpolationMethod::Count"}}));
    return AddNumeric(fn.numeric, N::InterpolationGuideCountAttribute, "interpolationGuideCount", "igc",
                      MFnNumericData::kInt, 3.0, Keyable, {1.0, 3.0});
}

MStatus AddMapAttributes(FunctionSets& fn)
{
    HV_STEP(AddNumeric(fn.numeric, N::DistributionChannelAttribute, "distributionChannel", "dch", MFnNumericData::kInt,
                       0.0, Keyable, {0.0}));
    HV_STEP(AddMapInput(fn.numeric, N::DistributionMultiplierAttribute, "distributionMultiplier", "dmp", true,
                        "DistributionMultiplierAttribute"));
    HV_STEP(AddNumeric(fn.numeric, N::DistributionMultiplierUVSetAttribute, "distributionMultiplierUVSet", "dmpuv",
                       MFnNumericData::kShort, 0.0, Keyable, {0.0}));
    HV_STEP(AddNumeric(fn.numeric, N::DisplacementOffsetAttribute, "displacementOffset", "dsoff",
                       MFnNumericData::kFloat, 0.0, Keyable, {{}, {}, 0.0, 100.0}));
    HV_STEP(
        AddMapInput(fn.numeric, N::DisplacementMultiplierAttribute, "displacementMultiplier", "dsmp", false, nullptr));
    return AddNumeric(fn.numeric, N::DisplacementMapMinimumValueAttribute, "displacementMapMinimumValue", "dmmv",
                      MFnNumericData::kFloat, 0.0, Keyable, {{}, {}, -1.0, 0.0});
}

MStatus AddRootCacheAttributes(FunctionSets& fn)
{
    const auto boolean = MFnNumericData::kBoolean;
    HV_STEP(AddNumeric(fn.numeric, N::RememberRootPositionsAttribute, "rememberRootPositions", "rrp", boolean, 0.0,
                       NotKeyable));
    HV_STEP(AddNumeric(fn.numeric, N::GeneratePerStrandDataAttribute, "generatePerStrandData", "gpsd", boolean, 1.0,
                       NotKeyable));
    HV_STEP(AddNumeric(fn.numeric, N::GeneratePerVertexDataAttribute, "generatePerVertexData", "gpvd", boolean, 0.0,
                       NotKeyable));
    const unsigned cache = Hidden | Storable | NotKeyable;
    HV_STEP(AddTyped(fn.typed, N::CachedRootFacesAttribute, "cachedRootFaces", "crf", MFnData::kIntArray, cache));
    HV_STEP(AddTyped(fn.typed, N::CachedRootCoordinatesAttribute, "cachedRootCoordinates", "crc", MFnData::kVectorArray,
                     cache));
    HV_STEP(AddTyped(fn.typed, N::CachedGuideOffsetsAttribute, "cachedGuideOffsets", "cgo", MFnData::kIntArray, cache));
    HV_STEP(AddTyped(fn.typed, N::CachedGuideIndicesAttribute, "cachedGuideIndices", "cgi", MFnData::kIntArray, cache));
    HV_STEP(AddTyped(fn.typed, N::CachedGuideDistancesAttribute, "cachedGuideDistances", "cgd", MFnData::kFloatArray,
                     cache));
    HV_STEP(AddTyped(fn.typed, N::CachedStrandIdsAttribute, "cachedStrandIds", "csi", MFnData::kIntArray, cache));
    HV_STEP(AddNumeric(fn.numeric, N::CachedGuideCountAttribute, "cachedGuideCount", "cgc", MFnNumericData::kInt, 0.0,
                       cache));
    HV_STEP(AddTyped(fn.typed, N::CacheFilePathAttribute, "cacheFilePath", "cfp", MFnData::kString, Hidden,
                     "CacheFilePathAttribute"));
    return AddEnum(fn.enumeration, N::TextureGenerationMethodAttribute, "textureGenerationMethod", "tgm", 1,
                   {{"None", 0, "HairFromGuidesGenerator::TextureGenerationMethod::None"},
                    {"InheritFromBase", 1, "HairFromGuidesGenerator::TextureGenerationMethod::InheritFromBase"},
                    {"FlatMap", 2, "HairFromGuidesGenerator::TextureGenerationMethod::FlatMap"}});
}

MStatus AddPartingsCompound(FunctionSets& fn)
{
    MStatus status;
    struct Child
    {
        MObject* attribute;
        const char* longName;
        const char* shortName;
        MFnNumericData::Type type;
        double value;
    };
    const Child children[] = {
        {&N::PartingFaceIndexAttribute, "partingFaceIndex", "p_f_i", MFnNumericData::kInt, 0.0},
        {&N::PartingCoordinatesAttribute, "partingCoordinates", "p_c", MFnNumericData::k3Double, 0.0},
        {&N::PartingRotationAttribute, "partingRotation", "p_r", MFnNumericData::k3Double, 0.0},
        {&N::PartingThresholdAttribute, "partingThreshold", "p_th", MFnNumericData::kFloat, 10.0},
    };
    for (const Child& child : children)
    {
        *child.attribute = fn.numeric.create(child.longName, child.shortName, child.type, child.value, &status);
        HV_RETURN_ON_FAILURE(status, "status");
        fn.numeric.setKeyable(true);
        fn.numeric.setReadable(true);
        fn.numeric.setWritable(true);
    }
    N::PartingsAttribute = fn.compound.create("partings", "partings", &status);
    HV_RETURN_ON_FAILURE(status, "status");
    fn.compound.setArray(true);
    fn.compound.setUsesArrayDataBuilder(true);
    fn.compound.setHidden(true);
    for (const Child& child : children)
    {
        fn.compound.addChild(*child.attribute);
    }
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(N::PartingsAttribute), "addAttribute( PartingsAttribute )");
    return MS::kSuccess;
}

MStatus AddPartingAttributes(FunctionSets& fn)
{
    MStatus status;
    HV_STEP(AddNumeric(fn.numeric, N::AutoPartAttribute, "autoPart", "hfg_ap", MFnNumericData::kBoolean, 0.0, Keyable));
    HV_STEP(AddNumeric(fn.numeric, N::AngleThresholdAttribute, "angleThreshold", "hfg_ap_at", MFnNumericData::kFloat,
                       0.0, Keyable, {0.0, 1.0}));
    fn.numeric.setDefault(0.7f);
    HV_STEP(AddNumeric(fn.numeric, N::DistanceThresholdAttribute, "distanceThreshold", "hfg_ap_dt",
                       MFnNumericData::kFloat, 9.99, Keyable));
    HV_STEP(AddMapInput(fn.numeric, N::PartingGroupsMapAttribute, "partingGroupsMap", "hfg_ap_pm", true,
                        "PartingGroupsMapAttribute"));
    HV_STEP(AddPartingsCompound(fn));
    N::DummyManipAttribute = fn.numeric.create("dummyManipAttribute", "dma", MFnNumericData::k3Double, 0.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    SetAttributeFlags(fn.numeric, Hidden | NotStorable);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(N::DummyManipAttribute), "addAttribute( DummyManipAttribute )");
    HV_STEP(AddChannel(fn.numeric, N::PartingsChannelAttribute, "partingsChannel", "pch", true));
    return AddChannel(fn.numeric, N::GuideWeightsChannelAttribute, "guideWeightsChannel", "gwc", true);
}

MStatus AddIsolationAttributes(FunctionSets& fn)
{
    HV_STEP(AddNumeric(fn.numeric, N::EvalRenderGeometryAttribute, "evalRenderGeometry", "re_geo",
                       MFnNumericData::kBoolean, 0.0, Hidden | NotStorable | Internal | NotKeyable, {},
                       "EvalRenderGeometryAttribute"));
    HV_STEP(AddTyped(fn.typed, N::IsolatedStrandIdsAttribute, "isolatedStrandIds", "iso_ids", MFnData::kIntArray,
                     Hidden | Internal | Storable | NotKeyable, "IsolatedStrandIdsAttribute"));
    HV_STEP(AddNumeric(fn.numeric, N::IsolatedVisibilityRateAttribute, "isolatedVisibilityRate", "iso_ivr",
                       MFnNumericData::kFloat, 0.0, Hidden | NotKeyable, {0.0, 1.0},
                       "IsolatedVisibilityRateAttribute"));
    fn.numeric.setDefault(1.0f);
    HV_STEP(AddNumeric(fn.numeric, N::CulledVisibilityRateAttribute, "culledVisibilityRate", "iso_cvr",
                       MFnNumericData::kFloat, 0.0, Hidden | NotKeyable, {0.0, 1.0}, "CulledVisibilityRateAttribute"));
    fn.numeric.setDefault(0.0f);
    MFnTypedAttribute& typedAttribute = fn.typed;
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(N::OutputHairAttribute = CreateOutputHairAttribute(typedAttribute)),
                         "addAttribute( OutputHairAttribute = CreateOutputHairAttribute( typedAttribute ) )");
    return MS::kSuccess;
}

struct Dependency
{
    const MObject* attribute;
    const char* member;
};

MStatus DeclareDependencies()
{
    const Dependency dependencies[] = {
        {&N::UniformDistributionRandomnessAttribute, "UniformDistributionRandomnessAttribute"},
        {&N::RememberRootPositionsAttribute, "RememberRootPositionsAttribute"},
        {&N::TopologyBasedOrientationAttribute, "TopologyBasedOrientationAttribute"},
        {&N::IsUsingRenderCountAttribute, "IsUsingRenderCountAttribute"},
        {&N::DisplacementOffsetAttribute, "DisplacementOffsetAttribute"},
        {&N::DisplacementMapMinimumValueAttribute, "DisplacementMapMinimumValueAttribute"},
        {&N::DistributionChannelAttribute, "DistributionChannelAttribute"},
        {&N::DistributionMultiplierAttribute, "DistributionMultiplierAttribute"},
        {&N::DistributionMultiplierUVSetAttribute, "DistributionMultiplierUVSetAttribute"},
        {&N::DisplacementMultiplierAttribute, "DisplacementMultiplierAttribute"},
        {&N::InputGuidesAttribute, "InputGuidesAttribute"},
        {&N::DistributionMeshAttribute, "DistributionMeshAttribute"},
        {&N::DistributionMeshMatrixAttribute, "DistributionMeshMatrixAttribute"},
        {&N::InputFaceIndicesAttribute, "InputFaceIndicesAttribute"},
        {&N::PartingsAttribute, "PartingsAttribute"},
        {&N::PartingFaceIndexAttribute, "PartingFaceIndexAttribute"},
        {&N::PartingCoordinatesAttribute, "PartingCoordinatesAttribute"},
        {&N::PartingRotationAttribute, "PartingRotationAttribute"},
        {&N::PartingThresholdAttribute, "PartingThresholdAttribute"},
        {&N::PartingsChannelAttribute, "PartingsChannelAttribute"},
        {&N::UseGuideProximityAttribute, "UseGuideProximityAttribute"},
        {&N::GuideProximityDistanceAttribute, "GuideProximityDistanceAttribute"},
        {&N::GuideWeightsChannelAttribute, "GuideWeightsChannelAttribute"},
        {&N::InterpolateStrandLengthAttribute, "InterpolateStrandLengthAttribute"},
        {&N::InterpolateGuidesInUvSpaceAttribute, "InterpolateGuidesInUvSpaceAttribute"},
        {&N::EvalRenderGeometryAttribute, "EvalRenderGeometryAttribute"},
        {&N::IsolatedStrandIdsAttribute, "IsolatedStrandIdsAttribute"},
        {&N::GeneratePerStrandDataAttribute, "GeneratePerStrandDataAttribute"},
        {&N::GeneratePerVertexDataAttribute, "GeneratePerVertexDataAttribute"},
        {&N::CacheFilePathAttribute, "CacheFilePathAttribute"},
        {&N::TextureGenerationMethodAttribute, "TextureGenerationMethodAttribute"},
    };
    for (const Dependency& dependency : dependencies)
    {
        HV_RETURN_ON_FAILURE(MPxNode::attributeAffects(*dependency.attribute, N::OutputHairAttribute),
                             std::string("attributeAffects( ") + dependency.member + ", OutputHairAttribute )");
    }
    return MS::kSuccess;
}

void FillMapAndSets()
{
    using G = HairFromGuidesGenerator;
    std::map<std::int32_t, MObject> parameters = {
        {G::Parameter_Distribution, N::DistributionAttribute},
        {G::Parameter_ViewCount, N::ViewportCountAttribute},
        {G::Parameter_RenderCount, N::RenderCountAttribute},
        {G::Parameter_GuideArea, N::GuideAreaAttribute},
        {G::Parameter_GuideAreaBarycentricTriangulationType, N::GuideAreaBarycentricTriangulationTypeAttribute},
        {G::Parameter_GuideAreaCircleThroughNearest, N::GuideAreaCircleThroughNearestAttribute},
        {G::Parameter_GuideAreaCircleRadius, N::GuideAreaCircleRadiusAttribute},
        {G::Parameter_Interpolation2, N::Interpolation2Attribute},
        {G::Parameter_Interpolation, N::InterpolationAttribute},
        {G::Parameter_InterpolationGuideCount, N::InterpolationGuideCountAttribute},
        {G::Parameter_TopologyBasedOrientation, N::TopologyBasedOrientationAttribute},
        {G::Parameter_UseGuideProximity, N::UseGuideProximityAttribute},
        {G::Parameter_GuideProximityDistance, N::GuideProximityDistanceAttribute},
        {G::Parameter_UseGuideFaces, N::UseGuideFacesAttribute},
        {G::Parameter_GuideFacesIterationCount, N::GuideFacesIterationCountAttribute},
        {G::Parameter_InterpolateGuidesInUvSpace, N::InterpolateGuidesInUvSpaceAttribute},
        {G::Parameter_GeneratePerStrandData, N::GeneratePerStrandDataAttribute},
        {G::Parameter_GeneratePerVertexData, N::GeneratePerVertexDataAttribute},
        {G::Parameter_DisplacementMapMinimumValue, N::DisplacementMapMinimumValueAttribute},
        {G::Parameter_TextureGenerationMethod, N::TextureGenerationMethodAttribute},
    };
    N::ParameterMap.swap(parameters);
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

} // namespace

MStatus HairFromGuidesNode::Initialize()
{
    FunctionSets fn;
    HV_STEP(AddStackAttributes(fn));
    HV_STEP(AddDistributionAttributes(fn));
    HV_STEP(AddInterpolationAttributes(fn));
    HV_STEP(AddMapAttributes(fn));
    HV_STEP(AddRootCacheAttributes(fn));
    HV_STEP(AddPartingAttributes(fn));
    HV_STEP(AddIsolationAttributes(fn));
    HV_STEP(DeclareDependencies());
    FillMapAndSets();
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
