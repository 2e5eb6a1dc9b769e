// The edit-guides shape's static attributes, their dependencies and its parameter-to-attribute map.
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Hirsuvel/Private/PluginHelpers.h"

#include <maya/MFloatArray.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnFloatArrayData.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnStringData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MIntArray.h>
#include <maya/MRampAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

ShapeAttributes EditGuidesShape::GuidesAttributes;
MObject EditGuidesShape::InputStackAttribute;
MObject EditGuidesShape::OutputStackAttribute;
MObject EditGuidesShape::ApplyAmountAttribute;
MObject EditGuidesShape::ApplyRampAttribute;
MObject EditGuidesShape::ApplyMultiplierAttribute;
MObject EditGuidesShape::ApplyChannelAttribute;
MObject EditGuidesShape::EditModeAttribute;
MObject EditGuidesShape::ShowVertexTicksAttribute;
MObject EditGuidesShape::ShowColorGuidesAttribute;
MObject EditGuidesShape::HideGuidesAttribute;
MObject EditGuidesShape::IgnoreBackfacingStrandsAttribute;
MObject EditGuidesShape::GuidesWidthAttribute;
MObject EditGuidesShape::ControlPointPositionAttribute;
MObject EditGuidesShape::ControlPointInfluenceAttribute;
MObject EditGuidesShape::ModifyRootsAttribute;
MObject EditGuidesShape::AutoPushAwayFromSurfaceAttribute;
MObject EditGuidesShape::PushAwayDistanceAttribute;
MObject EditGuidesShape::UseStrandIkAttribute;
MObject EditGuidesShape::PreserveStrandLengthAttribute;
MObject EditGuidesShape::OptimizeStrandGeometryAttribute;
MObject EditGuidesShape::ResampleStrandsAttribute;
MObject EditGuidesShape::IkIterationsAttribute;
MObject EditGuidesShape::SkipHairUpdateWhileDraggingAttribute;
MObject EditGuidesShape::BrushAttribute;
MObject EditGuidesShape::BrushShapeAttribute;
MObject EditGuidesShape::BrushShapeArrayAttribute;
MObject EditGuidesShape::BrushMaxLimiterAttribute;
MObject EditGuidesShape::BrushMinLimiterAttribute;
MObject EditGuidesShape::BrushSizeAttribute;
MObject EditGuidesShape::BrushSizeArrayAttribute;
MObject EditGuidesShape::BrushStrengthAttribute;
MObject EditGuidesShape::UseTabletPressureAttribute;
MObject EditGuidesShape::BrushStrengthArrayAttribute;
MObject EditGuidesShape::AffectSelectedOnlyAttribute;
MObject EditGuidesShape::AffectSelectedOnlyArrayAttribute;
MObject EditGuidesShape::AffectByRootsOnlyAttribute;
MObject EditGuidesShape::AffectByRootsOnlyArrayAttribute;
MObject EditGuidesShape::RespectVertexWeightsAttribute;
MObject EditGuidesShape::RespectVertexWeightsArrayAttribute;
MObject EditGuidesShape::BrushStrengthAttenuationRampAttribute;
MObject EditGuidesShape::StrandStrengthAttenuationRampAttribute;
MObject EditGuidesShape::BrushStrengthAttenuationRampAttributeData;
MObject EditGuidesShape::StrandStrengthAttenuationRampAttributeData;
MObject EditGuidesShape::UseSurfaceBrushAttribute;
MObject EditGuidesShape::UseSurfaceBrushArrayAttribute;
MObject EditGuidesShape::BrushMirrorAxisAttribute;
MObject EditGuidesShape::MirrorBrushInWorldSpaceAttribute;
MObject EditGuidesShape::UserBrushAttribute;
MObject EditGuidesShape::UserBrushListAttribute;
MObject EditGuidesShape::UserBrushRefreshAttribute;
MObject EditGuidesShape::UseElasticBrushAttribute;
MObject EditGuidesShape::ElasticPoissonRatioAttribute;
MObject EditGuidesShape::ElasticUseRK4IntegrationAttribute;
MObject EditGuidesShape::ElasticUseMultiscaleAttribute;
MObject EditGuidesShape::ElasticIsCenterMovingAttribute;
MObject EditGuidesShape::ElasticUse2dFieldAttribute;
MObject EditGuidesShape::ElasticReverseSignAttribute;
MObject EditGuidesShape::ElasticPinchAttribute;
MObject EditGuidesShape::ElasticDepth3dAttribute;
MObject EditGuidesShape::ElasticUseAffineAttribute;
MObject EditGuidesShape::InputGuidesDeltaAttribute;
MObject EditGuidesShape::OutputGuidesDeltaAttribute;
MObject EditGuidesShape::CurrentChannelIdAttribute;
MObject EditGuidesShape::CurrentChannelValueAttribute;
MObject EditGuidesShape::RootPanelDummyAttribute;
MObject EditGuidesShape::UseStrandGroupsAttribute;
MObject EditGuidesShape::CurrentStrandGroupIndexAttribute;
MObject EditGuidesShape::SelectByGroupAttribute;
MObject EditGuidesShape::UseSoftSelectionAttribute;
MObject EditGuidesShape::SoftSelectionNeighborCountAttribute;
MObject EditGuidesShape::SoftSelectionDistanceAttribute;
std::map<std::int32_t, MObject> EditGuidesShape::ParameterMap;

// Each tested call reports its own text and leaves Initialize with its status.
#define HV_CREATED(status) HV_RETURN_ON_FAILURE(status, "status")
#define HV_ADD_SHAPE_ATTRIBUTE(member) HV_RETURN_ON_FAILURE(addAttribute(member), "addAttribute( " #member " )")
#define HV_FIELD(text, value) HV_RETURN_ON_FAILURE(enumAttribute.addField(text, value), #text ", " #value)
#define HV_AFFECTS(source, target)                                                                                     \
    HV_RETURN_ON_FAILURE(attributeAffects(source, target), "attributeAffects( " #source ", " #target " )")

namespace
{

/// The flags of an attribute stored with the scene but never shown.
void SetHiddenStored(MFnAttribute& fn)
{
    fn.setHidden(true);
    fn.setReadable(true);
    fn.setWritable(true);
    fn.setStorable(true);
}

/// Index-mattering array flags of the stored per-brush settings.
void SetStoredArray(MFnAttribute& fn, bool keyable)
{
    fn.setArray(true);
    fn.setIndexMatters(true);
    if (keyable)
    {
        fn.setKeyable(true);
    }
}

MObject CreateFloatArrayDefault(std::initializer_list<float> values)
{
    MFloatArray array;
    for (float value : values)
    {
        array.append(value);
    }
    return MFnFloatArrayData().create(array);
}

} // namespace

void* EditGuidesShape::Create()
{
    return new EditGuidesShape();
}

MStatus EditGuidesShape::Initialize()
{
    MFnMessageAttribute messageAttribute;
    MFnTypedAttribute typedAttribute;
    MFnGenericAttribute genericAttribute;
    MFnNumericAttribute numericAttribute;
    MFnEnumAttribute enumAttribute;
    MFnCompoundAttribute compoundAttribute;
    MStatus status;

    HV_ADD_SHAPE_ATTRIBUTE(InputStackAttribute = CreateInputStackAttribute(messageAttribute));
    HV_ADD_SHAPE_ATTRIBUTE(OutputStackAttribute = CreateOutputStackAttribute(messageAttribute));
    HV_ADD_SHAPE_ATTRIBUTE(GuidesAttributes.DistributionMeshAttribute =
                               CreateDistributionMeshAttribute(typedAttribute));

    // Application of the recorded delta.
    ApplyAmountAttribute = numericAttribute.create("applyAmount", "aa", MFnNumericData::kFloat, 1.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(true);
    numericAttribute.setMin(0.0);
    numericAttribute.setMax(1.0);
    HV_ADD_SHAPE_ATTRIBUTE(ApplyAmountAttribute);
    ApplyRampAttribute = MRampAttribute::createCurveRamp("applyRamp", "armp", &status);
    HV_CREATED(status);
    HV_ADD_SHAPE_ATTRIBUTE(ApplyRampAttribute);
    status = InitializeMapAttribute(numericAttribute, ApplyMultiplierAttribute, "applyMultiplier", "am", 1.0f);
    if (!status)
    {
        return status;
    }
    ApplyChannelAttribute = numericAttribute.create("applyChannel", "ac", MFnNumericData::kInt, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setStorable(true);
    numericAttribute.setKeyable(true);
    HV_ADD_SHAPE_ATTRIBUTE(ApplyChannelAttribute);

    // Edit mode and display.
    EditModeAttribute = enumAttribute.create("editMode", "em", 0, &status);
    HV_CREATED(status);
    HV_FIELD("None", 0);
    HV_FIELD("Root", 1);
    HV_FIELD("Strand", 2);
    HV_FIELD("Brush", 3);
    enumAttribute.setStorable(false);
    HV_ADD_SHAPE_ATTRIBUTE(EditModeAttribute);
    const struct
    {
        MObject* attribute;
        const char* longName;
        const char* shortName;
        bool value;
    } displayFlags[] = {
        {&ShowVertexTicksAttribute, "showVertexTicks", "svt", false},
        {&ShowColorGuidesAttribute, "showColorGuides", "scg", true},
        {&HideGuidesAttribute, "hideGuides", "hg", false},
        {&IgnoreBackfacingStrandsAttribute, "ignoreBackfacingStrands", "ibfs", false},
    };
    const char* displayFlagTexts[] = {"addAttribute( ShowVertexTicksAttribute )",
                                      "addAttribute( ShowColorGuidesAttribute )", "addAttribute( HideGuidesAttribute )",
                                      "addAttribute( IgnoreBackfacingStrandsAttribute )"};
    for (std::size_t i = 0; i < std::size(displayFlags); ++i)
    {
        *displayFlags[i].attribute = numericAttribute.create(displayFlags[i].longName, displayFlags[i].shortName,
                                                             MFnNumericData::kBoolean, displayFlags[i].value, &status);
        HV_CREATED(status);
        HV_RETURN_ON_FAILURE(addAttribute(*displayFlags[i].attribute), displayFlagTexts[i]);
    }
    GuidesWidthAttribute = numericAttribute.create("guidesWidth", "gw", MFnNumericData::kFloat, 1.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    numericAttribute.setMin(0.0);
    numericAttribute.setSoftMax(10.0);
    numericAttribute.setAffectsAppearance(true);
    HV_ADD_SHAPE_ATTRIBUTE(GuidesWidthAttribute);

    // Control points and strand shaping.
    ControlPointPositionAttribute =
        numericAttribute.create("controlPointPosition", "cpp", MFnNumericData::kFloat, 1.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    numericAttribute.setMin(0.0);
    numericAttribute.setMax(1.0);
    numericAttribute.setAffectsAppearance(true);
    HV_ADD_SHAPE_ATTRIBUTE(ControlPointPositionAttribute);
    ControlPointInfluenceAttribute =
        numericAttribute.create("controlPointInfluence", "cpi", MFnNumericData::kFloat, 1.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    numericAttribute.setMin(0.0);
    numericAttribute.setMax(1.0);
    numericAttribute.setAffectsAppearance(true);
    HV_ADD_SHAPE_ATTRIBUTE(ControlPointInfluenceAttribute);
    ModifyRootsAttribute = numericAttribute.create("modifyRoots", "mr", MFnNumericData::kBoolean, 1.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    HV_ADD_SHAPE_ATTRIBUTE(ModifyRootsAttribute);
    AutoPushAwayFromSurfaceAttribute =
        numericAttribute.create("autoPushAwayFromSurface", "apafs", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    HV_ADD_SHAPE_ATTRIBUTE(AutoPushAwayFromSurfaceAttribute);
    PushAwayDistanceAttribute =
        numericAttribute.create("pushAwayDistance", "pad", MFnNumericData::kFloat, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    numericAttribute.setMin(0.0);
    numericAttribute.setSoftMax(100.0);
    numericAttribute.setAffectsAppearance(true);
    HV_ADD_SHAPE_ATTRIBUTE(PushAwayDistanceAttribute);
    UseStrandIkAttribute = numericAttribute.create("useStrandIk", "uik", MFnNumericData::kBoolean, 1.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(true);
    HV_ADD_SHAPE_ATTRIBUTE(UseStrandIkAttribute);
    PreserveStrandLengthAttribute =
        numericAttribute.create("preserveStrandLength", "psl", MFnNumericData::kBoolean, 1.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    HV_ADD_SHAPE_ATTRIBUTE(PreserveStrandLengthAttribute);
    OptimizeStrandGeometryAttribute =
        numericAttribute.create("optimizeStrandGeometry", "osg", MFnNumericData::kBoolean, 1.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    HV_ADD_SHAPE_ATTRIBUTE(OptimizeStrandGeometryAttribute);
    ResampleStrandsAttribute =
        numericAttribute.create("resampleStrands", "rss", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    HV_ADD_SHAPE_ATTRIBUTE(ResampleStrandsAttribute);
    IkIterationsAttribute = numericAttribute.create("ikIterations", "iki", MFnNumericData::kInt, 2.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(true);
    numericAttribute.setMin(1);
    HV_ADD_SHAPE_ATTRIBUTE(IkIterationsAttribute);
    SkipHairUpdateWhileDraggingAttribute =
        numericAttribute.create("skipHairUpdateWhileDragging", "shwb", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    HV_ADD_SHAPE_ATTRIBUTE(SkipHairUpdateWhileDraggingAttribute);

    // Brush settings.
    BrushAttribute = enumAttribute.create("brush", "b", 1, &status);
    HV_CREATED(status);
    HV_FIELD("Select", 0);
    HV_FIELD("Move", 1);
    HV_FIELD("Rotate", 2);
    HV_FIELD("Scale", 3);
    HV_FIELD("Cut", 4);
    HV_FIELD("Grow/Shrink", 5);
    HV_FIELD("Paint", 6);
    HV_FIELD("Grab", 7);
    HV_FIELD("Smooth", 8);
    HV_FIELD("Revert", 9);
    HV_FIELD("Pull", 10);
    HV_FIELD("User", 11);
    enumAttribute.setStorable(false);
    HV_ADD_SHAPE_ATTRIBUTE(BrushAttribute);
    BrushShapeAttribute = enumAttribute.create("brushShape", "bs", 0, &status);
    HV_CREATED(status);
    HV_FIELD("Round", 0);
    HV_FIELD("Rectangular", 1);
    HV_FIELD("Line", 2);
    enumAttribute.setStorable(false);
    HV_ADD_SHAPE_ATTRIBUTE(BrushShapeAttribute);
    BrushShapeArrayAttribute = numericAttribute.create("brushShapeArray", "bspa", MFnNumericData::kInt, 0.0, &status);
    HV_CREATED(status);
    SetStoredArray(numericAttribute, false);
    numericAttribute.setMin(0);
    numericAttribute.setMax(2);
    HV_ADD_SHAPE_ATTRIBUTE(BrushShapeArrayAttribute);
    BrushMaxLimiterAttribute =
        numericAttribute.create("brushMaxLimiter", "bmxl", MFnNumericData::kFloat, 999.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(true);
    numericAttribute.setMin(0.0);
    numericAttribute.setSoftMax(100.0);
    HV_ADD_SHAPE_ATTRIBUTE(BrushMaxLimiterAttribute);
    BrushMinLimiterAttribute = numericAttribute.create("brushMinLimiter", "bmnl", MFnNumericData::kFloat, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(true);
    numericAttribute.setMin(0.0);
    numericAttribute.setSoftMax(100.0);
    HV_ADD_SHAPE_ATTRIBUTE(BrushMinLimiterAttribute);
    // Sizes are screen pixels: scaled once by the display's scale.
    const float scale = Zantiv::Plugins::GetDpiScalingFactor(nullptr);
    const float defaultSize = 100.0f * scale;
    const float maximumSize = 500.0f * scale;
    BrushSizeAttribute = numericAttribute.create("brushSize", "bsz", MFnNumericData::kInt, defaultSize, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(true);
    numericAttribute.setMin(1);
    numericAttribute.setMax(maximumSize);
    HV_ADD_SHAPE_ATTRIBUTE(BrushSizeAttribute);
    BrushSizeArrayAttribute =
        numericAttribute.create("brushSizeArray", "bsza", MFnNumericData::kInt, defaultSize, &status);
    HV_CREATED(status);
    SetStoredArray(numericAttribute, true);
    numericAttribute.setMin(1);
    numericAttribute.setMax(maximumSize);
    HV_ADD_SHAPE_ATTRIBUTE(BrushSizeArrayAttribute);
    BrushStrengthAttribute = numericAttribute.create("brushStrength", "bst", MFnNumericData::kFloat, 1.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(true);
    numericAttribute.setMin(0.01);
    numericAttribute.setMax(10.0);
    HV_ADD_SHAPE_ATTRIBUTE(BrushStrengthAttribute);
    UseTabletPressureAttribute =
        numericAttribute.create("useTabletPressure", "utp", MFnNumericData::kBoolean, 1.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    HV_ADD_SHAPE_ATTRIBUTE(UseTabletPressureAttribute);
    BrushStrengthArrayAttribute =
        numericAttribute.create("brushStrengthArray", "bsta", MFnNumericData::kFloat, 1.0, &status);
    HV_CREATED(status);
    SetStoredArray(numericAttribute, true);
    numericAttribute.setMin(0.01);
    numericAttribute.setMax(10.0);
    HV_ADD_SHAPE_ATTRIBUTE(BrushStrengthArrayAttribute);
    AffectSelectedOnlyAttribute =
        numericAttribute.create("affectSelectedOnly", "aso", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(true);
    HV_ADD_SHAPE_ATTRIBUTE(AffectSelectedOnlyAttribute);
    AffectSelectedOnlyArrayAttribute =
        numericAttribute.create("affectSelectedOnlyArray", "asoa", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    SetStoredArray(numericAttribute, true);
    HV_ADD_SHAPE_ATTRIBUTE(AffectSelectedOnlyArrayAttribute);
    AffectByRootsOnlyAttribute =
        numericAttribute.create("affectByRootsOnly", "abro", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(true);
    HV_ADD_SHAPE_ATTRIBUTE(AffectByRootsOnlyAttribute);
    AffectByRootsOnlyArrayAttribute =
        numericAttribute.create("affectByRootsOnlyArray", "abroa", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    SetStoredArray(numericAttribute, true);
    HV_ADD_SHAPE_ATTRIBUTE(AffectByRootsOnlyArrayAttribute);
    RespectVertexWeightsAttribute =
        numericAttribute.create("respectVertexWeights", "rvw", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(true);
    HV_ADD_SHAPE_ATTRIBUTE(RespectVertexWeightsAttribute);
    RespectVertexWeightsArrayAttribute =
        numericAttribute.create("respectVertexWeightsArray", "rvwa", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    SetStoredArray(numericAttribute, true);
    HV_ADD_SHAPE_ATTRIBUTE(RespectVertexWeightsArrayAttribute);
    BrushStrengthAttenuationRampAttribute = MRampAttribute::createCurveRamp("brushStrengthAttenuation", "bsa", &status);
    HV_CREATED(status);
    HV_ADD_SHAPE_ATTRIBUTE(BrushStrengthAttenuationRampAttribute);
    StrandStrengthAttenuationRampAttribute =
        MRampAttribute::createCurveRamp("strandStrengthAttenuation", "strsa", &status);
    HV_CREATED(status);
    HV_ADD_SHAPE_ATTRIBUTE(StrandStrengthAttenuationRampAttribute);

    // The stored ramps of the per-brush settings, three parallel arrays each.
    const MObject positions = CreateFloatArrayDefault({0.0f, 0.5f, 1.0f});
    const MObject brushValues = CreateFloatArrayDefault({1.0f, 0.45f, 0.0f});
    const MObject strandValues = CreateFloatArrayDefault({0.0f, 0.45f, 1.0f});
    MIntArray splines;
    splines.append(3);
    splines.append(3);
    splines.append(3);
    const MObject interpolations = MFnIntArrayData().create(splines);
    const struct
    {
        MObject* compound;
        const char* names[8];
        const MObject* values;
        const char* addText;
    } rampData[] = {
        {&BrushStrengthAttenuationRampAttributeData,
         {"brushStrengthAttenuationData", "bsadat", "brushStrengthAttenuationPositions", "bsapos",
          "brushStrengthAttenuationValues", "bsaval", "brushStrengthAttenuationInterpolations", "bsainterp"},
         &brushValues,
         "addAttribute( BrushStrengthAttenuationRampAttributeData )"},
        {&StrandStrengthAttenuationRampAttributeData,
         {"strandStrengthAttenuationData", "strsadata", "strandStrengthAttenuationPositions", "strsapos",
          "strandStrengthAttenuationValues", "strsaval", "strandStrengthAttenuationInterpolations", "strsainterp"},
         &strandValues,
         "addAttribute( StrandStrengthAttenuationRampAttributeData )"},
    };
    for (const auto& ramp : rampData)
    {
        MObject positionsChild =
            typedAttribute.create(ramp.names[2], ramp.names[3], MFnData::kFloatArray, positions, &status);
        HV_CREATED(status);
        MObject valuesChild =
            typedAttribute.create(ramp.names[4], ramp.names[5], MFnData::kFloatArray, *ramp.values, &status);
        HV_CREATED(status);
        MObject interpolationsChild =
            typedAttribute.create(ramp.names[6], ramp.names[7], MFnData::kIntArray, interpolations, &status);
        HV_CREATED(status);
        *ramp.compound = compoundAttribute.create(ramp.names[0], ramp.names[1], &status);
        HV_CREATED(status);
        SetStoredArray(compoundAttribute, true);
        compoundAttribute.addChild(positionsChild);
        compoundAttribute.addChild(valuesChild);
        compoundAttribute.addChild(interpolationsChild);
        HV_RETURN_ON_FAILURE(addAttribute(*ramp.compound), ramp.addText);
    }

    UseSurfaceBrushAttribute =
        numericAttribute.create("useSurfaceBrush", "usb", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(true);
    HV_ADD_SHAPE_ATTRIBUTE(UseSurfaceBrushAttribute);
    UseSurfaceBrushArrayAttribute =
        numericAttribute.create("useSurfaceBrushArray", "usba", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    SetStoredArray(numericAttribute, true);
    HV_ADD_SHAPE_ATTRIBUTE(UseSurfaceBrushArrayAttribute);
    BrushMirrorAxisAttribute = enumAttribute.create("brushMirrorAxis", "bma", 3, &status);
    HV_CREATED(status);
    HV_FIELD("None", 3);
    HV_FIELD("X", 0);
    HV_FIELD("Y", 1);
    HV_FIELD("Z", 2);
    HV_ADD_SHAPE_ATTRIBUTE(BrushMirrorAxisAttribute);
    MirrorBrushInWorldSpaceAttribute =
        numericAttribute.create("mirrorBrushInWorldSpace", "mbws", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    HV_ADD_SHAPE_ATTRIBUTE(MirrorBrushInWorldSpaceAttribute);

    // User brushes.
    UserBrushAttribute = numericAttribute.create("userBrush", "ub", MFnNumericData::kInt, -1.0, &status);
    HV_CREATED(status);
    numericAttribute.setStorable(false);
    HV_ADD_SHAPE_ATTRIBUTE(UserBrushAttribute);
    UserBrushListAttribute =
        typedAttribute.create("userBrushList", "ubl", MFnData::kString, MFnStringData().create(""), &status);
    HV_CREATED(status);
    typedAttribute.setHidden(true);
    typedAttribute.setStorable(false);
    HV_ADD_SHAPE_ATTRIBUTE(UserBrushListAttribute);
    UserBrushRefreshAttribute = numericAttribute.create("userBrushRefresh", "ubr", MFnNumericData::kInt, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setStorable(false);
    numericAttribute.setKeyable(false);
    HV_ADD_SHAPE_ATTRIBUTE(UserBrushRefreshAttribute);

    // Elastic brushes.
    const struct
    {
        MObject* attribute;
        const char* longName;
        const char* shortName;
        const char* addText;
    } elasticFlags[] = {
        {&UseElasticBrushAttribute, "useElasticBrush", "ueb", "addAttribute( UseElasticBrushAttribute )"},
        {&ElasticPoissonRatioAttribute, "poissonRatio", "por", "addAttribute( ElasticPoissonRatioAttribute )"},
        {&ElasticUseRK4IntegrationAttribute, "useRK4Integration", "rk4",
         "addAttribute( ElasticUseRK4IntegrationAttribute )"},
        {&ElasticUseMultiscaleAttribute, "useMultiscale", "ums", "addAttribute( ElasticUseMultiscaleAttribute )"},
        {&ElasticIsCenterMovingAttribute, "isCenterMoving", "icm", "addAttribute( ElasticIsCenterMovingAttribute )"},
        {&ElasticUse2dFieldAttribute, "use2dBrush", "u2d", "addAttribute( ElasticUse2dFieldAttribute )"},
        {&ElasticReverseSignAttribute, "reverseSign", "rs", "addAttribute( ElasticReverseSignAttribute )"},
        {&ElasticPinchAttribute, "pinch", "pin", "addAttribute( ElasticPinchAttribute )"},
        {&ElasticDepth3dAttribute, "depth3d", "d3d", "addAttribute( ElasticDepth3dAttribute )"},
        {&ElasticUseAffineAttribute, "useAffine", "uaf", "addAttribute( ElasticUseAffineAttribute )"},
    };
    for (const auto& flag : elasticFlags)
    {
        if (flag.attribute == &ElasticPoissonRatioAttribute)
        {
            *flag.attribute =
                numericAttribute.create(flag.longName, flag.shortName, MFnNumericData::kFloat, 0.2, &status);
            HV_CREATED(status);
            numericAttribute.setMin(-1.0);
            numericAttribute.setMax(0.5);
        }
        else if (flag.attribute == &ElasticDepth3dAttribute)
        {
            *flag.attribute =
                numericAttribute.create(flag.longName, flag.shortName, MFnNumericData::kFloat, 0.0, &status);
            HV_CREATED(status);
            numericAttribute.setMin(-1.0);
            numericAttribute.setMax(1.0);
        }
        else
        {
            *flag.attribute =
                numericAttribute.create(flag.longName, flag.shortName, MFnNumericData::kBoolean, 0.0, &status);
            HV_CREATED(status);
        }
        HV_RETURN_ON_FAILURE(addAttribute(*flag.attribute), flag.addText);
    }

    // Guide ports and deltas.
    HV_ADD_SHAPE_ATTRIBUTE(GuidesAttributes.InputHairAttribute =
                               CreateInputStrandsAttribute(genericAttribute, InputGuidesAttributeShortName));
    InputGuidesDeltaAttribute =
        typedAttribute.create("inputGuidesDelta", "igd", GetMTypeId<GuidesDeltaData>(), MObject(), &status);
    HV_CREATED(status);
    typedAttribute.setHidden(true);
    typedAttribute.setStorable(false);
    HV_ADD_SHAPE_ATTRIBUTE(InputGuidesDeltaAttribute);
    HV_ADD_SHAPE_ATTRIBUTE(GuidesAttributes.OutputHairAttribute =
                               CreateOutputStrandsAttribute(genericAttribute, OutputGuidesAttributeShortName));
    GuidesAttributes.WorldHairAttribute =
        typedAttribute.create("worldGuides", "wg", GuidesDataTypeId(), MObject(), &status);
    HV_CREATED(status);
    typedAttribute.setArray(true);
    typedAttribute.setWorldSpace(true);
    typedAttribute.setUsesArrayDataBuilder(true);
    typedAttribute.setCached(false);
    typedAttribute.setWritable(false);
    typedAttribute.setStorable(false);
    typedAttribute.setDisconnectBehavior(MFnAttribute::kDelete);
    HV_ADD_SHAPE_ATTRIBUTE(GuidesAttributes.WorldHairAttribute);
    GuidesAttributes.CachedHairAttribute =
        typedAttribute.create("cachedGuides", "cg", GuidesDataTypeId(), MObject(), &status);
    HV_CREATED(status);
    SetHiddenStored(typedAttribute);
    HV_ADD_SHAPE_ATTRIBUTE(GuidesAttributes.CachedHairAttribute);
    OutputGuidesDeltaAttribute =
        typedAttribute.create("outputGuidesDelta", "ogd", GetMTypeId<GuidesDeltaData>(), MObject(), &status);
    HV_CREATED(status);
    SetHiddenStored(typedAttribute);
    HV_ADD_SHAPE_ATTRIBUTE(OutputGuidesDeltaAttribute);

    // Channels, strand groups and selection.
    CurrentChannelIdAttribute =
        numericAttribute.create("currentChannelID", "ccid", MFnNumericData::kShort, 0.0, &status);
    HV_CREATED(status);
    SetHiddenStored(numericAttribute);
    HV_ADD_SHAPE_ATTRIBUTE(CurrentChannelIdAttribute);
    CurrentChannelValueAttribute =
        numericAttribute.create("currentChannelValue", "ccv", MFnNumericData::kFloat, 1.0, &status);
    HV_CREATED(status);
    numericAttribute.setSoftMin(0.0);
    numericAttribute.setSoftMax(1.0);
    numericAttribute.setReadable(true);
    numericAttribute.setWritable(true);
    numericAttribute.setStorable(true);
    HV_ADD_SHAPE_ATTRIBUTE(CurrentChannelValueAttribute);
    RootPanelDummyAttribute = numericAttribute.create("rootPanelDummy", "rpd", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setHidden(true);
    numericAttribute.setReadable(false);
    numericAttribute.setWritable(false);
    numericAttribute.setStorable(false);
    HV_ADD_SHAPE_ATTRIBUTE(RootPanelDummyAttribute);
    UseStrandGroupsAttribute =
        numericAttribute.create("useStrandGroups", "usg", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    HV_ADD_SHAPE_ATTRIBUTE(UseStrandGroupsAttribute);
    CurrentStrandGroupIndexAttribute =
        numericAttribute.create("strandGroupIndex", "sgi", MFnNumericData::kInt, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    numericAttribute.setStorable(false);
    numericAttribute.setMin(0);
    numericAttribute.setMax(999);
    numericAttribute.setSoftMax(10);
    HV_ADD_SHAPE_ATTRIBUTE(CurrentStrandGroupIndexAttribute);
    SelectByGroupAttribute = numericAttribute.create("selectByGroup", "sbg", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    HV_ADD_SHAPE_ATTRIBUTE(SelectByGroupAttribute);
    UseSoftSelectionAttribute =
        numericAttribute.create("useSoftSelection", "uss", MFnNumericData::kBoolean, 0.0, &status);
    HV_CREATED(status);
    HV_ADD_SHAPE_ATTRIBUTE(UseSoftSelectionAttribute);
    SoftSelectionNeighborCountAttribute =
        numericAttribute.create("softSelectionNeighborCount", "ssnc", MFnNumericData::kInt, 5.0, &status);
    HV_CREATED(status);
    numericAttribute.setKeyable(false);
    numericAttribute.setMin(1);
    numericAttribute.setSoftMax(10);
    HV_ADD_SHAPE_ATTRIBUTE(SoftSelectionNeighborCountAttribute);
    SoftSelectionDistanceAttribute =
        numericAttribute.create("softSelectionDistance", "ssd", MFnNumericData::kFloat, 99.0, &status);
    HV_CREATED(status);
    numericAttribute.setSoftMin(0.0);
    numericAttribute.setSoftMax(9999.0);
    numericAttribute.setReadable(true);
    numericAttribute.setWritable(true);
    numericAttribute.setStorable(true);
    HV_ADD_SHAPE_ATTRIBUTE(SoftSelectionDistanceAttribute);

    HV_AFFECTS(GuidesAttributes.InputHairAttribute, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(GuidesAttributes.InputHairAttribute, GuidesAttributes.WorldHairAttribute);
    HV_AFFECTS(OutputGuidesDeltaAttribute, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(OutputGuidesDeltaAttribute, GuidesAttributes.WorldHairAttribute);
    HV_AFFECTS(GuidesAttributes.OutputHairAttribute, GuidesAttributes.WorldHairAttribute);
    HV_AFFECTS(GuidesAttributes.CachedHairAttribute, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(GuidesAttributes.CachedHairAttribute, GuidesAttributes.WorldHairAttribute);
    HV_AFFECTS(InputGuidesDeltaAttribute, OutputGuidesDeltaAttribute);
    HV_AFFECTS(InputGuidesDeltaAttribute, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(ApplyAmountAttribute, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(ApplyRampAttribute, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(ApplyMultiplierAttribute, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(ApplyChannelAttribute, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(UseStrandGroupsAttribute, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(MPxNode::state, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(ShowColorGuidesAttribute, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(GuidesWidthAttribute, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(UseSoftSelectionAttribute, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(SoftSelectionDistanceAttribute, GuidesAttributes.OutputHairAttribute);
    HV_AFFECTS(SoftSelectionNeighborCountAttribute, GuidesAttributes.OutputHairAttribute);

    std::map<std::int32_t, MObject> parameters = {
        {0, InputGuidesDeltaAttribute}, {1, ApplyAmountAttribute}, {2, ApplyRampAttribute},
        {3, ShowColorGuidesAttribute},  {4, GuidesWidthAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
