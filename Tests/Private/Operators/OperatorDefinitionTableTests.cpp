// The definition of every operator of the grooming core, parameter by parameter: id, name, and each parameter's
// index (through the operator's own index constants), name, type, default, kind and enumeration entries. A
// renumbered, renamed or re-typed parameter, or a changed default, fails here.
#include "Core/OperatorDefinitionLibraryBase.h"
#include "Core/ParameterContainer.h"
#include "Core/RenderSettingsOperatorDefinition.h"
#include "Core/ShellsOperatorDefinition.h"
#include "Private/Operators/Generators/Braider.h"
#include "Private/Operators/Generators/GuidesFromCurvesGenerator.h"
#include "Private/Operators/Generators/GuidesFromHairGenerator.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"
#include "Private/Operators/Generators/HairFromMeshStripsGenerator.h"
#include "Private/Operators/Generators/MeshFromHairGenerator.h"
#include "Private/Operators/Strands/Clumper.h"
#include "Private/Operators/Strands/Curler.h"
#include "Private/Operators/Strands/Detailer.h"
#include "Private/Operators/Strands/Frizzer.h"
#include "Private/Operators/Strands/Gravity.h"
#include "Private/Operators/Strands/GuideClusterer.h"
#include "Private/Operators/Strands/GuideDataGenerator.h"
#include "Private/Operators/Strands/HairAnimationCache.h"
#include "Private/Operators/Strands/HairClusterer.h"
#include "Private/Operators/Strands/Lengthener.h"
#include "Private/Operators/Strands/Multiplier.h"
#include "Private/Operators/Strands/NormalizeStrands.h"
#include "Private/Operators/Strands/Oscillator.h"
#include "Private/Operators/Strands/Propagator.h"
#include "Private/Operators/Strands/Scatter.h"
#include "Private/Operators/Strands/StrandRotator.h"
#include "Private/Operators/Strands/Symmetry.h"
#include "Private/Operators/Strands/WidthChanger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace OperatorDefinitionTableTests
{

using namespace Zantiv::Core;
using namespace Zantiv::Hirsuvel;
using namespace Zantiv::Plugins::Hirsuvel;

struct Default
{
    ParameterType type;
    ParameterValue value;
    std::vector<std::wstring> entries;
};

Default Int(int value)
{
    return {ParameterType_Int, ParameterValue(value), {}};
}
Default Enum(int value, std::vector<std::wstring> entries)
{
    return {ParameterType_Int, ParameterValue(value), std::move(entries)};
}
Default Float(float value)
{
    return {ParameterType_Float, ParameterValue(value), {}};
}
Default Bool(bool value)
{
    return {ParameterType_Bool, ParameterValue(value), {}};
}
Default Text(const wchar_t* value)
{
    return {ParameterType_String, ParameterValue(value), {}};
}
Default Vector(float x, float y, float z)
{
    return {ParameterType_Vector3, ParameterValue(Vector3(x, y, z)), {}};
}
Default IntArray()
{
    return {ParameterType_IntArray, ParameterValue(), {}};
}
Default FloatArray()
{
    return {ParameterType_FloatArray, ParameterValue(), {}};
}
Default BoolArray()
{
    return {ParameterType_BoolArray, ParameterValue(), {}};
}
Default VectorArray()
{
    return {ParameterType_Vector3Array, ParameterValue(), {}};
}

struct ParameterRow
{
    int index;
    const char* name;
    Default expected;
    ParameterKind kind;
};

struct OperatorRow
{
    const OperatorDefinition& (*definition)();
    const char* name;
    int id;
    std::vector<ParameterRow> parameters;
};

// Every operator definition, its parameters in definition order.
const std::vector<OperatorRow>& Operators()
{
    static const std::vector<OperatorRow> rows = {
        {&Braider::GetDefinition,
         "Braider",
         39,
         {{Braider::Length, "length", Float(10.0f), ParameterKind_Distance},
          {Braider::PointCount, "pointCount", Int(50), ParameterKind_None},
          {Braider::Frequency, "frequency", Float(0.5f), ParameterKind_None},
          {Braider::Scale, "scale", Float(1.0f), ParameterKind_None},
          {Braider::VerticalScale, "verticalScale", Float(0.5f), ParameterKind_None},
          {Braider::Phase, "phase", Float(0.0f), ParameterKind_None}}},
        {&Clumper::GetDefinition,
         "Clump",
         26,
         {{Clumper::Parameter_Amount, "amount", Float(1.0f), ParameterKind_None},
          {Clumper::Parameter_Twist, "twist", Float(0.0f), ParameterKind_Angle},
          {Clumper::Parameter_StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None},
          {Clumper::Parameter_RandomSeed, "randomSeed", Int(1), ParameterKind_RandomSeed},
          {Clumper::Parameter_ClumpBarycentricCoordinates, "clumpBarycentricCoordinates", VectorArray(),
           ParameterKind_None},
          {Clumper::Parameter_ClumpFaceIndices, "clumpFaceIndices", IntArray(), ParameterKind_None},
          {Clumper::Parameter_RootBarycentricCoordinates, "rootBarycentricCoordinates", VectorArray(),
           ParameterKind_None},
          {Clumper::Parameter_RootFaceIndices, "rootFaceIndices", IntArray(), ParameterKind_None},
          {Clumper::Parameter_RootClosestClumpIndices, "rootClosestClumpIndices", IntArray(), ParameterKind_None},
          {Clumper::Parameter_PerClumpIndices, "perClumpIndices", IntArray(), ParameterKind_None},
          {Clumper::ClumpAmountCurveKnotCounts, "clumpAmountCurvesKnotCounts", IntArray(), ParameterKind_None},
          {Clumper::Parameter_ClumpAmountCurvesPositions, "clumpValueCurvesPositions", FloatArray(),
           ParameterKind_None},
          {Clumper::Parameter_ClumpAmountCurvesValues, "clumpValueCurvesValues", FloatArray(), ParameterKind_None},
          {Clumper::Parameter_ClumpAmountCurvesInterpolations, "clumpValueCurvesInterpolations", IntArray(),
           ParameterKind_None},
          {Clumper::ClumpTwistCurveKnotCounts, "clumpTwistCurvesKnotCounts", IntArray(), ParameterKind_None},
          {Clumper::Parameter_ClumpTwistCurvesPositions, "clumpTwistCurvesPositions", FloatArray(), ParameterKind_None},
          {Clumper::Parameter_ClumpTwistCurvesValues, "clumpTwistCurvesValues", FloatArray(), ParameterKind_None},
          {Clumper::Parameter_ClumpTwistCurvesInterpolations, "clumpTwistCurvesInterpolations", IntArray(),
           ParameterKind_None},
          {Clumper::Parameter_PerClumpAmounts, "perClumpAmounts", FloatArray(), ParameterKind_None},
          {Clumper::Parameter_PerClumpTwists, "perClumpTwists", FloatArray(), ParameterKind_None},
          {Clumper::Parameter_ClumpPatternIndices, "clumpPatternIndices", IntArray(), ParameterKind_None},
          {Clumper::Parameter_PerClumpPatternIndices, "perClumpPatternIndices", IntArray(), ParameterKind_None},
          {Clumper::Parameter_FlyawayFraction, "flyawayFraction", Float(0.0500000007f), ParameterKind_Amount},
          {Clumper::Parameter_FlyawayAmount, "flyawayAmount", Float(0.100000001f), ParameterKind_None},
          {Clumper::Parameter_RootBlendingPosition, "rootBlendingPosition", Float(0.100000001f), ParameterKind_None},
          {Clumper::Parameter_RoundClumps, "roundClumps", Bool(false), ParameterKind_None},
          {Clumper::Parameter_SetClumpSize, "setClumpSize", Bool(false), ParameterKind_None},
          {Clumper::Parameter_ClumpSize, "clumpSize", Float(10.0f), ParameterKind_None},
          {Clumper::Parameter_ClumpCreateMethod, "clumpCreateMethod", Int(0), ParameterKind_None},
          {Clumper::Parameter_ClumpCenterGuideIds, "clumpCenterGuideIds", IntArray(), ParameterKind_None},
          {Clumper::Parameter_AddClumpIndexChannel, "addClumpIndexChannel", Bool(false), ParameterKind_None},
          {Clumper::Parameter_PreserveStrandLengths, "preserveStrandLengths", Bool(false), ParameterKind_None},
          {Clumper::Parameter_AttractToClosestStemPoint, "attractToClosestStemPoint", Bool(false), ParameterKind_None},
          {Clumper::Parameter_MaximumClosestRegionClumpCandidates, "maximumClosestRegionClumpCandidates", Int(10),
           ParameterKind_None},
          {Clumper::Parameter_SetGuideClumpShapes, "setGuideClumpShapes", Bool(true), ParameterKind_None},
          {Clumper::Parameter_RegionDifferenceThreshold, "regionDifferenceThreshold", Float(0.0500000007f),
           ParameterKind_None},
          {Clumper::Parameter_ClumpPatternRotation, "clumpPatternRotation", Float(0.0f), ParameterKind_None},
          {Clumper::Parameter_UseUvSpace, "useUvSpace", Bool(false), ParameterKind_None},
          {Clumper::Parameter_UvMappingChannel, "uvMappingChannel", Int(0), ParameterKind_None},
          {Clumper::Parameter_RespectHairParts, "respectHairParts", Bool(false), ParameterKind_None},
          {Clumper::Parameter_ClumpRegionIds, "clumpRegionIds", IntArray(), ParameterKind_None}}},
        {&Curler::GetDefinition,
         "Curl",
         0,
         {{Curler::Parameter_Waveform, "waveform", Enum(1, {L"Sine", L"Helix"}), ParameterKind_None},
          {Curler::Parameter_Magnitude, "magnitude", Float(1.0f), ParameterKind_Distance},
          {Curler::Parameter_MagnitudeCurve, "magnitudeCurve", FloatArray(), ParameterKind_None},
          {Curler::Parameter_Phase, "phase", Float(2.0f), ParameterKind_Distance},
          {Curler::Parameter_PhaseOffset, "phaseOffset", Float(0.0f), ParameterKind_Distance},
          {Curler::Parameter_Stretch, "stretch", Float(0.0f), ParameterKind_Distance},
          {Curler::Parameter_IsLengthDependent, "isLengthDependent", Bool(false), ParameterKind_None},
          {Curler::Parameter_NoiseScale, "noiseScale", Float(3.0f), ParameterKind_Distance},
          {Curler::Parameter_NoiseAmount, "noiseAmount", Float(1.0f), ParameterKind_Amount},
          {Curler::Parameter_StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None}}},
        {&Detailer::GetDefinition,
         "Detail",
         1,
         {{0, "viewCount", Int(10), ParameterKind_Count},
          {1, "renderCount", Int(10), ParameterKind_Count},
          {2, "angleThreshold", Float(0.100000001f), ParameterKind_None},
          {3, "sampleByThreshold", Bool(false), ParameterKind_None},
          {4, "sampleSize", Float(0.00999999978f), ParameterKind_None},
          {5, "smoothing", Float(0.400000006f), ParameterKind_None},
          {6, "strandGroup", Int(0), ParameterKind_None},
          {7, "strandGroupPattern", Text(L""), ParameterKind_None},
          {8, "smoothingPointCount", Int(10), ParameterKind_None},
          {9, "sampleByLength", Bool(false), ParameterKind_None},
          {10, "distance", Float(1.0f), ParameterKind_None}}},
        {&Frizzer::GetDefinition,
         "Frizz",
         3,
         {{Frizzer::Parameter_Amount, "amount", Float(20.0f), ParameterKind_Amount},
          {Frizzer::Parameter_AmountCurve, "amountCurve", FloatArray(), ParameterKind_None},
          {Frizzer::Parameter_Scale, "scale", Float(1.0f), ParameterKind_Distance},
          {Frizzer::Parameter_OutlierPercent, "outlierPercent", Float(0.100000001f), ParameterKind_Amount},
          {Frizzer::Parameter_OutlierAmount, "outlierAmount", Float(5.0f), ParameterKind_Amount},
          {Frizzer::Parameter_RandomSeed, "randomSeed", Int(1), ParameterKind_RandomSeed},
          {Frizzer::Parameter_StrandGroup, "strandGroup", Int(0), ParameterKind_None},
          {Frizzer::Parameter_StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None},
          {Frizzer::Parameter_IsLengthDependent, "isLengthDependent", Bool(false), ParameterKind_None},
          {Frizzer::Parameter_AddOutlierChannel, "addOutlierChannel", Bool(false), ParameterKind_None}}},
        {&Gravity::GetDefinition,
         "Gravity",
         16,
         {{Gravity::Parameter_StrandGroup, "strandGroup", Int(0), ParameterKind_None},
          {Gravity::Parameter_Force, "force", Float(1.0f), ParameterKind_Distance},
          {Gravity::Parameter_Repel, "repel", Float(1.0f), ParameterKind_Distance},
          {Gravity::Parameter_AmountCurve, "amountCurve", FloatArray(), ParameterKind_None},
          {Gravity::Parameter_StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None}}},
        {&GuideClusterer::GetDefinition,
         "GuideCluster",
         5,
         {{GuideClusterer::Parameter_ClusterAmount, "clusterAmount", Float(1.0f), ParameterKind_Amount},
          {GuideClusterer::Parameter_TwistAmount, "twistAmount", Float(0.0f), ParameterKind_Amount},
          {GuideClusterer::Parameter_WispAmount, "wispAmount", Float(10.0f), ParameterKind_Amount},
          {GuideClusterer::Parameter_WispOffset, "wispOffset", Float(0.100000001f), ParameterKind_Distance},
          {GuideClusterer::Parameter_IsUsingWisps, "isUsingWisps", Bool(false), ParameterKind_None},
          {GuideClusterer::Parameter_ClusterCurve, "clusterCurve", FloatArray(), ParameterKind_None},
          {GuideClusterer::Parameter_TwistCurve, "twistCurve", FloatArray(), ParameterKind_None},
          {GuideClusterer::Parameter_StrandGroup, "strandGroup", Int(0), ParameterKind_None}}},
        {&GuideDataGenerator::GetDefinition,
         "GenerateStrandData",
         27,
         {{GuideDataGenerator::Parameter_StrandGroup, "strandGroup", Int(0), ParameterKind_None},
          {GuideDataGenerator::Parameter_RandomSeed, "randomSeed", Int(1), ParameterKind_RandomSeed},
          {GuideDataGenerator::Parameter_GenerationMethod, "generationMethod",
           Enum(0, {L"Constant", L"Random", L"Index", L"StrandLength", L"StrandCurviness", L"StrandDistanceToObject",
                    L"IsInsideObject", L"WorldSpacePosition", L"ObjectSpacePosition", L"SeExpr", L"TextureMap"}),
           ParameterKind_None},
          {GuideDataGenerator::Parameter_NewChannelName, "newChannelName", Text(L"My Channel"), ParameterKind_None},
          {GuideDataGenerator::Parameter_UseTargetValueRange, "useTargetValueRange", Bool(true), ParameterKind_None},
          {GuideDataGenerator::Parameter_MinimumTargetValue, "minimumTargetValue", Float(0.0f), ParameterKind_None},
          {GuideDataGenerator::Parameter_MaximumTargetValue, "maximumTargetValue", Float(1.0f), ParameterKind_None},
          {GuideDataGenerator::Parameter_UseSourceValueRange, "useSourceValueRange", Bool(false), ParameterKind_None},
          {GuideDataGenerator::Parameter_MinimumSourceValue, "minimumSourceValue", Float(0.0f), ParameterKind_None},
          {GuideDataGenerator::Parameter_MaximumSourceValue, "maximumSourceValue", Float(1.0f), ParameterKind_None},
          {GuideDataGenerator::Parameter_NewChannelType, "newChannelType", Int(0), ParameterKind_None},
          {GuideDataGenerator::Parameter_PreviousValueMultiplier, "previousValueMultiplier", Float(0.0f),
           ParameterKind_None},
          {GuideDataGenerator::Parameter_CurrentValueMultiplier, "currentValueMultiplier", Float(1.0f),
           ParameterKind_None},
          {GuideDataGenerator::Parameter_StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None},
          {GuideDataGenerator::Parameter_IsStoringValues, "isStoringValues", Bool(false), ParameterKind_None},
          {GuideDataGenerator::Parameter_StoredValues, "storedValues", FloatArray(), ParameterKind_None},
          {GuideDataGenerator::Parameter_SampleValueCount, "sampleValueCount", Int(1), ParameterKind_None},
          {GuideDataGenerator::Parameter_SeExprValue, "seExprValue", Text(L""), ParameterKind_None},
          {GuideDataGenerator::Parameter_TargetData, "targetData",
           Enum(1, {L"ExistingStrandDataChannel", L"NewStrandDataChannel", L"StrandGroups", L"StrandIds", L"Widths",
                    L"TextureCoordinates", L"StrandRotations"}),
           ParameterKind_None},
          {GuideDataGenerator::Parameter_StoredValueStrandIds, "storedValueStrandIds", IntArray(), ParameterKind_None},
          {GuideDataGenerator::Parameter_StoredValueFirstVertexIndices, "storedValueFirstVertexIndices", IntArray(),
           ParameterKind_None},
          {GuideDataGenerator::Parameter_TargetChannelIndex, "targetChannelIndex", Int(0), ParameterKind_None}}},
        {&GuidesFromCurvesGenerator::GetDefinition,
         "GuidesFromCurves",
         7,
         {{0, "pointCount", Int(10), ParameterKind_Count}}},
        {&GuidesFromHairGenerator::GetDefinition, "GuidesFromHair", 9, {}},
        {&GuidesFromMeshGenerator::GetDefinition,
         "GuidesFromMesh",
         6,
         {{GuidesFromMeshGenerator::Parameter_Distribution, "distribution",
           Enum(7,
                {L"Uniform", L"RandomUV", L"RandomArea", L"RandomFace", L"Vertex", L"Unused", L"FaceCenter", L"Even"}),
           ParameterKind_None},
          {GuidesFromMeshGenerator::Parameter_Count, "count", Int(300), ParameterKind_None},
          {GuidesFromMeshGenerator::Parameter_Length, "length", Float(50.0f), ParameterKind_Distance},
          {GuidesFromMeshGenerator::Parameter_LengthRandomness, "lengthRandomness", Float(0.200000003f),
           ParameterKind_Amount},
          {GuidesFromMeshGenerator::Parameter_PointCount, "pointCount", Int(10), ParameterKind_Count},
          {GuidesFromMeshGenerator::Parameter_RandomSeed, "randomSeed", Int(1), ParameterKind_RandomSeed},
          {GuidesFromMeshGenerator::Parameter_TopologyBasedOrientation, "topologyBasedOrientation", Int(1),
           ParameterKind_None},
          {GuidesFromMeshGenerator::Parameter_DetachRoots, "detachRoots", Int(0), ParameterKind_None},
          {GuidesFromMeshGenerator::Parameter_DetachedRootPositions, "detachedRootPositions", VectorArray(),
           ParameterKind_None},
          {GuidesFromMeshGenerator::Parameter_DetachedRootDirections, "detachedRootDirections", VectorArray(),
           ParameterKind_None},
          {GuidesFromMeshGenerator::Parameter_RememberRoots, "rememberRoots", Int(0), ParameterKind_None}}},
        {&HairAnimationCache::GetDefinition,
         "HairAnimationCache",
         25,
         {{HairAnimationCache::Parameter_FilePath, "filePath", Text(L""), ParameterKind_FilePath},
          {HairAnimationCache::Parameter_TimeOffset, "timeOffset", Float(0.0f), ParameterKind_Time},
          {HairAnimationCache::Parameter_TimeScale, "timeScale", Float(1.0f), ParameterKind_Amount},
          {HairAnimationCache::Parameter_ApplyAmount, "applyAmount", Float(1.0f), ParameterKind_Amount},
          {HairAnimationCache::Parameter_StrandGroup, "strandGroup", Int(0), ParameterKind_None},
          {HairAnimationCache::Parameter_StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None},
          {HairAnimationCache::Parameter_ImportWidths, "importWidths", Bool(false), ParameterKind_None},
          {HairAnimationCache::Parameter_ImportTextureCoordinates, "importTextureCoordinates", Bool(false),
           ParameterKind_None},
          {HairAnimationCache::Parameter_ImportChannelData, "importChannelData", Bool(true), ParameterKind_None},
          {HairAnimationCache::Parameter_ImportStrandGroups, "importStrandGroups", Bool(false), ParameterKind_None},
          {HairAnimationCache::Parameter_ImportStrandIds, "importStrandIds", Bool(true), ParameterKind_None},
          {HairAnimationCache::Parameter_OverwriteInput, "overwriteInput", Bool(false), ParameterKind_None}}},
        {&HairClusterer::GetDefinition,
         "HairCluster",
         13,
         {{0, "clusterCount", Int(500), ParameterKind_None},
          {1, "randomSeed", Int(1), ParameterKind_RandomSeed},
          {2, "clusterCurve", FloatArray(), ParameterKind_None},
          {3, "distanceThreshold", Float(999.0f), ParameterKind_None},
          {4, "useUv", Bool(false), ParameterKind_None},
          {5, "strandGroup", Int(0), ParameterKind_None}}},
        {&HairFromGuidesGenerator::GetDefinition,
         "HairFromGuides",
         8,
         {{HairFromGuidesGenerator::Parameter_Distribution, "distribution",
           Enum(7, {L"Uniform", L"RandomUV", L"RandomArea", L"RandomFace", L"Vertex", L"CopyInput", L"FaceCenter",
                    L"Even"}),
           ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_ViewCount, "viewCount", Int(1000), ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_RenderCount, "renderCount", Int(10000), ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_GuideArea, "guideArea",
           Enum(2, {L"NClosestGuides", L"Barycentric", L"Circle"}), ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_GuideAreaBarycentricTriangulationType,
           "guideAreaBarycentricTriangulationType",
           Enum(0, {L"DistributionMesh", L"NearestNeighbourTriangulation", L"ManualTriangulation"}),
           ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_GuideAreaCircleThroughNearest, "guideAreaCircleThroughNearest",
           Bool(true), ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_GuideAreaCircleRadius, "guideAreaCircleRadius", Float(5.0f),
           ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_Interpolation2, "interpolation2",
           Enum(1, {L"Polar", L"Affine", L"Segment"}), ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_Interpolation, "interpolation",
           Enum(2, {L"Polar", L"Affine", L"Barycentric", L"Segment", L"Unused"}), ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_InterpolationGuideCount, "interpolationGuideCount", Int(3),
           ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_TopologyBasedOrientation, "topologyBasedOrientation", Int(1),
           ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_UseGuideProximity, "useGuideProximity", Bool(false), ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_GuideProximityDistance, "guideProximityDistance", Float(50.0f),
           ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_UseGuideFaces, "useGuideFaces", Bool(false), ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_GuideFacesIterationCount, "guideFacesIterationCount", Int(1),
           ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_InterpolateGuidesInUvSpace, "interpolateGuidesInUvSpace", Bool(false),
           ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_GeneratePerStrandData, "generatePerStrandData", Bool(true),
           ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_GeneratePerVertexData, "generatePerVertexData", Bool(false),
           ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_DisplacementMapMinimumValue, "displacementMapMinimumValue", Float(0.0f),
           ParameterKind_None},
          {HairFromGuidesGenerator::Parameter_TextureGenerationMethod, "textureGenerationMethod",
           Enum(1, {L"None", L"InheritFromBase", L"FlatMap"}), ParameterKind_None}}},
        {&HairFromMeshStripsGenerator::GetDefinition,
         "HairFromMeshStrips",
         37,
         {{HairFromMeshStripsGenerator::InheritTextureCoordinatesFromStrips, "inheritTextureCoordinatesFromStrips",
           Bool(true), ParameterKind_None},
          {HairFromMeshStripsGenerator::Distribution, "distribution", Int(2), ParameterKind_None},
          {HairFromMeshStripsGenerator::HairsPerStrip, "hairsPerStrip", Int(100), ParameterKind_None},
          {HairFromMeshStripsGenerator::Volume, "volume", Float(0.0f), ParameterKind_None},
          {HairFromMeshStripsGenerator::VolumeNormalBias, "volumeNormalBias", Float(0.0f), ParameterKind_None},
          {HairFromMeshStripsGenerator::PointsPerStrand, "pointsPerStrand", Int(5), ParameterKind_None},
          {HairFromMeshStripsGenerator::RandomSeed, "randomSeed", Int(1), ParameterKind_RandomSeed},
          {HairFromMeshStripsGenerator::AddStripIdChannel, "addStripIdChannel", Bool(false), ParameterKind_None}}},
        {&Lengthener::GetDefinition,
         "Length",
         10,
         {{Lengthener::Parameter_Value, "value", Float(1.0f), ParameterKind_Amount},
          {Lengthener::Parameter_Randomize, "randomize", Float(0.0f), ParameterKind_Amount},
          {Lengthener::Parameter_RandomSeed, "randomSeed", Int(1), ParameterKind_RandomSeed},
          {Lengthener::Parameter_StrandGroup, "strandGroup", Int(0), ParameterKind_None},
          {Lengthener::Parameter_MinimumValue, "minimumValue", Float(0.00100000005f), ParameterKind_Amount},
          {Lengthener::Parameter_MaximumValue, "maximumValue", Float(99999.0f), ParameterKind_Amount},
          {Lengthener::Parameter_StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None},
          {Lengthener::Parameter_UseScaling, "useScaling", Bool(false), ParameterKind_None},
          {Lengthener::Parameter_SetAbsoluteLength, "setAbsoluteLength", Bool(false), ParameterKind_None}}},
        {&MeshFromHairGenerator::GetDefinition,
         "MeshFromStrands",
         11,
         {{0, "meshType", Enum(1, {L"Cylindrical", L"Ribbon", L"ProxyMesh"}), ParameterKind_None},
          {1, "strandGroup", Int(0), ParameterKind_None},
          {2, "randomSeed", Int(1), ParameterKind_None},
          {3, "strandGroupPattern", Text(L""), ParameterKind_None},
          {4, "conformToSurface", Enum(0, {L"IgnoreSurface", L"SurfaceNormal"}), ParameterKind_None}}},
        {&Multiplier::GetDefinition,
         "Multiplier",
         20,
         {{Multiplier::Parameter_RandomSeed, "randomSeed", Int(1), ParameterKind_RandomSeed},
          {Multiplier::Parameter_StrandGroup, "strandGroup", Int(0), ParameterKind_None},
          {Multiplier::Parameter_Probability, "probability", Float(1.0f), ParameterKind_Amount},
          {Multiplier::Parameter_Copies, "copies", Int(3), ParameterKind_None},
          {Multiplier::Parameter_CopiesViewPercent, "copiesViewPercent", Int(100), ParameterKind_None},
          {Multiplier::Parameter_SpreadCurve, "spreadCurve", FloatArray(), ParameterKind_None},
          {Multiplier::Parameter_SpreadRoot, "spreadRoot", Float(0.0f), ParameterKind_None},
          {Multiplier::Parameter_SpreadTip, "spreadTip", Float(3.0f), ParameterKind_None},
          {Multiplier::Parameter_FluffCurve, "fluffCurve", FloatArray(), ParameterKind_None},
          {Multiplier::Parameter_FluffRoot, "fluffRoot", Float(0.0f), ParameterKind_None},
          {Multiplier::Parameter_FluffTip, "fluffTip", Float(3.0f), ParameterKind_None},
          {Multiplier::Parameter_ShiftCurve, "shiftCurve", FloatArray(), ParameterKind_None},
          {Multiplier::Parameter_ShiftRoot, "shiftRoot", Float(0.0f), ParameterKind_None},
          {Multiplier::Parameter_ShiftTip, "shiftTip", Float(0.0f), ParameterKind_None},
          {Multiplier::Parameter_Twist, "twist", Float(0.0f), ParameterKind_None},
          {Multiplier::Parameter_TwistCurve, "twistCurve", FloatArray(), ParameterKind_None},
          {Multiplier::Parameter_StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None},
          {Multiplier::Parameter_PreserveStrandLengths, "preserveStrandLengths", Bool(false), ParameterKind_None},
          {Multiplier::Parameter_PreserveOriginalStrand, "preserveOriginalStrand", Bool(false), ParameterKind_None},
          {Multiplier::Parameter_ResultStrandGroup, "resultStrandGroup", Int(0), ParameterKind_None},
          {Multiplier::Parameter_GroundGenStrands, "groundGenStrands", Bool(false), ParameterKind_None}}},
        {&NormalizeStrands::GetDefinition,
         "NormalizeStrands",
         32,
         {{NormalizeStrands::StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None},
          {NormalizeStrands::Resolution, "resolution", Int(50), ParameterKind_Count},
          {NormalizeStrands::SmoothingRadius, "smoothingRadius", Int(3), ParameterKind_Count},
          {NormalizeStrands::SmoothingIterations, "smoothingIterations", Int(0), ParameterKind_Count},
          {NormalizeStrands::Amount, "amount", Float(1.0f), ParameterKind_Amount},
          {NormalizeStrands::GridSize, "gridSize", Float(0.0f), ParameterKind_Distance},
          {NormalizeStrands::Version, "version", Int(0), ParameterKind_None},
          {NormalizeStrands::Radius, "radius", Float(0.100000001f), ParameterKind_None},
          {NormalizeStrands::NearestCount, "nearestCount", Int(20), ParameterKind_None}}},
        {&Oscillator::GetDefinition,
         "Oscillator",
         35,
         {{Oscillator::StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None},
          {Oscillator::Amount, "amount", Float(1.0f), ParameterKind_None},
          {Oscillator::Damping, "damping", Float(0.300000012f), ParameterKind_None},
          {Oscillator::TimeScale, "timeScale", Float(1.0f), ParameterKind_None},
          {Oscillator::Stiffness, "stiffness", Float(1.0f), ParameterKind_None},
          {Oscillator::Inertia, "inertia", Float(0.100000001f), ParameterKind_None},
          {Oscillator::Gravity, "gravity", Vector(0.0f, 0.0f, 0.0f), ParameterKind_None},
          {Oscillator::IterationCount, "iterationCount", Int(4), ParameterKind_None}}},
        {&Propagator::GetDefinition,
         "Propagation",
         21,
         {{Propagator::GenerationMethod, "generationMethod", Enum(1, {L"Uniform", L"Random", L"Vertex"}),
           ParameterKind_None},
          {Propagator::Count, "count", Int(50), ParameterKind_None},
          {Propagator::VerticesPerRootCount, "verticesPerRootCount", Int(4), ParameterKind_None},
          {Propagator::StrandGroup, "strandGroup", Int(0), ParameterKind_None},
          {Propagator::CountPerStrand, "countPerStrand", Bool(true), ParameterKind_None},
          {Propagator::RandomSeed, "randomSeed", Int(1), ParameterKind_RandomSeed},
          {Propagator::LowRange, "lowRange", Float(0.0f), ParameterKind_None},
          {Propagator::HighRange, "highRange", Float(1.0f), ParameterKind_None},
          {Propagator::LengthRelativeToBaseStrand, "lengthRelativeToBaseStrand", Bool(false), ParameterKind_None},
          {Propagator::FaceSurface, "faceSurface", Bool(true), ParameterKind_None},
          {Propagator::SideCount, "sideCount", Int(2), ParameterKind_None},
          {Propagator::Twist, "twist", Float(0.0f), ParameterKind_None},
          {Propagator::TwistRandomness, "twistRandomness", Float(0.100000001f), ParameterKind_None},
          {Propagator::TwistCurve, "twistCurve", FloatArray(), ParameterKind_None},
          {Propagator::Fanning, "fanning", Float(0.0f), ParameterKind_None},
          {Propagator::FanningRandomness, "fanningRandomness", Float(0.0f), ParameterKind_None},
          {Propagator::FanningCurve, "fanningCurve", FloatArray(), ParameterKind_None},
          {Propagator::Length, "length", Float(10.0f), ParameterKind_None},
          {Propagator::LengthRandomness, "lengthRandomness", Float(0.200000003f), ParameterKind_None},
          {Propagator::LengthCurve, "lengthCurve", FloatArray(), ParameterKind_None},
          {Propagator::DistributionCurve, "distributionCurve", FloatArray(), ParameterKind_None},
          {Propagator::ResultStrandGroup, "resultStrandGroup", Int(1), ParameterKind_None},
          {Propagator::StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None},
          {Propagator::OperatorIdParameter, "operatorId", Int(0), ParameterKind_None},
          {Propagator::PerStrandSideIndices, "perStrandSideIndices", IntArray(), ParameterKind_None},
          {Propagator::StrandSideTwistCurveKnotCounts, "strandSideTwistCurveKnotCounts", IntArray(),
           ParameterKind_None},
          {Propagator::StrandSideTwistCurvesPositionsCounts, "strandSideTwistCurvesPositionsCounts", FloatArray(),
           ParameterKind_None},
          {Propagator::StrandSideTwistCurvesValues, "strandSideTwistCurvesValues", FloatArray(), ParameterKind_None},
          {Propagator::StrandSideTwistCurvesInterpolations, "strandSideTwistCurvesInterpolations", IntArray(),
           ParameterKind_None},
          {Propagator::StrandSideFanningCurveKnotCounts, "strandSideFanningCurveKnotCounts", IntArray(),
           ParameterKind_None},
          {Propagator::StrandSideFanningCurvesPositions, "strandSideFanningCurvesPositions", FloatArray(),
           ParameterKind_None},
          {Propagator::StrandSideFanningCurvesValues, "strandSideFanningCurvesValues", FloatArray(),
           ParameterKind_None},
          {Propagator::StrandSideFanningCurvesInterpolations, "strandSideFanningCurvesInterpolations", IntArray(),
           ParameterKind_None},
          {Propagator::StrandSideLengthCurveKnotCounts, "strandSideLengthCurveKnotCounts", IntArray(),
           ParameterKind_None},
          {Propagator::StrandSideLengthCurvesPositions, "strandSideLengthCurvesPositions", FloatArray(),
           ParameterKind_None},
          {Propagator::StrandSideLengthCurvesValues, "strandSideLengthCurvesValues", FloatArray(), ParameterKind_None},
          {Propagator::StrandSideLengthCurvesInterpolations, "strandSideLengthCurvesInterpolations", IntArray(),
           ParameterKind_None},
          {Propagator::StrandSideDistributionCurveKnotCounts, "strandSideDistributionCurveKnotCounts", IntArray(),
           ParameterKind_None},
          {Propagator::StrandSideDistributionCurvesPositions, "strandSideDistributionCurvesPositions", FloatArray(),
           ParameterKind_None},
          {Propagator::StrandSideDistributionCurvesValues, "strandSideDistributionCurvesValues", FloatArray(),
           ParameterKind_None},
          {Propagator::StrandSideDistributionCurvesInterpolations, "strandSideDistributionCurvesInterpolations",
           IntArray(), ParameterKind_None},
          {Propagator::PerStrandSideTwists, "perStrandSideTwists", FloatArray(), ParameterKind_None},
          {Propagator::PerStrandSideTwistsRandomness, "perStrandSideTwistsRandomness", FloatArray(),
           ParameterKind_None},
          {Propagator::PerStrandSideFannings, "perStrandSideFannings", FloatArray(), ParameterKind_None},
          {Propagator::PerStrandSideFanningsRandomness, "perStrandSideFanningsRandomness", FloatArray(),
           ParameterKind_None},
          {Propagator::PerStrandSideLengths, "perStrandSideLengths", FloatArray(), ParameterKind_None},
          {Propagator::PerStrandSideLengthsRandomness, "perStrandSideLengthsRandomness", FloatArray(),
           ParameterKind_None},
          {Propagator::DistributionChannel, "distributionChannel", Int(0), ParameterKind_None},
          {Propagator::TextureMappingMethodParameter, "textureMappingMethod",
           Enum(0, {L"None", L"InheritFromBaseStrand", L"FlatMap"}), ParameterKind_None}}},
        {&Scatter::GetDefinition,
         "Scatter",
         38,
         {{Scatter::RandomSeed, "randomSeed", Int(1), ParameterKind_RandomSeed},
          {Scatter::StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None},
          {Scatter::UseBaseStrandShape, "useBaseStrandShape", Bool(true), ParameterKind_None},
          {Scatter::DistributionMethodParameter, "distributionMethod", Enum(0, {L"Random", L"Channel", L"Map"}),
           ParameterKind_None},
          {Scatter::IgnoredStrandsChannels, "ignoredStrandsChannels", Bool(true), ParameterKind_None},
          {Scatter::IgnoredStrandsTextureCoordinates, "ignoredStrandsTextureCoordinates", Bool(true),
           ParameterKind_None},
          {Scatter::PerVertexChannels, "perVertexChannels", Bool(true), ParameterKind_None},
          {Scatter::PerVertexTextureCoordinates, "perVertexTextureCoordinates", Bool(true), ParameterKind_None},
          {Scatter::PerStrandChannels, "perStrandChannels", Enum(3, {L"None", L"Input", L"Scattered", L"Both"}),
           ParameterKind_None},
          {Scatter::PerStrandTextureCoordinates, "perStrandTextureCoordinates",
           Enum(3, {L"Drop", L"FromBase", L"FromScattered", L"Both"}), ParameterKind_None},
          {Scatter::SeparatePerStrandTextureCoordinates, "separatePerStrandTextureCoordinates", Bool(false),
           ParameterKind_None},
          {Scatter::SeparatePerVertexTextureCoordinates, "separatePerVertexTextureCoordinates", Bool(false),
           ParameterKind_None},
          {Scatter::TargetWidthMethodParameter, "targetWidthMethod",
           Enum(2, {L"Reference", L"InputWidth", L"Proportional"}), ParameterKind_None},
          {Scatter::TextureCoordinateGenerationMethodParameter, "textureCoordinateGenerationMethod",
           Enum(0, {L"None", L"CopyReference", L"CopyInput", L"Atlas"}), ParameterKind_None},
          {Scatter::TextureAtlasGenerationMethodParameter, "textureAtlasGenerationMethod",
           Enum(0, {L"PerReferenceHair", L"PerStrandGroup", L"Channel"}), ParameterKind_None},
          {Scatter::TextureAtlasScalingMethodParameter, "textureAtlasScalingMethod",
           Enum(1, {L"None", L"Reference", L"Input"}), ParameterKind_None},
          {Scatter::TextureAtlasMaxIslandCount, "textureAtlasMaxIslandCount", Int(2), ParameterKind_None},
          {Scatter::UseInputStrandGroups, "useInputStrandGroups", Bool(false), ParameterKind_None},
          {Scatter::OutputShapeMethodParameter, "outputShapeMethod",
           Enum(1, {L"Reference", L"Input", L"AdoptInputShape", L"EnvelopAverage"}), ParameterKind_None}}},
        {&StrandRotator::GetDefinition,
         "RotateStrands",
         15,
         {{StrandRotator::Parameter_GlobalAngle, "globalAngle", Float(0.0f), ParameterKind_Angle},
          {StrandRotator::Parameter_GlobalChaos, "globalChaos", Float(0.0f), ParameterKind_Amount},
          {StrandRotator::Parameter_FaceCoordinate, "faceCoordinate", Bool(false), ParameterKind_None},
          {StrandRotator::Parameter_RandomSeed, "randomSeed", Int(1), ParameterKind_RandomSeed},
          {StrandRotator::Parameter_StrandGroup, "strandGroup", Int(0), ParameterKind_None},
          {StrandRotator::Parameter_OrientBasedOnStrandShape, "orientBasedOnStrandShape", Bool(false),
           ParameterKind_None},
          {StrandRotator::Parameter_StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None},
          {StrandRotator::Parameter_UseLastPointForStrandVector, "useLastPointForStrandVector", Bool(true),
           ParameterKind_None},
          {StrandRotator::Parameter_PointIndexForStrandVector, "pointIndexForStrandVector", Int(3),
           ParameterKind_None}}},
        {&Symmetry::GetDefinition,
         "Symmetry",
         18,
         {{0, "useIgnoreDistance", Bool(false), ParameterKind_None},
          {1, "ignoreDistance", Float(1.0f), ParameterKind_Distance},
          {2, "strandGroupPattern", Text(L""), ParameterKind_None}}},
        {&WidthChanger::GetDefinition,
         "ChangeWidth",
         36,
         {{WidthChanger::Parameter_StrandGroupPattern, "strandGroupPattern", Text(L""), ParameterKind_None},
          {WidthChanger::Parameter_Width, "width", Float(1.0f), ParameterKind_Distance},
          {WidthChanger::Parameter_WidthCurve, "widthCurve", FloatArray(), ParameterKind_None},
          {WidthChanger::Parameter_Randomize, "randomize", Float(0.0f), ParameterKind_Amount},
          {WidthChanger::Parameter_RandomSeed, "randomSeed", Int(1), ParameterKind_RandomSeed},
          {WidthChanger::Parameter_UseAbsoluteLength, "useAbsoluteLength", Bool(false), ParameterKind_None},
          {WidthChanger::Parameter_UseLongestStrandLength, "useLongestStrandLength", Bool(false), ParameterKind_None},
          {WidthChanger::Parameter_AbsoluteLength, "absoluteLength", Float(50.0f), ParameterKind_Distance}}},
        {&Zantiv::Plugins::Hirsuvel::GetShellsOperatorDefinition,
         "Shells",
         17,
         {{0, "cutPenetratingStrands", Bool(false), ParameterKind_None}}},
        {&Zantiv::Plugins::Hirsuvel::GetRenderSettingsOperatorDefinition,
         "RenderSettings",
         12,
         {{0, "radius", Float(0.5f), ParameterKind_Distance},
          {1, "radiusCurve", FloatArray(), ParameterKind_None},
          {2, "strandGroup", Int(0), ParameterKind_None}}},
    };
    return rows;
}

bool SameFloat(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

void ExpectDefault(const ParameterDefinition& parameter, const Default& expected)
{
    ASSERT_EQ(parameter.type, expected.type);
    const ParameterValue& value = parameter.defaultValue;
    switch (expected.type)
    {
    case ParameterType_Int:
        EXPECT_EQ(value.GetInt(), expected.value.GetInt());
        break;
    case ParameterType_Float:
        EXPECT_TRUE(SameFloat(value.GetFloat(), expected.value.GetFloat())) << value.GetFloat();
        break;
    case ParameterType_Bool:
        EXPECT_EQ(value.GetBool(), expected.value.GetBool());
        break;
    case ParameterType_String:
        EXPECT_EQ(std::wstring(value.GetString() != nullptr ? value.GetString() : L"<absent>"),
                  std::wstring(expected.value.GetString()));
        break;
    case ParameterType_Vector3:
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_TRUE(SameFloat(value.GetVector3()[k], expected.value.GetVector3()[k])) << k;
        }
        break;
    default:
        break;
    }
    EXPECT_EQ(parameter.valueEnumerationEntries, expected.entries);
}

TEST(OperatorDefinitionTable, EveryParameterAsTabled)
{
    for (const OperatorRow& row : Operators())
    {
        SCOPED_TRACE(row.name);
        const OperatorDefinition& definition = row.definition();
        EXPECT_STREQ(definition.GetName(), row.name);
        EXPECT_EQ(int(definition.type), row.id);
        ASSERT_EQ(definition.GetParameterCount(), int(row.parameters.size()));
        const ParameterContainer container(definition);
        for (std::size_t i = 0; i < row.parameters.size(); ++i)
        {
            const ParameterRow& parameter = row.parameters[i];
            SCOPED_TRACE(parameter.name);
            EXPECT_EQ(parameter.index, int(i)) << "the index constant does not follow the definition's order";
            EXPECT_EQ(container.GetParameterIndex(parameter.name), parameter.index);
            ASSERT_GE(parameter.index, 0);
            ASSERT_LT(parameter.index, definition.GetParameterCount());
            const ParameterDefinition& defined = definition.parameters[std::size_t(parameter.index)];
            EXPECT_STREQ(defined.name, parameter.name);
            EXPECT_EQ(defined.kind, parameter.kind);
            ExpectDefault(defined, parameter.expected);
        }
    }
}

// All definitions live in one library: ids and names are unique, and each is found by both.
TEST(OperatorDefinitionTable, AllRegisterTogether)
{
    OperatorDefinitionLibraryBase library(L".test", "TestGroom", L"Test", L"Grooms", "HV_NO_SUCH_VAR");
    for (const OperatorRow& row : Operators())
    {
        EXPECT_NO_THROW(library.AddDefinition(row.definition())) << row.name;
    }
    for (const OperatorRow& row : Operators())
    {
        const OperatorDefinition* found = library.FindDefinition(row.name);
        ASSERT_NE(found, nullptr) << row.name;
        EXPECT_EQ(int(found->type), row.id);
        EXPECT_EQ(library.GetDefinition(OperatorType(row.id)), found) << row.name;
    }
}

} // namespace OperatorDefinitionTableTests
