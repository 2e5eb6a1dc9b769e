// The edit-guides shape's static attributes, their dependencies and its parameter-to-attribute map.
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Hirsuvel/Private/PluginHelpers.h"

#include <maya/MFloatArray.h>
#include <maya/MFnFloatArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MPxNode.h>

#include <string>
#include <vector>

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

// The rows, by part of the shape (a named namespace: the library is built in batches of files).
namespace EditGuidesShapeRows
{

/// The children of the stored per-brush ramps (positions, values, interpolations of each).
MObject BrushRampChildren[3];
MObject StrandRampChildren[3];

MObject CreateFloatArrayDefault(std::initializer_list<float> values)
{
    MFloatArray array;
    for (float value : values)
    {
        array.append(value);
    }
    return MFnFloatArrayData().create(array);
}

/// Index-mattering array of the stored per-brush settings, keyable unless said.
AttributeRow StoredArray(AttributeRow row, bool keyable = true)
{
    row = row.Array().On(AttributeFlag::IndexMatters);
    return keyable ? row.Keyable() : row;
}

/// A per-brush ramp stored as three parallel arrays "<name>Positions", "<name>Values" and "<name>Interpolations"
/// (short names "<shortName>pos", "<shortName>val", "<shortName>interp") under the compound "<name>Data": three
/// spline keys at 0, 0.5 and 1 with the values given.
AttributeRow StoredRampRow(MObject& handle, const char* handleText, const std::string& name,
                           const std::string& shortName, const char* dataShortName, MObject (&children)[3],
                           std::initializer_list<float> values)
{
    const std::vector<float> keys(values);
    const AttributeRow positions =
        TypedRow(children[0], "positions", name + "Positions", shortName + "pos", MFnData::kFloatArray)
            .DefaultData(
                [] {
                    return CreateFloatArrayDefault({0.0f, 0.5f, 1.0f});
                });
    const AttributeRow keyValues =
        TypedRow(children[1], "values", name + "Values", shortName + "val", MFnData::kFloatArray)
            .DefaultData(
                [keys] {
                    return CreateFloatArrayDefault({keys[0], keys[1], keys[2]});
                });
    const AttributeRow interpolations =
        TypedRow(children[2], "interpolations", name + "Interpolations", shortName + "interp", MFnData::kIntArray)
            .DefaultData(
                []
                {
                    MIntArray splines;
                    for (int i = 0; i < 3; ++i)
                    {
                        splines.append(3);
                    }
                    return MFnIntArrayData().create(splines);
                });
    return StoredArray(
        CompoundRow(handle, handleText, name + "Data", dataShortName, {positions, keyValues, interpolations}));
}

using C = EditGuidesShape;

std::vector<AttributeRow> ApplyAndDisplayRows()
{
    const std::vector<const MObject*> output = {&C::GuidesAttributes.OutputHairAttribute};
    return {
        InputStackRow(HV_HANDLE(C::InputStackAttribute)),
        OutputStackRow(HV_HANDLE(C::OutputStackAttribute)),
        DistributionMeshRow(HV_HANDLE(C::GuidesAttributes.DistributionMeshAttribute)),
        NumericRow(HV_HANDLE(C::ApplyAmountAttribute), "applyAmount", "aa", MFnNumericData::kFloat, 1.0)
            .Keyable()
            .Range(0.0, 1.0)
            .Parameter(1)
            .Affects(output),
        CurveRampRow(HV_HANDLE(C::ApplyRampAttribute), "applyRamp", "armp").Parameter(2).Affects(output),
        MapRow(HV_HANDLE(C::ApplyMultiplierAttribute), "applyMultiplier", "am").Affects(output),
        ChannelRow(HV_HANDLE(C::ApplyChannelAttribute), "applyChannel", "ac").Affects(output),
        EnumRow(HV_HANDLE(C::EditModeAttribute), "editMode", "em", 0,
                NumberedFields({"None", "Root", "Strand", "Brush"}))
            .NotStorable(),
        SwitchRow(HV_HANDLE(C::ShowVertexTicksAttribute), "showVertexTicks", "svt", false),
        SwitchRow(HV_HANDLE(C::ShowColorGuidesAttribute), "showColorGuides", "scg", true).Parameter(3).Affects(output),
        SwitchRow(HV_HANDLE(C::HideGuidesAttribute), "hideGuides", "hg", false),
        SwitchRow(HV_HANDLE(C::IgnoreBackfacingStrandsAttribute), "ignoreBackfacingStrands", "ibfs", false),
        NumericRow(HV_HANDLE(C::GuidesWidthAttribute), "guidesWidth", "gw", MFnNumericData::kFloat, 1.0)
            .Min(0.0)
            .SoftMax(10.0)
            .AffectsAppearance()
            .Parameter(4)
            .Affects(output),
    };
}

std::vector<AttributeRow> StrandShapingRows()
{
    return {
        NumericRow(HV_HANDLE(C::ControlPointPositionAttribute), "controlPointPosition", "cpp", MFnNumericData::kFloat,
                   1.0)
            .Range(0.0, 1.0)
            .AffectsAppearance(),
        NumericRow(HV_HANDLE(C::ControlPointInfluenceAttribute), "controlPointInfluence", "cpi", MFnNumericData::kFloat,
                   1.0)
            .Range(0.0, 1.0)
            .AffectsAppearance(),
        SwitchRow(HV_HANDLE(C::ModifyRootsAttribute), "modifyRoots", "mr", true),
        SwitchRow(HV_HANDLE(C::AutoPushAwayFromSurfaceAttribute), "autoPushAwayFromSurface", "apafs", false),
        NumericRow(HV_HANDLE(C::PushAwayDistanceAttribute), "pushAwayDistance", "pad", MFnNumericData::kFloat, 0.0)
            .Min(0.0)
            .SoftMax(100.0)
            .AffectsAppearance(),
        SwitchRow(HV_HANDLE(C::UseStrandIkAttribute), "useStrandIk", "uik", true).Keyable(),
        SwitchRow(HV_HANDLE(C::PreserveStrandLengthAttribute), "preserveStrandLength", "psl", true),
        SwitchRow(HV_HANDLE(C::OptimizeStrandGeometryAttribute), "optimizeStrandGeometry", "osg", true),
        SwitchRow(HV_HANDLE(C::ResampleStrandsAttribute), "resampleStrands", "rss", false),
        NumericRow(HV_HANDLE(C::IkIterationsAttribute), "ikIterations", "iki", MFnNumericData::kInt, 2.0)
            .Keyable()
            .Min(1.0),
        SwitchRow(HV_HANDLE(C::SkipHairUpdateWhileDraggingAttribute), "skipHairUpdateWhileDragging", "shwb", false),
    };
}

std::vector<AttributeRow> BrushRows()
{
    // Sizes are screen pixels: scaled once by the display's scale.
    const float scale = Zantiv::Plugins::GetDpiScalingFactor(nullptr);
    const float defaultSize = 100.0f * scale;
    const float maximumSize = 500.0f * scale;
    return {
        EnumRow(HV_HANDLE(C::BrushAttribute), "brush", "b", 1,
                NumberedFields({"Select", "Move", "Rotate", "Scale", "Cut", "Grow/Shrink", "Paint", "Grab", "Smooth",
                                "Revert", "Pull", "User"}))
            .NotStorable(),
        EnumRow(HV_HANDLE(C::BrushShapeAttribute), "brushShape", "bs", 0,
                NumberedFields({"Round", "Rectangular", "Line"}))
            .NotStorable(),
        StoredArray(
            NumericRow(HV_HANDLE(C::BrushShapeArrayAttribute), "brushShapeArray", "bspa", MFnNumericData::kInt, 0.0),
            false)
            .Range(0.0, 2.0),
        NumericRow(HV_HANDLE(C::BrushMaxLimiterAttribute), "brushMaxLimiter", "bmxl", MFnNumericData::kFloat, 999.0)
            .Keyable()
            .Min(0.0)
            .SoftMax(100.0),
        NumericRow(HV_HANDLE(C::BrushMinLimiterAttribute), "brushMinLimiter", "bmnl", MFnNumericData::kFloat, 0.0)
            .Keyable()
            .Min(0.0)
            .SoftMax(100.0),
        NumericRow(HV_HANDLE(C::BrushSizeAttribute), "brushSize", "bsz", MFnNumericData::kInt, defaultSize)
            .Keyable()
            .Range(1.0, maximumSize),
        StoredArray(NumericRow(HV_HANDLE(C::BrushSizeArrayAttribute), "brushSizeArray", "bsza", MFnNumericData::kInt,
                               defaultSize))
            .Range(1.0, maximumSize),
        NumericRow(HV_HANDLE(C::BrushStrengthAttribute), "brushStrength", "bst", MFnNumericData::kFloat, 1.0)
            .Keyable()
            .Range(0.01, 10.0),
        SwitchRow(HV_HANDLE(C::UseTabletPressureAttribute), "useTabletPressure", "utp", true),
        StoredArray(NumericRow(HV_HANDLE(C::BrushStrengthArrayAttribute), "brushStrengthArray", "bsta",
                               MFnNumericData::kFloat, 1.0))
            .Range(0.01, 10.0),
        SwitchRow(HV_HANDLE(C::AffectSelectedOnlyAttribute), "affectSelectedOnly", "aso", false).Keyable(),
        StoredArray(
            SwitchRow(HV_HANDLE(C::AffectSelectedOnlyArrayAttribute), "affectSelectedOnlyArray", "asoa", false)),
        SwitchRow(HV_HANDLE(C::AffectByRootsOnlyAttribute), "affectByRootsOnly", "abro", false).Keyable(),
        StoredArray(SwitchRow(HV_HANDLE(C::AffectByRootsOnlyArrayAttribute), "affectByRootsOnlyArray", "abroa", false)),
        SwitchRow(HV_HANDLE(C::RespectVertexWeightsAttribute), "respectVertexWeights", "rvw", false).Keyable(),
        StoredArray(
            SwitchRow(HV_HANDLE(C::RespectVertexWeightsArrayAttribute), "respectVertexWeightsArray", "rvwa", false)),
        CurveRampRow(HV_HANDLE(C::BrushStrengthAttenuationRampAttribute), "brushStrengthAttenuation", "bsa"),
        CurveRampRow(HV_HANDLE(C::StrandStrengthAttenuationRampAttribute), "strandStrengthAttenuation", "strsa"),
        StoredRampRow(HV_HANDLE(C::BrushStrengthAttenuationRampAttributeData), "brushStrengthAttenuation", "bsa",
                      "bsadat", BrushRampChildren, {1.0f, 0.45f, 0.0f}),
        StoredRampRow(HV_HANDLE(C::StrandStrengthAttenuationRampAttributeData), "strandStrengthAttenuation", "strsa",
                      "strsadata", StrandRampChildren, {0.0f, 0.45f, 1.0f}),
        SwitchRow(HV_HANDLE(C::UseSurfaceBrushAttribute), "useSurfaceBrush", "usb", false).Keyable(),
        StoredArray(SwitchRow(HV_HANDLE(C::UseSurfaceBrushArrayAttribute), "useSurfaceBrushArray", "usba", false)),
        EnumRow(HV_HANDLE(C::BrushMirrorAxisAttribute), "brushMirrorAxis", "bma", 3,
                {{"None", 3}, {"X", 0}, {"Y", 1}, {"Z", 2}}),
        SwitchRow(HV_HANDLE(C::MirrorBrushInWorldSpaceAttribute), "mirrorBrushInWorldSpace", "mbws", false),
    };
}

std::vector<AttributeRow> UserAndElasticBrushRows()
{
    return {
        NumericRow(HV_HANDLE(C::UserBrushAttribute), "userBrush", "ub", MFnNumericData::kInt, -1.0).NotStorable(),
        StringRow(HV_HANDLE(C::UserBrushListAttribute), "userBrushList", "ubl")
            .DefaultData(StringData(""))
            .Hidden()
            .NotStorable(),
        NumericRow(HV_HANDLE(C::UserBrushRefreshAttribute), "userBrushRefresh", "ubr", MFnNumericData::kInt, 0.0)
            .NotStorable(),
        SwitchRow(HV_HANDLE(C::UseElasticBrushAttribute), "useElasticBrush", "ueb", false),
        NumericRow(HV_HANDLE(C::ElasticPoissonRatioAttribute), "poissonRatio", "por", MFnNumericData::kFloat, 0.2)
            .Range(-1.0, 0.5),
        SwitchRow(HV_HANDLE(C::ElasticUseRK4IntegrationAttribute), "useRK4Integration", "rk4", false),
        SwitchRow(HV_HANDLE(C::ElasticUseMultiscaleAttribute), "useMultiscale", "ums", false),
        SwitchRow(HV_HANDLE(C::ElasticIsCenterMovingAttribute), "isCenterMoving", "icm", false),
        SwitchRow(HV_HANDLE(C::ElasticUse2dFieldAttribute), "use2dBrush", "u2d", false),
        SwitchRow(HV_HANDLE(C::ElasticReverseSignAttribute), "reverseSign", "rs", false),
        SwitchRow(HV_HANDLE(C::ElasticPinchAttribute), "pinch", "pin", false),
        NumericRow(HV_HANDLE(C::ElasticDepth3dAttribute), "depth3d", "d3d", MFnNumericData::kFloat, 0.0)
            .Range(-1.0, 1.0),
        SwitchRow(HV_HANDLE(C::ElasticUseAffineAttribute), "useAffine", "uaf", false),
    };
}

std::vector<AttributeRow> GuidePortRows()
{
    ShapeAttributes& guides = C::GuidesAttributes;
    const std::vector<const MObject*> output = {&guides.OutputHairAttribute, &guides.WorldHairAttribute};
    return {
        InputStrandsRow(HV_HANDLE(C::GuidesAttributes.InputHairAttribute), C::InputGuidesAttributeShortName)
            .Affects(output),
        PluginTypedRow(HV_HANDLE(C::InputGuidesDeltaAttribute), "inputGuidesDelta", "igd",
                       &DataTypeIdOf<GuidesDeltaData>)
            .Hidden()
            .NotStorable()
            .Parameter(0)
            .Affects({&C::OutputGuidesDeltaAttribute, &guides.OutputHairAttribute}),
        OutputStrandsRow(HV_HANDLE(C::GuidesAttributes.OutputHairAttribute), C::OutputGuidesAttributeShortName)
            .Affects({&guides.WorldHairAttribute}),
        HairShape::WorldGuidesRow(HV_HANDLE(C::GuidesAttributes.WorldHairAttribute)),
        PluginTypedRow(HV_HANDLE(C::GuidesAttributes.CachedHairAttribute), "cachedGuides", "cg", &GuidesDataTypeId)
            .Hidden()
            .Affects(output),
        PluginTypedRow(HV_HANDLE(C::OutputGuidesDeltaAttribute), "outputGuidesDelta", "ogd",
                       &DataTypeIdOf<GuidesDeltaData>)
            .Hidden()
            .Affects(output),
    };
}

std::vector<AttributeRow> SelectionRows()
{
    const std::vector<const MObject*> output = {&C::GuidesAttributes.OutputHairAttribute};
    return {
        NumericRow(HV_HANDLE(C::CurrentChannelIdAttribute), "currentChannelID", "ccid", MFnNumericData::kShort, 0.0)
            .Hidden(),
        NumericRow(HV_HANDLE(C::CurrentChannelValueAttribute), "currentChannelValue", "ccv", MFnNumericData::kFloat,
                   1.0)
            .SoftRange(0.0, 1.0),
        SwitchRow(HV_HANDLE(C::RootPanelDummyAttribute), "rootPanelDummy", "rpd", false)
            .Hidden()
            .NotReadable()
            .NotWritable()
            .NotStorable(),
        SwitchRow(HV_HANDLE(C::UseStrandGroupsAttribute), "useStrandGroups", "usg", false).Affects(output),
        NumericRow(HV_HANDLE(C::CurrentStrandGroupIndexAttribute), "strandGroupIndex", "sgi", MFnNumericData::kInt, 0.0)
            .NotStorable()
            .Range(0.0, 999.0)
            .SoftMax(10.0),
        SwitchRow(HV_HANDLE(C::SelectByGroupAttribute), "selectByGroup", "sbg", false),
        SwitchRow(HV_HANDLE(C::UseSoftSelectionAttribute), "useSoftSelection", "uss", false).Affects(output),
        NumericRow(HV_HANDLE(C::SoftSelectionNeighborCountAttribute), "softSelectionNeighborCount", "ssnc",
                   MFnNumericData::kInt, 5.0)
            .Min(1.0)
            .SoftMax(10.0)
            .Affects(output),
        NumericRow(HV_HANDLE(C::SoftSelectionDistanceAttribute), "softSelectionDistance", "ssd", MFnNumericData::kFloat,
                   99.0)
            .SoftRange(0.0, 9999.0)
            .Affects(output),
    };
}

/// The shape's rows in the order they are added (made when the plug-in loads: brush sizes follow the display).
AttributeTable ShapeTable()
{
    AttributeTable table;
    for (auto part : {&ApplyAndDisplayRows, &StrandShapingRows, &BrushRows, &UserAndElasticBrushRows, &GuidePortRows,
                      &SelectionRows})
    {
        std::vector<AttributeRow> rows = part();
        table.rows.insert(table.rows.end(), rows.begin(), rows.end());
    }
    table.otherAffects = {{&MPxNode::state, {&C::GuidesAttributes.OutputHairAttribute}}};
    return table;
}

} // namespace EditGuidesShapeRows

void* EditGuidesShape::Create()
{
    return new EditGuidesShape();
}

MStatus EditGuidesShape::Initialize()
{
    return AddAttributeTable(EditGuidesShapeRows::ShapeTable(), &ParameterMap);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
