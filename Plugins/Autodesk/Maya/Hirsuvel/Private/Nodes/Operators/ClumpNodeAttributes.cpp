// The clump node's attribute set-up: the attributes in creation order, the two per-clump curve groups, the
// dependencies on the output and the parameter map.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ClumpNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"

#include <maya/MFnEnumAttribute.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MRampAttribute.h>

#include <optional>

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

namespace
{

using Clumper = ::Zantiv::Hirsuvel::Clumper;

using ClumpNumericRow = NumericAttributeRow;

/// A hidden typed attribute with a null default; addText null reports a failed add as "status".
MStatus AddTypedAttribute(MFnTypedAttribute& fn, MObject& attribute, const char* longName, const char* shortName,
                          MFnData::Type type, std::optional<bool> storable, const char* addText)
{
    MStatus status;
    attribute = fn.create(longName, shortName, type, MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    fn.setHidden(true);
    if (storable)
    {
        fn.setStorable(*storable);
    }
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), addText != nullptr ? addText : "status");
    return MS::kSuccess;
}

constexpr auto Float = MFnNumericData::kFloat;
constexpr auto Int = MFnNumericData::kInt;
constexpr auto Bool = MFnNumericData::kBoolean;
const std::nullopt_t none = std::nullopt;

MStatus AddFirstSettings(MFnNumericAttribute& numeric)
{
    using C = ClumpNode;
    const ClumpNumericRow amount{
        &C::AmountAttribute, "amount", "a", Float, 1.0, "addAttribute( AmountAttribute )", true, none, none, 0.0, 1.0};
    MStatus status = AddNumericAttribute(numeric, amount);
    if (!status)
    {
        return status;
    }
    status = InitializeMapAttribute(numeric, C::AmountMultiplierAttribute, "amountMultiplier", "am", 1.0f);
    if (!status)
    {
        return status;
    }
    const ClumpNumericRow rows[] = {
        {&C::AmountChannelAttribute, "amountChannel", "achan", Int, 0.0, "addAttribute( AmountChannelAttribute )", true,
         none, none, none, none},
    };
    for (const ClumpNumericRow& row : rows)
    {
        if (!(status = AddNumericAttribute(numeric, row)))
        {
            return status;
        }
    }
    // Shown from the selected clump and applied to it: neither stored nor keyed.
    C::AmountOverrideAttribute = numeric.create("amountOverride", "ao", Float, 1.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numeric.setStorable(false);
    numeric.setKeyable(false);
    numeric.setSoftMin(0.0);
    numeric.setSoftMax(1.0);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(C::AmountOverrideAttribute), "addAttribute( AmountOverrideAttribute )");
    const ClumpNumericRow twist{
        &C::TwistAttribute, "twist", "t", Float, 0.0, "addAttribute( TwistAttribute )", true, none, none, -10.0, 10.0};
    if (!(status = AddNumericAttribute(numeric, twist)))
    {
        return status;
    }
    if (!(status = InitializeMapAttribute(numeric, C::TwistMultiplierAttribute, "twistMultiplier", "tm", 1.0f)))
    {
        return status;
    }
    const ClumpNumericRow more[] = {
        {&C::TwistChannelAttribute, "twistChannel", "tchan", Int, 0.0, "addAttribute( TwistChannelAttribute )", true,
         none, none, none, none},
        {&C::UvChannelIndexAttribute, "uvMappingChannel", "umc", Int, 0.0, "addAttribute( UvChannelIndexAttribute )",
         true, none, none, none, none},
    };
    for (const ClumpNumericRow& row : more)
    {
        if (!(status = AddNumericAttribute(numeric, row)))
        {
            return status;
        }
    }
    return InitializeMapAttribute(numeric, C::RegionMultiplierAttribute, "regionMultiplier", "rm", 1.0f);
}

MStatus AddShapeSettings(MFnNumericAttribute& numeric)
{
    using C = ClumpNode;
    const ClumpNumericRow rows[] = {
        {&C::RegionChannelAttribute, "regionChannel", "rchan", Int, 0.0, "addAttribute( RegionChannelAttribute )", true,
         none, none, none, none},
        {&C::RegionDifferenceThresholdAttribute, "regionDifferenceThreshold", "rgt", Float, 0.05,
         "addAttribute( RegionDifferenceThresholdAttribute )", true, 0.0, 1.0, none, none},
        {&C::FlyawayFractionAttribute, "flyawayFraction", "faf", Float, 0.05,
         "addAttribute( FlyawayFractionAttribute )", true, 0.0, 1.0, none, none},
        {&C::FlyawayAmountAttribute, "flyawayAmount", "faa", Float, 0.1, "addAttribute( FlyawayAmountAttribute )", true,
         none, none, 0.0, 1.0},
        {&C::RootBlendingPositionAttribute, "rootBlendingPosition", "rbp", Float, 0.1,
         "addAttribute( RootBlendingPositionAttribute )", true, 0.0, 1.0, none, 0.5},
        {&C::RoundClumpsAttribute, "roundClumps", "rnc", Bool, 0.0, "addAttribute( RoundClumpsAttribute )", true, none,
         none, none, none},
        {&C::UseUvSpaceAttribute, "useUvSpace", "uuvs", Bool, 0.0, "addAttribute( UseUvSpaceAttribute )", true, none,
         none, none, none},
        {&C::SetClumpSizeAttribute, "setClumpSize", "scs", Bool, 0.0, "addAttribute( SetClumpSizeAttribute )", true,
         none, none, none, none},
        {&C::RespectHairPartsAttribute, "respectHairParts", "rhp", Bool, 0.0,
         "addAttribute( RespectHairPartsAttribute )", true, none, none, none, none},
        {&C::ClumpSizeAttribute, "clumpSize", "cls", Float, 10.0, "addAttribute( ClumpSizeAttribute )", true, 0.0, none,
         none, 100.0},
    };
    for (const ClumpNumericRow& row : rows)
    {
        const MStatus status = AddNumericAttribute(numeric, row);
        if (!status)
        {
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus AddRampsAndSelections(MFnNumericAttribute& numeric, MFnTypedAttribute& typed)
{
    using C = ClumpNode;
    MStatus status = AddCurveRampAttribute(C::ClumpSizeCurveAttribute, "clumpSizeRamp", "csr",
                                           "addAttribute( ClumpSizeCurveAttribute )");
    if (!status)
    {
        return status;
    }
    const ClumpNumericRow twistOverride{&C::TwistOverrideAttribute,
                                        "twistOverride",
                                        "to",
                                        Float,
                                        0.0,
                                        "addAttribute( TwistOverrideAttribute )",
                                        true,
                                        none,
                                        none,
                                        -10.0,
                                        10.0};
    if (!(status = AddNumericAttribute(numeric, twistOverride)) ||
        !(status = AddCurveRampAttribute(C::AmountCurveAttribute, "amountRamp", "ar",
                                         "addAttribute( AmountCurveAttribute )")) ||
        !(status =
              AddCurveRampAttribute(C::TwistCurveAttribute, "twistRamp", "tr", "addAttribute( TwistCurveAttribute )")))
    {
        return status;
    }
    if (!(status = AddTypedAttribute(typed, C::StrandGroupAttribute, "strandGroup", "sg", MFnData::kString, none,
                                     "addAttribute( StrandGroupAttribute )")) ||
        !(status = AddTypedAttribute(typed, C::ClumpHairSelectionAttribute, "clumpHairSelection", "chs",
                                     MFnData::kIntArray, false, nullptr)) ||
        !(status = AddTypedAttribute(typed, C::ClumpSelectionAttribute, "clumpSelection", "cs", MFnData::kIntArray,
                                     false, nullptr)))
    {
        return status;
    }
    C::PatternsAttribute = typed.create("patterns", "p", GuidesDataTypeId(), MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typed.setArray(true);
    typed.setIndexMatters(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(C::PatternsAttribute), "addAttribute( PatternsAttribute )");
    MObject patternIndices;
    if (!(status = AddTypedAttribute(typed, patternIndices, "patternIndices", "pi", MFnData::kIntArray, none, nullptr)))
    {
        return status;
    }
    C::PatternIndicesAttribute = patternIndices;
    const ClumpNumericRow switches[] = {
        {&C::PreserveStrandLengthsAttribute, "preserveStrandLengths", "psl", Bool, 0.0,
         "addAttribute( PreserveStrandLengthsAttribute )", true, none, none, none, none},
        {&C::AttractToClosestStemPointAttribute, "attractToClosestStemPoint", "acsp", Bool, 0.0,
         "addAttribute( AttractToClosestStemPointAttribute )", true, none, none, none, none},
        {&C::SetGuideClumpShapesAttribute, "setGuideClumpShapes", "sgcs", Bool, 1.0,
         "addAttribute( SetGuideClumpShapesAttribute )", true, none, none, none, none},
    };
    for (const ClumpNumericRow& row : switches)
    {
        if (!(status = AddNumericAttribute(numeric, row)))
        {
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus AddStoredClumps(MFnTypedAttribute& typed)
{
    using C = ClumpNode;
    const struct
    {
        MObject* attribute;
        const char* longName;
        const char* shortName;
        MFnData::Type type;
    } rows[] = {
        {&C::ClumpBarycentricCoordinatesAttribute, "clumpBarycentricCoordinates", "cbc", MFnData::kVectorArray},
        {&C::ClumpFaceIndicesAttribute, "clumpFaceIndices", "cfi", MFnData::kIntArray},
        {&C::RootBarycentricCoordinatesAttribute, "rootBarycentricCoordinates", "rbc", MFnData::kVectorArray},
        {&C::RootFaceIndicesAttribute, "rootFaceIndices", "rfi", MFnData::kIntArray},
        {&C::RootClosestClumpIndicesAttribute, "rootClosestClumpIndices", "rcci", MFnData::kIntArray},
        {&C::PerClumpIndicesAttribute, "perClumpIndices", "pci", MFnData::kIntArray},
        {&C::PerClumpAmountsAttribute, "perClumpAmounts", "pca", MFnData::kFloatArray},
        {&C::PerClumpTwistsAttribute, "perClumpTwists", "pct", MFnData::kFloatArray},
        {&C::PerClumpPatternIndicesAttribute, "perClumpPatternIndices", "pcpi", MFnData::kIntArray},
        {&C::ClumpCenterGuideIdsAttribute, "clumpCenterGuideIds", "ccgi", MFnData::kIntArray},
        {&C::ClumpRegionIdsAttribute, "clumpRegionIds", "cri", MFnData::kIntArray},
    };
    for (const auto& row : rows)
    {
        const MStatus status =
            AddTypedAttribute(typed, *row.attribute, row.longName, row.shortName, row.type, true, nullptr);
        if (!status)
        {
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus AddCreationSettings(MFnEnumAttribute& enumeration, MFnNumericAttribute& numeric)
{
    using C = ClumpNode;
    using Method = Clumper::CreateClumpMethod;
    MStatus status;
    C::ClumpCreateMethodAttribute = enumeration.create("clumpCreateMethod", "cgm", 0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(enumeration.addField("Random", short(Method::Random)),
                         "enumAttribute.addField( \"Random\", short( Clumper::CreateClumpMethod::Random ) )");
    HV_RETURN_ON_FAILURE(
        enumeration.addField("Strand Groups", short(Method::StrandGroups)),
        "enumAttribute.addField( \"Strand Groups\", short( Clumper::CreateClumpMethod::StrandGroups ) )");
    HV_RETURN_ON_FAILURE(enumeration.addField("Guides", short(Method::Guides)),
                         "enumAttribute.addField( \"Guides\", short( Clumper::CreateClumpMethod::Guides ) )");
    HV_RETURN_ON_FAILURE(enumeration.addField("External Clump Strands", short(Method::ExternalClumpStrands)),
                         "enumAttribute.addField( \"External Clump Strands\", short( "
                         "Clumper::CreateClumpMethod::ExternalClumpStrands ) )");
    enumeration.setKeyable(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(C::ClumpCreateMethodAttribute), "status");
    const ClumpNumericRow rows[] = {
        {&C::ClumpCountAttribute, "clumpCount", "cc", Int, 1.0, "addAttribute( ClumpCountAttribute )", false, 1.0, none,
         none, 50.0},
        {&C::RandomSeedAttribute, "randomSeed", "rs", Int, 1.0, "addAttribute( RandomSeedAttribute )", false, 1.0, none,
         none, 50.0},
    };
    for (const ClumpNumericRow& row : rows)
    {
        if (!(status = AddNumericAttribute(numeric, row)))
        {
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus AddOverrides(MFnTypedAttribute& typed)
{
    using C = ClumpNode;
    MStatus status;
    C::PatternIndicesOverrideAttribute =
        typed.create("patternIndicesOverride", "pio", MFnData::kIntArray, MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typed.setHidden(true);
    typed.setStorable(false);
    typed.setKeyable(false);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(C::PatternIndicesOverrideAttribute), "status");
    if (!(status = AddCurveRampAttribute(C::ClumpAmountCurveOverrideAttribute, "clumpAmountCurveOverride", "caco",
                                         "addAttribute( ClumpAmountCurveOverrideAttribute )")))
    {
        return status;
    }
    return AddCurveRampAttribute(C::ClumpTwistCurveOverrideAttribute, "clumpTwistCurveOverride", "ctco",
                                 "addAttribute( ClumpTwistCurveOverrideAttribute )");
}

MStatus AddClumpInputs(MFnTypedAttribute& typed, MFnGenericAttribute& generic, MFnNumericAttribute& numeric)
{
    using C = ClumpNode;
    C::DistributionMeshAttribute = CreateDistributionMeshAttribute(typed);
    HV_RETURN_ON_FAILURE(
        MPxNode::addAttribute(C::DistributionMeshAttribute),
        "addAttribute( DistributionMeshAttribute = CreateDistributionMeshAttribute( typedAttribute ) )");
    MStatus status;
    C::ExternalClumpStrandsAttribute = generic.create("externalClumpStrands", "ecs", &status);
    HV_RETURN_ON_FAILURE(status, "status");
    generic.addDataAccept(HairDataTypeId());
    generic.addDataAccept(GuidesDataTypeId());
    generic.setReadable(false);
    generic.setCached(true);
    generic.setHidden(false);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(C::ExternalClumpStrandsAttribute),
                         "addAttribute( ExternalClumpStrandsAttribute )");
    const ClumpNumericRow rows[] = {
        {&C::AddClumpIndexChannelAttribute, "addClumpIndexChannel", "acic", Bool, 0.0,
         "addAttribute( AddClumpIndexChannelAttribute )", false, none, none, none, none},
        {&C::MaximumClosestRegionClumpCandidatesAttribute, "maximumClosestRegionClumpCandidates", "mcrc", Int, 10.0,
         "addAttribute( MaximumClosestRegionClumpCandidatesAttribute )", false, 1.0, none, none, 100.0},
        {&C::ClumpPatternRotationAttribute, "clumpPatternRotation", "cpr", Float, 0.0,
         "addAttribute( ClumpPatternRotationAttribute )", true, none, none, -3.14, 3.14},
    };
    for (const ClumpNumericRow& row : rows)
    {
        if (!(status = AddNumericAttribute(numeric, row)))
        {
            return status;
        }
    }
    return MS::kSuccess;
}

void DeclareOutputDependencies(const StrandsOperatorNode::StrandsPorts& ports)
{
    using C = ClumpNode;
    for (const MObject* attribute : {&C::AmountAttribute,
                                     &C::AmountMultiplierAttribute,
                                     &C::AmountChannelAttribute,
                                     &C::TwistAttribute,
                                     &C::TwistMultiplierAttribute,
                                     &C::TwistChannelAttribute,
                                     &C::FlyawayFractionAttribute,
                                     &C::FlyawayAmountAttribute,
                                     &C::AmountCurveAttribute,
                                     &C::TwistCurveAttribute,
                                     &C::StrandGroupAttribute,
                                     &C::RandomSeedAttribute,
                                     &C::RoundClumpsAttribute,
                                     &C::RootBlendingPositionAttribute,
                                     &C::ClumpBarycentricCoordinatesAttribute,
                                     &C::ClumpFaceIndicesAttribute,
                                     &C::RootBarycentricCoordinatesAttribute,
                                     &C::RootFaceIndicesAttribute,
                                     &C::RootClosestClumpIndicesAttribute,
                                     &C::AmountOverrideAttribute,
                                     &C::TwistOverrideAttribute,
                                     &C::ClumpAmountCurveOverrideAttribute,
                                     &C::ClumpTwistCurveOverrideAttribute,
                                     &C::PatternIndicesOverrideAttribute,
                                     &C::PatternsAttribute,
                                     &C::PatternIndicesAttribute,
                                     &C::SetClumpSizeAttribute,
                                     &C::ClumpSizeAttribute,
                                     &C::ClumpSizeCurveAttribute,
                                     &C::DistributionMeshAttribute,
                                     &C::ExternalClumpStrandsAttribute,
                                     &C::ClumpCreateMethodAttribute,
                                     &C::RegionMultiplierAttribute,
                                     &C::RegionChannelAttribute,
                                     &C::AddClumpIndexChannelAttribute,
                                     &C::PreserveStrandLengthsAttribute,
                                     &C::AttractToClosestStemPointAttribute,
                                     &C::MaximumClosestRegionClumpCandidatesAttribute,
                                     &C::SetGuideClumpShapesAttribute,
                                     &C::RegionDifferenceThresholdAttribute,
                                     &C::ClumpPatternRotationAttribute,
                                     &C::UseUvSpaceAttribute,
                                     &C::UvChannelIndexAttribute,
                                     &C::RespectHairPartsAttribute})
    {
        StrandsOperatorNode::StrandsPorts::SetAffectsOutput(ports, *attribute);
    }
}

std::map<std::int32_t, MObject> MakeParameterMap()
{
    using C = ClumpNode;
    return {
        {Clumper::Parameter_Amount, C::AmountAttribute},
        {Clumper::Parameter_Twist, C::TwistAttribute},
        {Clumper::Parameter_StrandGroupPattern, C::StrandGroupAttribute},
        {Clumper::Parameter_RandomSeed, C::RandomSeedAttribute},
        {Clumper::Parameter_ClumpBarycentricCoordinates, C::ClumpBarycentricCoordinatesAttribute},
        {Clumper::Parameter_ClumpFaceIndices, C::ClumpFaceIndicesAttribute},
        {Clumper::Parameter_RootBarycentricCoordinates, C::RootBarycentricCoordinatesAttribute},
        {Clumper::Parameter_RootFaceIndices, C::RootFaceIndicesAttribute},
        {Clumper::Parameter_RootClosestClumpIndices, C::RootClosestClumpIndicesAttribute},
        {Clumper::Parameter_PerClumpIndices, C::PerClumpIndicesAttribute},
        {Clumper::Parameter_ClumpAmountCurveKnotCounts, C::ClumpAmountCurveKnotCountsAttribute},
        {Clumper::Parameter_ClumpAmountCurvesPositions, C::ClumpValueCurvesPositionsAttribute},
        {Clumper::Parameter_ClumpAmountCurvesValues, C::ClumpValueCurvesValuesAttribute},
        {Clumper::Parameter_ClumpAmountCurvesInterpolations, C::ClumpValueCurvesInterpolationsAttribute},
        {Clumper::Parameter_ClumpTwistCurveKnotCounts, C::ClumpTwistCurveKnotCountsAttribute},
        {Clumper::Parameter_ClumpTwistCurvesPositions, C::ClumpTwistCurvesPositionsAttribute},
        {Clumper::Parameter_ClumpTwistCurvesValues, C::ClumpTwistCurvesValuesAttribute},
        {Clumper::Parameter_ClumpTwistCurvesInterpolations, C::ClumpTwistCurvesInterpolationsAttribute},
        {Clumper::Parameter_PerClumpAmounts, C::PerClumpAmountsAttribute},
        {Clumper::Parameter_PerClumpTwists, C::PerClumpTwistsAttribute},
        {Clumper::Parameter_ClumpPatternIndices, C::PatternIndicesAttribute},
        {Clumper::Parameter_PerClumpPatternIndices, C::PerClumpPatternIndicesAttribute},
        {Clumper::Parameter_FlyawayFraction, C::FlyawayFractionAttribute},
        {Clumper::Parameter_FlyawayAmount, C::FlyawayAmountAttribute},
        {Clumper::Parameter_RootBlendingPosition, C::RootBlendingPositionAttribute},
        {Clumper::Parameter_RoundClumps, C::RoundClumpsAttribute},
        {Clumper::Parameter_SetClumpSize, C::SetClumpSizeAttribute},
        {Clumper::Parameter_ClumpSize, C::ClumpSizeAttribute},
        {Clumper::Parameter_ClumpCreateMethod, C::ClumpCreateMethodAttribute},
        {Clumper::Parameter_ClumpCenterGuideIds, C::ClumpCenterGuideIdsAttribute},
        {Clumper::Parameter_AddClumpIndexChannel, C::AddClumpIndexChannelAttribute},
        {Clumper::Parameter_PreserveStrandLengths, C::PreserveStrandLengthsAttribute},
        {Clumper::Parameter_AttractToClosestStemPoint, C::AttractToClosestStemPointAttribute},
        {Clumper::Parameter_MaximumClosestRegionClumpCandidates, C::MaximumClosestRegionClumpCandidatesAttribute},
        {Clumper::Parameter_SetGuideClumpShapes, C::SetGuideClumpShapesAttribute},
        {Clumper::Parameter_RegionDifferenceThreshold, C::RegionDifferenceThresholdAttribute},
        {Clumper::Parameter_ClumpPatternRotation, C::ClumpPatternRotationAttribute},
        {Clumper::Parameter_UseUvSpace, C::UseUvSpaceAttribute},
        {Clumper::Parameter_UvMappingChannel, C::UvChannelIndexAttribute},
        {Clumper::Parameter_RespectHairParts, C::RespectHairPartsAttribute},
        {Clumper::Parameter_ClumpRegionIds, C::ClumpRegionIdsAttribute},
    };
}

} // namespace

MStatus ClumpNode::RegisterCurveArrayAttributes(MObject& knotCounts, const char* knotCountsName,
                                                const char* knotCountsShortName, MObject& positions,
                                                const char* positionsName, const char* positionsShortName,
                                                MObject& values, const char* valuesName, const char* valuesShortName,
                                                MObject& interpolations, const char* interpolationsName,
                                                const char* interpolationsShortName)
{
    MFnTypedAttribute typed;
    const struct
    {
        MObject* attribute;
        const char* longName;
        const char* shortName;
        MFnData::Type type;
    } rows[] = {
        {&knotCounts, knotCountsName, knotCountsShortName, MFnData::kIntArray},
        {&positions, positionsName, positionsShortName, MFnData::kFloatArray},
        {&values, valuesName, valuesShortName, MFnData::kFloatArray},
        {&interpolations, interpolationsName, interpolationsShortName, MFnData::kIntArray},
    };
    for (const auto& row : rows)
    {
        const MStatus status =
            AddTypedAttribute(typed, *row.attribute, row.longName, row.shortName, row.type, true, nullptr);
        if (!status)
        {
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus ClumpNode::Initialize()
{
    MFnMessageAttribute messageAttribute;
    MFnNumericAttribute numericAttribute;
    MFnGenericAttribute genericAttribute;
    MFnTypedAttribute typedAttribute;
    MFnEnumAttribute enumAttribute;
    // Reports its own failures; the set-up goes on after it.
    StrandsPorts::Initialize(Ports, genericAttribute, messageAttribute, true);

    MStatus status;
    if (!(status = AddFirstSettings(numericAttribute)) || !(status = AddShapeSettings(numericAttribute)) ||
        !(status = AddRampsAndSelections(numericAttribute, typedAttribute)) ||
        !(status = AddStoredClumps(typedAttribute)) || !(status = AddCreationSettings(enumAttribute, numericAttribute)))
    {
        return status;
    }
    HV_RETURN_ON_FAILURE(
        RegisterCurveArrayAttributes(
            ClumpAmountCurveKnotCountsAttribute, Clumper::ClumpAmountCurvesKnotCountsParameterName, "cackc",
            ClumpValueCurvesPositionsAttribute, Clumper::ClumpAmountCurvesPositionsParameterName, "cacp",
            ClumpValueCurvesValuesAttribute, Clumper::ClumpAmountCurvesValuesParameterName, "cacv",
            ClumpValueCurvesInterpolationsAttribute, Clumper::ClumpAmountCurvesInterpolationsParameterName, "caci"),
        "RegisterCurveArrayAttributes( ClumpAmountCurveKnotCountsAttribute, "
        "Clumper::ClumpAmountCurvesKnotCountsParameterName, \"cackc\", ClumpValueCurvesPositionsAttribute, "
        "Clumper::ClumpAmountCurvesPositionsParameterName, \"cacp\", ClumpValueCurvesValuesAttribute, "
        "Clumper::ClumpAmountCurvesValuesParameterName, \"cacv\", ClumpValueCurvesInterpolationsAttribute, "
        "Clumper::ClumpAmountCurvesInterpolationsParameterName, \"caci\" )");
    HV_RETURN_ON_FAILURE(
        RegisterCurveArrayAttributes(
            ClumpTwistCurveKnotCountsAttribute, Clumper::ClumpTwistCurvesKnotCountsParameterName, "ctckc",
            ClumpTwistCurvesPositionsAttribute, Clumper::ClumpTwistCurvesPositionsParameterName, "ctcp",
            ClumpTwistCurvesValuesAttribute, Clumper::ClumpTwistCurvesValuesParameterName, "ctcv",
            ClumpTwistCurvesInterpolationsAttribute, Clumper::ClumpTwistCurvesInterpolationsParameterName, "ctci"),
        "RegisterCurveArrayAttributes( ClumpTwistCurveKnotCountsAttribute, "
        "Clumper::ClumpTwistCurvesKnotCountsParameterName, \"ctckc\", ClumpTwistCurvesPositionsAttribute, "
        "Clumper::ClumpTwistCurvesPositionsParameterName, \"ctcp\", ClumpTwistCurvesValuesAttribute, "
        "Clumper::ClumpTwistCurvesValuesParameterName, \"ctcv\", ClumpTwistCurvesInterpolationsAttribute, "
        "Clumper::ClumpTwistCurvesInterpolationsParameterName, \"ctci\" )");
    if (!(status = AddOverrides(typedAttribute)) ||
        !(status = AddClumpInputs(typedAttribute, genericAttribute, numericAttribute)))
    {
        return status;
    }
    DeclareOutputDependencies(Ports);
    std::map<std::int32_t, MObject> parameters = MakeParameterMap();
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
