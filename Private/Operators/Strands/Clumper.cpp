#include "Private/Operators/Strands/Clumper.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"

#include <algorithm>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

const Core::OperatorDefinition& Clumper::GetDefinition()
{
    using namespace Core;
    const auto floatValue = [](const char* name, float value, ParameterKind kind)
    { return ParameterDefinition(name, ParameterType_Float, ParameterValue(value), kind); };
    const auto intValue = [](const char* name, int value, ParameterKind kind)
    { return ParameterDefinition(name, ParameterType_Int, ParameterValue(value), kind); };
    const auto boolValue = [](const char* name, bool value)
    { return ParameterDefinition(name, ParameterType_Bool, ParameterValue(value), ParameterKind_None); };
    const auto array = [](const char* name, ParameterType type)
    { return ParameterDefinition(name, type, ParameterValue(), ParameterKind_None); };
    static const OperatorDefinition definition(
        "Clump", OperatorId,
        {floatValue("amount", 1.0f, ParameterKind_None),
         floatValue("twist", 0.0f, ParameterKind_Angle),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         intValue("randomSeed", 1, ParameterKind_RandomSeed),
         array("clumpBarycentricCoordinates", ParameterType_Vector3Array),
         array("clumpFaceIndices", ParameterType_IntArray),
         array("rootBarycentricCoordinates", ParameterType_Vector3Array),
         array("rootFaceIndices", ParameterType_IntArray),
         array("rootClosestClumpIndices", ParameterType_IntArray),
         array("perClumpIndices", ParameterType_IntArray),
         array(ClumpAmountCurvesKnotCountsParameterName, ParameterType_IntArray),
         array(ClumpAmountCurvesPositionsParameterName, ParameterType_FloatArray),
         array(ClumpAmountCurvesValuesParameterName, ParameterType_FloatArray),
         array(ClumpAmountCurvesInterpolationsParameterName, ParameterType_IntArray),
         array(ClumpTwistCurvesKnotCountsParameterName, ParameterType_IntArray),
         array(ClumpTwistCurvesPositionsParameterName, ParameterType_FloatArray),
         array(ClumpTwistCurvesValuesParameterName, ParameterType_FloatArray),
         array(ClumpTwistCurvesInterpolationsParameterName, ParameterType_IntArray),
         array("perClumpAmounts", ParameterType_FloatArray),
         array("perClumpTwists", ParameterType_FloatArray),
         array("clumpPatternIndices", ParameterType_IntArray),
         array("perClumpPatternIndices", ParameterType_IntArray),
         floatValue("flyawayFraction", 0.05f, ParameterKind_Amount),
         floatValue("flyawayAmount", 0.1f, ParameterKind_None),
         floatValue("rootBlendingPosition", 0.1f, ParameterKind_None),
         boolValue("roundClumps", false),
         boolValue("setClumpSize", false),
         floatValue("clumpSize", 10.0f, ParameterKind_None),
         intValue("clumpCreateMethod", 0, ParameterKind_None),
         array("clumpCenterGuideIds", ParameterType_IntArray),
         boolValue("addClumpIndexChannel", false),
         boolValue("preserveStrandLengths", false),
         boolValue("attractToClosestStemPoint", false),
         intValue("maximumClosestRegionClumpCandidates", 10, ParameterKind_None),
         boolValue("setGuideClumpShapes", true),
         floatValue("regionDifferenceThreshold", 0.05f, ParameterKind_None),
         floatValue("clumpPatternRotation", 0.0f, ParameterKind_None),
         boolValue("useUvSpace", false),
         intValue("uvMappingChannel", 0, ParameterKind_None),
         boolValue("respectHairParts", false),
         array("clumpRegionIds", ParameterType_IntArray)});
    return definition;
}

const std::set<int>& Clumper::GetClumpDataParameterIds()
{
    static const std::set<int> ids{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 29, 40};
    return ids;
}

Clumper::Clumper()
    : ParameterContainer(GetDefinition())
{
}

Clumper::Circularizer::Circularizer(int angularSampleCount)
{
    if (!ZANTIV_CHECK(angularSampleCount >= 1))
    {
        angularSampleCount = 1;
    }
    angularSamples.assign(std::size_t(angularSampleCount), 0.0f);
}

void Clumper::Circularizer::AddPoint(float x, float y)
{
    points.emplace_back(x, y);
}

void Clumper::Circularizer::Finish()
{
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (const auto& point : points)
    {
        sumX += point.first;
        sumY += point.second;
    }
    if (!points.empty())
    {
        centerX = sumX / float(points.size());
        centerY = sumY / float(points.size());
    }
    float largest = 0.0f;
    for (const auto& point : points)
    {
        const float dx = point.first - centerX;
        const float dy = point.second - centerY;
        largest = std::max(largest, dx * dx + dy * dy);
    }
    radius = largest <= 1e-5f ? 1e-5f : std::sqrt(largest);
    std::fill(angularSamples.begin(), angularSamples.end(), radius / 2.0f);
    points.clear();
    points.shrink_to_fit();
}

namespace
{
// Checks that counts knots (in order) fit the three knot arrays; reported and raised as std::out_of_range when not.
void CheckKnotArrays(const Span<const std::int32_t>& counts, int recordCount, int positions, int values,
                     int interpolations)
{
    std::int64_t needed = 0;
    for (int i = 0; i < recordCount && i < counts.size(); ++i)
    {
        const int count = counts[i];
        if (count < 0)
        {
            RaiseAssertFailure<std::out_of_range>("0 <= index && index < size()", "", ZANTIV_LOCATION);
        }
        needed += count;
    }
    if (needed > positions || needed > values || needed > interpolations)
    {
        RaiseAssertFailure<std::out_of_range>("0 <= index && index < size()", "", ZANTIV_LOCATION);
    }
}
} // namespace

void Clumper::LoadClumpPositions()
{
    clumpSurfacePositions_.clear();
    const Span<const std::int32_t> faces = GetIntArraySpan(Parameter_ClumpFaceIndices);
    const Span<const Core::Vector3> coordinates = GetVector3ArraySpan(Parameter_ClumpBarycentricCoordinates);
    for (int i = 0; i < faces.size() && i < coordinates.size(); ++i)
    {
        clumpSurfacePositions_.push_back(MeshSurfacePosition{faces[i], coordinates[i]});
    }
}

void Clumper::LoadRootPositions()
{
    rootSurfacePositions_.clear();
    rootClosestClumpIndices_.clear();
    const Span<const std::int32_t> faces = GetIntArraySpan(Parameter_RootFaceIndices);
    const Span<const Core::Vector3> coordinates = GetVector3ArraySpan(Parameter_RootBarycentricCoordinates);
    const Span<const std::int32_t> clumps = GetIntArraySpan(Parameter_RootClosestClumpIndices);
    for (int i = 0; i < faces.size() && i < coordinates.size() && i < clumps.size(); ++i)
    {
        rootSurfacePositions_.push_back(MeshSurfacePosition{faces[i], coordinates[i]});
        rootClosestClumpIndices_.push_back(clumps[i]);
    }
}

// Region ids are saved with the clumps: one per clump, or none.
void Clumper::LoadClumpRegionIds()
{
    clumpRegionIds_.clear();
    const Span<const std::int32_t> regions = GetIntArraySpan(Parameter_ClumpRegionIds);
    if (regions.size() == GetClumpCount())
    {
        for (int i = 0; i < regions.size(); ++i)
        {
            clumpRegionIds_.push_back(unsigned(regions[i]));
        }
    }
    else if (!regions.empty())
    {
        ZANTIV_LOG_WARNING("Clump region ids are left out because there are {} for {} clumps", regions.size(),
                           GetClumpCount());
    }
}

void Clumper::LoadPerClumpRecords(const Span<const std::int32_t>& perClumpIndices)
{
    perClumpData_.clear();
    const Span<const float> amounts = GetFloatArraySpan(Parameter_PerClumpAmounts);
    const Span<const float> twists = GetFloatArraySpan(Parameter_PerClumpTwists);
    const Span<const std::int32_t> patterns = GetIntArraySpan(Parameter_PerClumpPatternIndices);
    int stream = 0;
    for (int i = 0; i < perClumpIndices.size() && i < amounts.size() && i < twists.size() && stream < patterns.size();
         ++i)
    {
        PerClumpData& record = perClumpData_[perClumpIndices[i]];
        record.amount = amounts[i];
        record.twist = twists[i];
        const int count = patterns[stream++];
        for (int k = 0; k < count && stream < patterns.size(); ++k)
        {
            record.patternIndices.push_back(patterns[stream++]);
        }
    }
}

void Clumper::LoadClumpCurves(const Span<const std::int32_t>& perClumpIndices, const Span<const std::int32_t>& counts,
                              int positionsId, int valuesId, int interpolationsId, bool amountCurves)
{
    const Span<const float> positions = GetFloatArraySpan(positionsId);
    const Span<const float> values = GetFloatArraySpan(valuesId);
    const Span<const std::int32_t> interpolations = GetIntArraySpan(interpolationsId);
    int knot = 0;
    for (int i = 0; i < perClumpIndices.size() && i < counts.size(); ++i)
    {
        std::vector<CurveDiagramData::Knot> knots;
        for (int k = 0; k < counts[i]; ++k, ++knot)
        {
            knots.push_back(CurveDiagramData::Knot{positions[knot], values[knot], k, interpolations[knot]});
        }
        PerClumpData& record = perClumpData_[perClumpIndices[i]];
        (amountCurves ? record.amountCurveKnots : record.twistCurveKnots) = std::move(knots);
    }
}

void Clumper::LoadClumpsFromParameters()
{
    const Span<const std::int32_t> perClumpIndices = GetIntArraySpan(Parameter_PerClumpIndices);
    const Span<const std::int32_t> amountCounts = GetIntArraySpan(ClumpAmountCurveKnotCounts);
    const Span<const std::int32_t> twistCounts = GetIntArraySpan(ClumpTwistCurveKnotCounts);
    CheckKnotArrays(amountCounts, perClumpIndices.size(),
                    GetFloatArraySpan(Parameter_ClumpAmountCurvesPositions).size(),
                    GetFloatArraySpan(Parameter_ClumpAmountCurvesValues).size(),
                    GetIntArraySpan(Parameter_ClumpAmountCurvesInterpolations).size());
    CheckKnotArrays(twistCounts, perClumpIndices.size(), GetFloatArraySpan(Parameter_ClumpTwistCurvesPositions).size(),
                    GetFloatArraySpan(Parameter_ClumpTwistCurvesValues).size(),
                    GetIntArraySpan(Parameter_ClumpTwistCurvesInterpolations).size());

    LoadClumpPositions();
    LoadRootPositions();
    LoadClumpRegionIds();
    LoadPerClumpRecords(perClumpIndices);
    LoadClumpCurves(perClumpIndices, amountCounts, Parameter_ClumpAmountCurvesPositions,
                    Parameter_ClumpAmountCurvesValues, Parameter_ClumpAmountCurvesInterpolations, true);
    LoadClumpCurves(perClumpIndices, twistCounts, Parameter_ClumpTwistCurvesPositions, Parameter_ClumpTwistCurvesValues,
                    Parameter_ClumpTwistCurvesInterpolations, false);

    for (int id : {4, 5, 6, 7, 8, 9, 18, 19, 21, 40})
    {
        ClearParameterArrays(id);
    }
    ClearSubClumps();
}

void Clumper::StoreClumpsToParameters()
{
    std::vector<std::int32_t> faces;
    std::vector<Core::Vector3> coordinates;
    for (const MeshSurfacePosition& position : clumpSurfacePositions_)
    {
        faces.push_back(position.faceIndex);
        coordinates.push_back(position.barycentricCoordinate);
    }
    SetIntArray(Parameter_ClumpFaceIndices, MakeSpan(faces));
    SetVector3Array(Parameter_ClumpBarycentricCoordinates, MakeSpan(coordinates));

    faces.clear();
    coordinates.clear();
    for (const MeshSurfacePosition& position : rootSurfacePositions_)
    {
        faces.push_back(position.faceIndex);
        coordinates.push_back(position.barycentricCoordinate);
    }
    SetIntArray(Parameter_RootFaceIndices, MakeSpan(faces));
    SetVector3Array(Parameter_RootBarycentricCoordinates, MakeSpan(coordinates));
    SetIntArray(Parameter_RootClosestClumpIndices, MakeSpan(rootClosestClumpIndices_));

    std::vector<std::int32_t> regions(clumpRegionIds_.begin(), clumpRegionIds_.end());
    SetIntArray(Parameter_ClumpRegionIds, MakeSpan(regions));

    std::vector<std::int32_t> indices;
    std::vector<float> amounts;
    std::vector<float> twists;
    std::vector<std::int32_t> patterns;
    std::vector<std::int32_t> amountCounts;
    std::vector<float> amountPositions;
    std::vector<float> amountValues;
    std::vector<std::int32_t> amountInterpolations;
    std::vector<std::int32_t> twistCounts;
    std::vector<float> twistPositions;
    std::vector<float> twistValues;
    std::vector<std::int32_t> twistInterpolations;
    for (const auto& entry : perClumpData_)
    {
        const PerClumpData& record = entry.second;
        indices.push_back(entry.first);
        amounts.push_back(record.amount);
        twists.push_back(record.twist);
        patterns.push_back(int(record.patternIndices.size()));
        patterns.insert(patterns.end(), record.patternIndices.begin(), record.patternIndices.end());
        amountCounts.push_back(int(record.amountCurveKnots.size()));
        for (const CurveDiagramData::Knot& knot : record.amountCurveKnots)
        {
            amountPositions.push_back(knot.position);
            amountValues.push_back(knot.value);
            amountInterpolations.push_back(knot.interpolation);
        }
        twistCounts.push_back(int(record.twistCurveKnots.size()));
        for (const CurveDiagramData::Knot& knot : record.twistCurveKnots)
        {
            twistPositions.push_back(knot.position);
            twistValues.push_back(knot.value);
            twistInterpolations.push_back(knot.interpolation);
        }
    }
    const auto ints = [](const std::vector<std::int32_t>& v) { return MakeSpan(v); };
    const auto floats = [](const std::vector<float>& v) { return MakeSpan(v); };
    SetIntArray(Parameter_PerClumpIndices, ints(indices));
    SetFloatArray(Parameter_PerClumpAmounts, floats(amounts));
    SetFloatArray(Parameter_PerClumpTwists, floats(twists));
    SetIntArray(Parameter_PerClumpPatternIndices, ints(patterns));
    SetIntArray(ClumpAmountCurveKnotCounts, ints(amountCounts));
    SetFloatArray(Parameter_ClumpAmountCurvesPositions, floats(amountPositions));
    SetFloatArray(Parameter_ClumpAmountCurvesValues, floats(amountValues));
    SetIntArray(Parameter_ClumpAmountCurvesInterpolations, ints(amountInterpolations));
    SetIntArray(ClumpTwistCurveKnotCounts, ints(twistCounts));
    SetFloatArray(Parameter_ClumpTwistCurvesPositions, floats(twistPositions));
    SetFloatArray(Parameter_ClumpTwistCurvesValues, floats(twistValues));
    SetIntArray(Parameter_ClumpTwistCurvesInterpolations, ints(twistInterpolations));
}

Clumper::PerClumpData* Clumper::GetPerClumpData(int clumpIndex, bool create)
{
    auto found = perClumpData_.find(clumpIndex);
    if (found != perClumpData_.end())
    {
        return &found->second;
    }
    if (!create)
    {
        return nullptr;
    }
    PerClumpData record;
    GetFloat(Parameter_Amount, record.amount);
    GetFloat(Parameter_Twist, record.twist);
    GetIntArray(Parameter_ClumpPatternIndices, record.patternIndices);
    return &(perClumpData_[clumpIndex] = std::move(record));
}

const Clumper::PerClumpData* Clumper::FindPerClumpData(int clumpIndex) const
{
    auto found = perClumpData_.find(clumpIndex);
    return found != perClumpData_.end() ? &found->second : nullptr;
}

bool Clumper::ResetClump(int clumpIndex)
{
    const bool erased = perClumpData_.erase(clumpIndex) > 0;
    ClearSubClumps();
    return erased;
}

std::vector<CurveDiagramData::Knot>& Clumper::GetKnotsVector(int parameterId, PerClumpData& record)
{
    if (parameterId == ClumpAmountCurveKnotCounts)
    {
        return record.amountCurveKnots;
    }
    if (parameterId == ClumpTwistCurveKnotCounts)
    {
        return record.twistCurveKnots;
    }
    ZANTIV_FAIL("parameterId is not a clump curve knot count parameter");
    throw std::logic_error("Assert failed");
}

void Clumper::ClearSubClumps()
{
    circularizers_.clear();
    subClumpSurfacePositions_.clear();
    subClumpOffsets_.clear();
}

void Clumper::SetClumpPatterns(Span<IHair* const> patterns, bool& changed)
{
    changed = patterns.size() != int(clumpPatternStrandCounts_.size());
    std::vector<int> counts;
    for (int i = 0; i < patterns.size(); ++i)
    {
        const int count = patterns[i] != nullptr ? patterns[i]->GetStrandCount() : 0;
        counts.push_back(count);
        if (!changed && counts.back() != clumpPatternStrandCounts_[std::size_t(i)])
        {
            changed = true;
        }
    }
    if (changed)
    {
        ClearSubClumps();
    }
    clumpPatterns_ = patterns;
    clumpPatternStrandCounts_ = std::move(counts);
}

} // namespace Hirsuvel
} // namespace Zantiv
