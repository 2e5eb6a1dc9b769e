// The propagation operator: definition, operator ids and per-side settings. The side strands are in
// PropagatorSideStrands.cpp.
#include "Private/Operators/Strands/Propagator.h"

#include "NativeTools/Assert.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

// The process-wide next operator id.
std::atomic<std::int32_t> NextOperatorId{1};

// The four curve kinds with their parameters: knot counts, positions, values, interpolations.
constexpr int CurveKinds[4][4] = {{25, 26, 27, 28}, {29, 30, 31, 32}, {33, 34, 35, 36}, {37, 38, 39, 40}};

} // namespace

const Core::OperatorDefinition& Propagator::GetDefinition()
{
    using namespace Core;
    auto floatArray = [](const char* name)
    { return ParameterDefinition(name, ParameterType_FloatArray, ParameterValue(), ParameterKind_None); };
    auto intArray = [](const char* name)
    { return ParameterDefinition(name, ParameterType_IntArray, ParameterValue(), ParameterKind_None); };
    static const OperatorDefinition definition(
        "Propagation", OperatorId,
        {ParameterDefinition("generationMethod", 1, {L"Uniform", L"Random", L"Vertex"}),
         ParameterDefinition("count", ParameterType_Int, ParameterValue(50), ParameterKind_None),
         ParameterDefinition("verticesPerRootCount", ParameterType_Int, ParameterValue(4), ParameterKind_None),
         ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("countPerStrand", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_RandomSeed),
         ParameterDefinition("lowRange", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("highRange", ParameterType_Float, ParameterValue(1.0f), ParameterKind_None),
         ParameterDefinition("lengthRelativeToBaseStrand", ParameterType_Bool, ParameterValue(false),
                             ParameterKind_None),
         ParameterDefinition("faceSurface", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("sideCount", ParameterType_Int, ParameterValue(2), ParameterKind_None),
         ParameterDefinition("twist", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("twistRandomness", ParameterType_Float, ParameterValue(0.1f), ParameterKind_None),
         floatArray("twistCurve"),
         ParameterDefinition("fanning", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("fanningRandomness", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         floatArray("fanningCurve"),
         ParameterDefinition("length", ParameterType_Float, ParameterValue(10.0f), ParameterKind_None),
         ParameterDefinition("lengthRandomness", ParameterType_Float, ParameterValue(0.2f), ParameterKind_None),
         floatArray("lengthCurve"),
         floatArray("distributionCurve"),
         ParameterDefinition("resultStrandGroup", ParameterType_Int, ParameterValue(1), ParameterKind_None),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("operatorId", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         intArray("perStrandSideIndices"),
         intArray("strandSideTwistCurveKnotCounts"),
         floatArray("strandSideTwistCurvesPositionsCounts"),
         floatArray("strandSideTwistCurvesValues"),
         intArray("strandSideTwistCurvesInterpolations"),
         intArray("strandSideFanningCurveKnotCounts"),
         floatArray("strandSideFanningCurvesPositions"),
         floatArray("strandSideFanningCurvesValues"),
         intArray("strandSideFanningCurvesInterpolations"),
         intArray("strandSideLengthCurveKnotCounts"),
         floatArray("strandSideLengthCurvesPositions"),
         floatArray("strandSideLengthCurvesValues"),
         intArray("strandSideLengthCurvesInterpolations"),
         intArray("strandSideDistributionCurveKnotCounts"),
         floatArray("strandSideDistributionCurvesPositions"),
         floatArray("strandSideDistributionCurvesValues"),
         intArray("strandSideDistributionCurvesInterpolations"),
         floatArray("perStrandSideTwists"),
         floatArray("perStrandSideTwistsRandomness"),
         floatArray("perStrandSideFannings"),
         floatArray("perStrandSideFanningsRandomness"),
         floatArray("perStrandSideLengths"),
         floatArray("perStrandSideLengthsRandomness"),
         ParameterDefinition("distributionChannel", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("textureMappingMethod", 0, {L"None", L"InheritFromBaseStrand", L"FlatMap"})});
    return definition;
}

const std::set<int>& Propagator::GetCurveParameterIds()
{
    static const std::set<int> ids = []()
    {
        std::set<int> result;
        for (int id = PerStrandSideIndices; id <= PerStrandSideLengthsRandomness; ++id)
        {
            result.insert(id);
        }
        return result;
    }();
    return ids;
}

Propagator::Propagator()
    : ParameterContainer(GetDefinition())
{
}

Propagator::~Propagator() = default;

void Propagator::SetInt(int index, std::int32_t value)
{
    if (index == OperatorIdParameter)
    {
        if (value == 0)
        {
            value = NextOperatorId.fetch_add(1);
        }
        else
        {
            // The counter stops at the largest id rather than wrapping.
            const std::int32_t after = value == std::numeric_limits<std::int32_t>::max() ? value : value + 1;
            std::int32_t next = NextOperatorId.load();
            while (value >= next && !NextOperatorId.compare_exchange_weak(next, after))
            {
            }
        }
    }
    ParameterContainer::SetInt(index, value);
}

Propagator::StrandSideSettings* Propagator::GetSideCurves(int side, bool create)
{
    auto found = sides_.find(side);
    if (found != sides_.end())
    {
        return &found->second;
    }
    if (!create)
    {
        return nullptr;
    }
    StrandSideSettings settings;
    GetFloat(Twist, settings.twist);
    GetFloat(TwistRandomness, settings.twistRandomness);
    GetFloat(Fanning, settings.fanning);
    GetFloat(FanningRandomness, settings.fanningRandomness);
    GetFloat(Length, settings.length);
    GetFloat(LengthRandomness, settings.lengthRandomness);
    return &sides_.emplace(side, settings).first->second;
}

Propagator::StrandSideSettings* Propagator::FindSideCurves(int side)
{
    return GetSideCurves(side, false);
}

bool Propagator::EraseSideCurves(int side)
{
    layoutValid_ = false;
    return sides_.erase(side) != 0;
}

std::vector<CurveDiagramData::Knot>& Propagator::GetKnotsVector(int knotCountParameter,
                                                                StrandSideSettings& settings) const
{
    switch (knotCountParameter)
    {
    case StrandSideTwistCurveKnotCounts:
        return settings.twistKnots;
    case StrandSideFanningCurveKnotCounts:
        return settings.fanningKnots;
    case StrandSideLengthCurveKnotCounts:
        return settings.lengthKnots;
    case StrandSideDistributionCurveKnotCounts:
        return settings.distributionKnots;
    default:
        ZANTIV_RAISE(std::logic_error, "Assert failed");
    }
    return settings.twistKnots;
}

void Propagator::LoadSideCurvesFromParameters()
{
    const Span<const std::int32_t> sides = GetIntArraySpan(PerStrandSideIndices);
    const Span<const float> values[6] = {
        GetFloatArraySpan(PerStrandSideTwists),   GetFloatArraySpan(PerStrandSideTwistsRandomness),
        GetFloatArraySpan(PerStrandSideFannings), GetFloatArraySpan(PerStrandSideFanningsRandomness),
        GetFloatArraySpan(PerStrandSideLengths),  GetFloatArraySpan(PerStrandSideLengthsRandomness)};

    // Every knot list must fit its arrays: checked before the map is touched, so a damaged set of arrays loses
    // nothing.
    for (const auto& kind : CurveKinds)
    {
        const Span<const std::int32_t> counts = GetIntArraySpan(kind[0]);
        const Span<const float> positions = GetFloatArraySpan(kind[1]);
        const Span<const float> knotValues = GetFloatArraySpan(kind[2]);
        const Span<const std::int32_t> interpolations = GetIntArraySpan(kind[3]);
        long long end = 0;
        for (int i = 0; i < sides.size() && i < counts.size(); ++i)
        {
            const int count = counts[i];
            const std::int32_t size = std::min({positions.size(), knotValues.size(), interpolations.size()});
            end += count;
            ZANTIV_REQUIRE_MSG(0 <= count && end <= size, std::out_of_range, "0 <= index && index < size()");
        }
    }

    sides_.clear();
    for (int i = 0;; ++i)
    {
        bool inside = i < sides.size();
        for (const Span<const float>& array : values)
        {
            inside = inside && i < array.size();
        }
        if (!inside)
        {
            break;
        }
        StrandSideSettings& settings = sides_[sides[i]];
        settings.twist = values[0][i];
        settings.twistRandomness = values[1][i];
        settings.fanning = values[2][i];
        settings.fanningRandomness = values[3][i];
        settings.length = values[4][i];
        settings.lengthRandomness = values[5][i];
    }
    for (const auto& kind : CurveKinds)
    {
        const Span<const std::int32_t> counts = GetIntArraySpan(kind[0]);
        const Span<const float> positions = GetFloatArraySpan(kind[1]);
        const Span<const float> knotValues = GetFloatArraySpan(kind[2]);
        const Span<const std::int32_t> interpolations = GetIntArraySpan(kind[3]);
        int offset = 0;
        for (int i = 0; i < sides.size() && i < counts.size(); ++i)
        {
            std::vector<CurveDiagramData::Knot> knots;
            for (int k = 0; k < counts[i]; ++k)
            {
                knots.push_back(CurveDiagramData::Knot{positions[offset + k], knotValues[offset + k], k,
                                                       interpolations[offset + k]});
            }
            GetKnotsVector(kind[0], sides_[sides[i]]) = std::move(knots);
            offset += counts[i];
        }
    }
    SetIntArray(PerStrandSideIndices, Span<const std::int32_t>());
    for (int index = PerStrandSideTwists; index <= PerStrandSideLengthsRandomness; ++index)
    {
        SetFloatArray(index, Span<const float>());
    }
}

void Propagator::SaveSideCurvesToParameters()
{
    std::vector<std::int32_t> sides;
    std::vector<float> values[6];
    for (const auto& entry : sides_)
    {
        sides.push_back(entry.first);
        values[0].push_back(entry.second.twist);
        values[1].push_back(entry.second.twistRandomness);
        values[2].push_back(entry.second.fanning);
        values[3].push_back(entry.second.fanningRandomness);
        values[4].push_back(entry.second.length);
        values[5].push_back(entry.second.lengthRandomness);
    }
    SetIntArray(PerStrandSideIndices, MakeSpan(sides));
    for (int k = 0; k < 6; ++k)
    {
        SetFloatArray(PerStrandSideTwists + k, MakeSpan(values[k]));
    }
    for (const auto& kind : CurveKinds)
    {
        std::vector<std::int32_t> counts;
        std::vector<float> positions;
        std::vector<float> knotValues;
        std::vector<std::int32_t> interpolations;
        for (auto& entry : sides_)
        {
            const std::vector<CurveDiagramData::Knot>& knots = GetKnotsVector(kind[0], entry.second);
            counts.push_back(std::int32_t(knots.size()));
            for (const CurveDiagramData::Knot& knot : knots)
            {
                positions.push_back(knot.position);
                knotValues.push_back(knot.value);
                interpolations.push_back(knot.interpolation);
            }
        }
        SetIntArray(kind[0], MakeSpan(counts));
        SetFloatArray(kind[1], MakeSpan(positions));
        SetFloatArray(kind[2], MakeSpan(knotValues));
        SetIntArray(kind[3], MakeSpan(interpolations));
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
