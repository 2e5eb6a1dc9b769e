// The clump node's attribute set-up: the attributes in creation order, the two per-clump curve groups, the
// dependencies on the output and the parameter map.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ClumpNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject ClumpNode::AmountAttribute;
MObject ClumpNode::AmountMultiplierAttribute;
MObject ClumpNode::AmountChannelAttribute;
MObject ClumpNode::AmountOverrideAttribute;
MObject ClumpNode::TwistAttribute;
MObject ClumpNode::TwistMultiplierAttribute;
MObject ClumpNode::TwistChannelAttribute;
MObject ClumpNode::UvChannelIndexAttribute;
MObject ClumpNode::RegionMultiplierAttribute;
MObject ClumpNode::RegionChannelAttribute;
MObject ClumpNode::RegionDifferenceThresholdAttribute;
MObject ClumpNode::FlyawayFractionAttribute;
MObject ClumpNode::FlyawayAmountAttribute;
MObject ClumpNode::RootBlendingPositionAttribute;
MObject ClumpNode::RoundClumpsAttribute;
MObject ClumpNode::UseUvSpaceAttribute;
MObject ClumpNode::SetClumpSizeAttribute;
MObject ClumpNode::RespectHairPartsAttribute;
MObject ClumpNode::ClumpSizeAttribute;
MObject ClumpNode::ClumpSizeCurveAttribute;
MObject ClumpNode::TwistOverrideAttribute;
MObject ClumpNode::AmountCurveAttribute;
MObject ClumpNode::TwistCurveAttribute;
MObject ClumpNode::StrandGroupAttribute;
MObject ClumpNode::ClumpHairSelectionAttribute;
MObject ClumpNode::ClumpSelectionAttribute;
MObject ClumpNode::PatternsAttribute;
MObject ClumpNode::PatternIndicesAttribute;
MObject ClumpNode::PreserveStrandLengthsAttribute;
MObject ClumpNode::AttractToClosestStemPointAttribute;
MObject ClumpNode::SetGuideClumpShapesAttribute;
MObject ClumpNode::ClumpBarycentricCoordinatesAttribute;
MObject ClumpNode::ClumpFaceIndicesAttribute;
MObject ClumpNode::RootBarycentricCoordinatesAttribute;
MObject ClumpNode::RootFaceIndicesAttribute;
MObject ClumpNode::RootClosestClumpIndicesAttribute;
MObject ClumpNode::PerClumpIndicesAttribute;
MObject ClumpNode::PerClumpAmountsAttribute;
MObject ClumpNode::PerClumpTwistsAttribute;
MObject ClumpNode::PerClumpPatternIndicesAttribute;
MObject ClumpNode::ClumpCenterGuideIdsAttribute;
MObject ClumpNode::ClumpRegionIdsAttribute;
MObject ClumpNode::ClumpCreateMethodAttribute;
MObject ClumpNode::ClumpCountAttribute;
MObject ClumpNode::RandomSeedAttribute;
MObject ClumpNode::ClumpAmountCurveKnotCountsAttribute;
MObject ClumpNode::ClumpValueCurvesPositionsAttribute;
MObject ClumpNode::ClumpValueCurvesValuesAttribute;
MObject ClumpNode::ClumpValueCurvesInterpolationsAttribute;
MObject ClumpNode::ClumpTwistCurveKnotCountsAttribute;
MObject ClumpNode::ClumpTwistCurvesPositionsAttribute;
MObject ClumpNode::ClumpTwistCurvesValuesAttribute;
MObject ClumpNode::ClumpTwistCurvesInterpolationsAttribute;
MObject ClumpNode::PatternIndicesOverrideAttribute;
MObject ClumpNode::ClumpAmountCurveOverrideAttribute;
MObject ClumpNode::ClumpTwistCurveOverrideAttribute;
MObject ClumpNode::DistributionMeshAttribute;
MObject ClumpNode::ExternalClumpStrandsAttribute;
MObject ClumpNode::AddClumpIndexChannelAttribute;
MObject ClumpNode::MaximumClosestRegionClumpCandidatesAttribute;
MObject ClumpNode::ClumpPatternRotationAttribute;
StrandsOperatorNode::StrandsPorts ClumpNode::Ports;
std::map<std::int32_t, MObject> ClumpNode::ParameterMap;

// The rows, by part of the node (a named namespace: the library is built in batches of files).
namespace ClumpNodeRows
{

using Clumper = ::Zantiv::Hirsuvel::Clumper;
using C = ClumpNode;

constexpr auto Float = MFnNumericData::kFloat;
constexpr auto Int = MFnNumericData::kInt;

/// A keyable switch of the clumping, off unless said.
AttributeRow ClumpSwitch(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                         bool on = false)
{
    return SwitchRow(handle, handleText, longName, shortName, on).Keyable();
}

/// A hidden array that the node stores (clumps, roots, per-clump values).
AttributeRow StoredRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                       MFnData::Type type)
{
    return TypedRow(handle, handleText, longName, shortName, type).Hidden();
}

/// The four hidden arrays of one group of per-clump curves: knot counts, positions, values, interpolations.
std::vector<AttributeRow> CurveArrayRows(MObject* handles[4], const char* names[4], const char* shortNames[4],
                                         const int parameters[4])
{
    std::vector<AttributeRow> rows;
    for (int i = 0; i < 4; ++i)
    {
        rows.push_back(ParameterRow(*handles[i], names[i], parameters[i], shortNames[i]).Hidden().AffectsNothing());
    }
    return rows;
}

std::vector<AttributeRow> ShapeRows()
{
    return {
        ParameterRow(HV_HANDLE(C::AmountAttribute), Clumper::Parameter_Amount, "a").Keyable().SoftRange(0.0, 1.0),
        MapRow(HV_HANDLE(C::AmountMultiplierAttribute), "amountMultiplier", "am"),
        ChannelRow(HV_HANDLE(C::AmountChannelAttribute), "amountChannel", "achan"),
        // Shown from the selected clump and applied to it: neither stored nor keyed.
        NumericRow(HV_HANDLE(C::AmountOverrideAttribute), "amountOverride", "ao", Float, 1.0)
            .NotStorable()
            .SoftRange(0.0, 1.0),
        ParameterRow(HV_HANDLE(C::TwistAttribute), Clumper::Parameter_Twist, "t").Keyable().SoftRange(-10.0, 10.0),
        MapRow(HV_HANDLE(C::TwistMultiplierAttribute), "twistMultiplier", "tm"),
        ChannelRow(HV_HANDLE(C::TwistChannelAttribute), "twistChannel", "tchan"),
        ParameterRow(HV_HANDLE(C::UvChannelIndexAttribute), Clumper::Parameter_UvMappingChannel, "umc").Keyable(),
        MapRow(HV_HANDLE(C::RegionMultiplierAttribute), "regionMultiplier", "rm"),
        ChannelRow(HV_HANDLE(C::RegionChannelAttribute), "regionChannel", "rchan"),
        ParameterRow(HV_HANDLE(C::RegionDifferenceThresholdAttribute), Clumper::Parameter_RegionDifferenceThreshold,
                     "rgt")
            .Keyable()
            .Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(C::FlyawayFractionAttribute), Clumper::Parameter_FlyawayFraction, "faf")
            .Keyable()
            .Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(C::FlyawayAmountAttribute), Clumper::Parameter_FlyawayAmount, "faa")
            .Keyable()
            .SoftRange(0.0, 1.0),
        ParameterRow(HV_HANDLE(C::RootBlendingPositionAttribute), Clumper::Parameter_RootBlendingPosition, "rbp")
            .Keyable()
            .Range(0.0, 1.0)
            .SoftMax(0.5),
        ParameterRow(HV_HANDLE(C::RoundClumpsAttribute), Clumper::Parameter_RoundClumps, "rnc").Keyable(),
        ParameterRow(HV_HANDLE(C::UseUvSpaceAttribute), Clumper::Parameter_UseUvSpace, "uuvs").Keyable(),
        ParameterRow(HV_HANDLE(C::SetClumpSizeAttribute), Clumper::Parameter_SetClumpSize, "scs").Keyable(),
        ParameterRow(HV_HANDLE(C::RespectHairPartsAttribute), Clumper::Parameter_RespectHairParts, "rhp").Keyable(),
        ParameterRow(HV_HANDLE(C::ClumpSizeAttribute), Clumper::Parameter_ClumpSize, "cls")
            .Keyable()
            .Min(0.0)
            .SoftMax(100.0),
        CurveRampRow(HV_HANDLE(C::ClumpSizeCurveAttribute), "clumpSizeRamp", "csr"),
        NumericRow(HV_HANDLE(C::TwistOverrideAttribute), "twistOverride", "to", Float, 0.0)
            .Keyable()
            .SoftRange(-10.0, 10.0),
        CurveRampRow(HV_HANDLE(C::AmountCurveAttribute), "amountRamp", "ar"),
        CurveRampRow(HV_HANDLE(C::TwistCurveAttribute), "twistRamp", "tr"),
    };
}

std::vector<AttributeRow> SelectionAndPatternRows()
{
    return {
        TypedRow(HV_HANDLE(C::StrandGroupAttribute), "strandGroup", "sg", MFnData::kString)
            .Hidden()
            .Parameter(Clumper::Parameter_StrandGroupPattern),
        TypedRow(HV_HANDLE(C::ClumpHairSelectionAttribute), "clumpHairSelection", "chs", MFnData::kIntArray)
            .Hidden()
            .NotStorable()
            .AffectsNothing(),
        TypedRow(HV_HANDLE(C::ClumpSelectionAttribute), "clumpSelection", "cs", MFnData::kIntArray)
            .Hidden()
            .NotStorable()
            .AffectsNothing(),
        PluginTypedRow(HV_HANDLE(C::PatternsAttribute), "patterns", "p", &GuidesDataTypeId)
            .Array()
            .On(AttributeFlag::IndexMatters),
        StoredRow(HV_HANDLE(C::PatternIndicesAttribute), "patternIndices", "pi", MFnData::kIntArray)
            .Parameter(Clumper::Parameter_ClumpPatternIndices),
        ParameterRow(HV_HANDLE(C::PreserveStrandLengthsAttribute), Clumper::Parameter_PreserveStrandLengths, "psl")
            .Keyable(),
        ParameterRow(HV_HANDLE(C::AttractToClosestStemPointAttribute), Clumper::Parameter_AttractToClosestStemPoint,
                     "acsp")
            .Keyable(),
        ParameterRow(HV_HANDLE(C::SetGuideClumpShapesAttribute), Clumper::Parameter_SetGuideClumpShapes, "sgcs")
            .Keyable(),
    };
}

std::vector<AttributeRow> StoredClumpRows()
{
    return {
        ParameterRow(HV_HANDLE(C::ClumpBarycentricCoordinatesAttribute), Clumper::Parameter_ClumpBarycentricCoordinates,
                     "cbc")
            .Hidden(),
        ParameterRow(HV_HANDLE(C::ClumpFaceIndicesAttribute), Clumper::Parameter_ClumpFaceIndices, "cfi").Hidden(),
        ParameterRow(HV_HANDLE(C::RootBarycentricCoordinatesAttribute), Clumper::Parameter_RootBarycentricCoordinates,
                     "rbc")
            .Hidden(),
        ParameterRow(HV_HANDLE(C::RootFaceIndicesAttribute), Clumper::Parameter_RootFaceIndices, "rfi").Hidden(),
        ParameterRow(HV_HANDLE(C::RootClosestClumpIndicesAttribute), Clumper::Parameter_RootClosestClumpIndices, "rcci")
            .Hidden(),
        ParameterRow(HV_HANDLE(C::PerClumpIndicesAttribute), Clumper::Parameter_PerClumpIndices, "pci")
            .Hidden()
            .AffectsNothing(),
        ParameterRow(HV_HANDLE(C::PerClumpAmountsAttribute), Clumper::Parameter_PerClumpAmounts, "pca")
            .Hidden()
            .AffectsNothing(),
        ParameterRow(HV_HANDLE(C::PerClumpTwistsAttribute), Clumper::Parameter_PerClumpTwists, "pct")
            .Hidden()
            .AffectsNothing(),
        ParameterRow(HV_HANDLE(C::PerClumpPatternIndicesAttribute), Clumper::Parameter_PerClumpPatternIndices, "pcpi")
            .Hidden()
            .AffectsNothing(),
        ParameterRow(HV_HANDLE(C::ClumpCenterGuideIdsAttribute), Clumper::Parameter_ClumpCenterGuideIds, "ccgi")
            .Hidden()
            .AffectsNothing(),
        ParameterRow(HV_HANDLE(C::ClumpRegionIdsAttribute), Clumper::Parameter_ClumpRegionIds, "cri")
            .Hidden()
            .AffectsNothing(),
    };
}

std::vector<AttributeRow> CreationRows()
{
    using Method = Clumper::CreateClumpMethod;
    return {
        EnumRow(HV_HANDLE(C::ClumpCreateMethodAttribute), "clumpCreateMethod", "cgm", 0,
                {HV_ENUM_FIELD("Random", Method::Random), HV_ENUM_FIELD("Strand Groups", Method::StrandGroups),
                 HV_ENUM_FIELD("Guides", Method::Guides),
                 HV_ENUM_FIELD("External Clump Strands", Method::ExternalClumpStrands)})
            .Keyable()
            .Parameter(Clumper::Parameter_ClumpCreateMethod),
        // Read by the clump creation command, not by the compute.
        NumericRow(HV_HANDLE(C::ClumpCountAttribute), "clumpCount", "cc", Int, 1.0)
            .Min(1.0)
            .SoftMax(50.0)
            .AffectsNothing(),
        ParameterRow(HV_HANDLE(C::RandomSeedAttribute), Clumper::Parameter_RandomSeed, "rs").Min(1.0).SoftMax(50.0),
    };
}

std::vector<AttributeRow> PerClumpCurveRows()
{
    MObject* amount[4] = {&C::ClumpAmountCurveKnotCountsAttribute, &C::ClumpValueCurvesPositionsAttribute,
                          &C::ClumpValueCurvesValuesAttribute, &C::ClumpValueCurvesInterpolationsAttribute};
    const char* amountNames[4] = {
        Clumper::ClumpAmountCurvesKnotCountsParameterName, Clumper::ClumpAmountCurvesPositionsParameterName,
        Clumper::ClumpAmountCurvesValuesParameterName, Clumper::ClumpAmountCurvesInterpolationsParameterName};
    const char* amountShortNames[4] = {"cackc", "cacp", "cacv", "caci"};
    const int amountParameters[4] = {
        Clumper::Parameter_ClumpAmountCurveKnotCounts, Clumper::Parameter_ClumpAmountCurvesPositions,
        Clumper::Parameter_ClumpAmountCurvesValues, Clumper::Parameter_ClumpAmountCurvesInterpolations};
    MObject* twist[4] = {&C::ClumpTwistCurveKnotCountsAttribute, &C::ClumpTwistCurvesPositionsAttribute,
                         &C::ClumpTwistCurvesValuesAttribute, &C::ClumpTwistCurvesInterpolationsAttribute};
    const char* twistNames[4] = {
        Clumper::ClumpTwistCurvesKnotCountsParameterName, Clumper::ClumpTwistCurvesPositionsParameterName,
        Clumper::ClumpTwistCurvesValuesParameterName, Clumper::ClumpTwistCurvesInterpolationsParameterName};
    const char* twistShortNames[4] = {"ctckc", "ctcp", "ctcv", "ctci"};
    const int twistParameters[4] = {
        Clumper::Parameter_ClumpTwistCurveKnotCounts, Clumper::Parameter_ClumpTwistCurvesPositions,
        Clumper::Parameter_ClumpTwistCurvesValues, Clumper::Parameter_ClumpTwistCurvesInterpolations};
    std::vector<AttributeRow> rows = CurveArrayRows(amount, amountNames, amountShortNames, amountParameters);
    const std::vector<AttributeRow> twists = CurveArrayRows(twist, twistNames, twistShortNames, twistParameters);
    rows.insert(rows.end(), twists.begin(), twists.end());
    return rows;
}

std::vector<AttributeRow> OverrideAndInputRows()
{
    return {
        TypedRow(HV_HANDLE(C::PatternIndicesOverrideAttribute), "patternIndicesOverride", "pio", MFnData::kIntArray)
            .Hidden()
            .NotStorable(),
        CurveRampRow(HV_HANDLE(C::ClumpAmountCurveOverrideAttribute), "clumpAmountCurveOverride", "caco"),
        CurveRampRow(HV_HANDLE(C::ClumpTwistCurveOverrideAttribute), "clumpTwistCurveOverride", "ctco"),
        DistributionMeshRow(HV_HANDLE(C::DistributionMeshAttribute)),
        GenericRow(HV_HANDLE(C::ExternalClumpStrandsAttribute), "externalClumpStrands", "ecs",
                   {&HairDataTypeId, &GuidesDataTypeId})
            .NotReadable(),
        ParameterRow(HV_HANDLE(C::AddClumpIndexChannelAttribute), Clumper::Parameter_AddClumpIndexChannel, "acic"),
        ParameterRow(HV_HANDLE(C::MaximumClosestRegionClumpCandidatesAttribute),
                     Clumper::Parameter_MaximumClosestRegionClumpCandidates, "mcrc")
            .Min(1.0)
            .SoftMax(100.0),
        ParameterRow(HV_HANDLE(C::ClumpPatternRotationAttribute), Clumper::Parameter_ClumpPatternRotation, "cpr")
            .Keyable()
            .SoftRange(-3.14, 3.14),
    };
}

AttributeTable ClumpTable()
{
    AttributeTable table{{}, &Clumper::GetDefinition()};
    for (auto part : {&ShapeRows, &SelectionAndPatternRows, &StoredClumpRows, &CreationRows, &PerClumpCurveRows,
                      &OverrideAndInputRows})
    {
        const std::vector<AttributeRow> rows = part();
        table.rows.insert(table.rows.end(), rows.begin(), rows.end());
    }
    return table;
}

} // namespace ClumpNodeRows

MStatus ClumpNode::Initialize()
{
    return StrandsPorts::InitializeWithTable(Ports, true, ClumpNodeRows::ClumpTable(), ParameterMap);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
