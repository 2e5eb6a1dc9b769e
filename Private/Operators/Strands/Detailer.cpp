#include "Private/Operators/Strands/Detailer.h"

#include "Geometry/Native/LineStrip.h"
#include "Geometry/Native/NurbsCurve.h"
#include "NativeTools/Log.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Operators/OperatorLimits.h"
#include "Private/ParallelFor.h"
#include "Private/SaturatingInt.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

using Strip = Geometry::LineStrip<3, float>;
using Curve = Geometry::NurbsCurve<3, float>;
using StrandDataType = IHair::StrandDataType;

// The angle between two directions; a zero direction counts as no turn.
float TurnAngle(const Vector3& a, const Vector3& b)
{
    const float lengths = a.length() * b.length();
    float cosine = lengths > 0.0f ? a.dot(b) / lengths : 1.0f;
    if (!std::isfinite(cosine))
    {
        cosine = 1.0f;
    }
    cosine = std::min(std::max(cosine, -1.0f), 1.0f);
    return std::acos(cosine);
}

// The point at a fraction of the polyline's length: each segment accepts fractions within 1e-5 of its ends, a
// segment shorter than 1e-5 (as a fraction) gives its start; (0, 0, 0) when no segment accepts the fraction.
Vector3 PointAtLengthFraction(const std::vector<Vector3>& points, float fraction)
{
    const float length = Strip::GetLength(points);
    float covered = 0.0f;
    for (std::size_t j = 1; j < points.size(); ++j)
    {
        const float g = length > 0.0f ? (points[j] - points[j - 1]).length() / length : 0.0f;
        if (fraction >= covered - 1e-5f && fraction <= covered + g + 1e-5f)
        {
            if (g < 1e-5f)
            {
                return points[j - 1];
            }
            const float f = (fraction - covered) / g;
            return points[j - 1] * (1.0f - f) + points[j] * f;
        }
        covered += g;
    }
    return Vector3(0.0f, 0.0f, 0.0f);
}

// Fits the cubic curve with controlPoints control points to the points resampled evenly along the polyline's
// length to max(controlPoints, input count) points.
bool FitResampled(const std::vector<Vector3>& points, int controlPoints, Curve& curve)
{
    std::vector<Vector3> resampled = points;
    Strip::ResampleByLength(resampled, std::max(controlPoints, int(points.size())));
    return curve.leastSquares(resampled, 3, controlPoints);
}

// The control point count of the earlier smoothing: max(4, int((1 - smoothing) * count)).
int EarlierControlPointCount(float smoothing, int count)
{
    return std::max(4, int((1.0f - smoothing) * float(count)));
}

// Copies min(input, target) points and repeats the last one (or the origin) for the rest.
std::vector<Vector3> CopyPoints(const std::vector<Vector3>& points, int count)
{
    std::vector<Vector3> result(static_cast<std::size_t>(std::max(count, 0)), Vector3(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < count; ++i)
    {
        if (i < int(points.size()))
        {
            result[std::size_t(i)] = points[std::size_t(i)];
        }
        else if (i > 0)
        {
            result[std::size_t(i)] = result[std::size_t(i - 1)];
        }
    }
    return result;
}

// The input element that new point k of count takes (index mapping of per-vertex data).
int MappedIndex(int k, int inputCount, int count)
{
    if (count < 2 || inputCount < 2)
    {
        return std::min(k, std::max(inputCount - 1, 0));
    }
    return int(float(inputCount - 1) * (float(k) / float(count - 1)));
}

} // namespace

namespace DetailResampling
{

std::vector<Vector3> Uniform(const std::vector<Vector3>& points, int count, float smoothing, int smoothingPointCount)
{
    std::vector<Vector3> simplified = points;
    Strip::SimplifyByMinimumDistance(simplified, 0.00001f);
    if (smoothingPointCount == count && int(simplified.size()) == count)
    {
        Strip::SmoothRunningAverage(simplified, smoothing * 0.5f);
        return simplified;
    }
    Strip::ResampleByIndex(simplified, count);
    if (smoothing == 0.0f || points.size() <= 2)
    {
        return simplified;
    }
    Curve curve;
    if (!FitResampled(points, smoothingPointCount, curve))
    {
        return simplified;
    }
    std::vector<Vector3> result(static_cast<std::size_t>(count));
    result.front() = points.front();
    for (int i = 1; i < count - 1; ++i)
    {
        const Vector3 fitted = curve.pointAt(float(i) / float(count - 1));
        result[std::size_t(i)] = simplified[std::size_t(i)] * (1.0f - smoothing) + fitted * smoothing;
    }
    result.back() = points.back();
    return result;
}

std::vector<Vector3> ByAngle(const std::vector<Vector3>& points, int count, float smoothing, int smoothingPointCount,
                             float sampleSize, float angleThreshold)
{
    std::vector<Vector3> resampled = points;
    Strip::SimplifyByMinimumDistance(resampled, 0.00001f);
    Strip::ResampleByIndex(resampled, count);
    if (smoothingPointCount < 4 || points.size() < 3)
    {
        return resampled;
    }
    Curve curve;
    if (!FitResampled(points, smoothingPointCount, curve))
    {
        return resampled;
    }
    std::vector<Vector3> kept{points.front()};
    const Vector3 reference = points.front();
    Vector3 previous(0.0f, 0.0f, 0.0f);
    float accumulated = 0.0f;
    // A step that is not positive would never reach 1: it samples nothing.
    if (sampleSize < 1.0f && sampleSize > 0.0f)
    {
        for (float u = sampleSize; u < 1.0f; u += sampleSize)
        {
            const Vector3 a = curve.pointAt(u);
            const Vector3 b = PointAtLengthFraction(resampled, std::min(std::max(u, 0.0f), 1.0f));
            const Vector3 sample = a * smoothing + b * (1.0f - smoothing);
            const Vector3 direction = sample - reference;
            accumulated += TurnAngle(direction, previous);
            if (accumulated > angleThreshold)
            {
                kept.push_back(sample);
                accumulated = 0.0f;
            }
            previous = direction;
        }
    }
    kept.push_back(points.back());
    Strip::ResampleByIndex(kept, count);
    return kept;
}

std::vector<Vector3> ByAngleEarlier(const std::vector<Vector3>& points, int count, int controlPointCount,
                                    float sampleSize, float angleThreshold)
{
    Curve curve;
    const bool fitted = controlPointCount > 3 && points.size() > 2 && curve.leastSquares(points, 3, controlPointCount);
    if (!fitted)
    {
        std::vector<Vector3> resampled = points;
        Strip::ResampleByIndex(resampled, count);
        return resampled;
    }
    std::vector<Vector3> kept{points.front()};
    const Vector3 start = curve.pointAt(0.0f);
    Vector3 previous = start - points.front();
    float accumulated = 0.0f;
    if (sampleSize < 1.0f && sampleSize > 0.0f)
    {
        for (float u = sampleSize; u < 1.0f; u += sampleSize)
        {
            const Vector3 a = curve.pointAt(u);
            const Vector3 direction = a - start;
            accumulated += TurnAngle(direction, previous);
            if (accumulated > angleThreshold)
            {
                kept.push_back(a);
                accumulated = 0.0f;
            }
            previous = direction;
        }
    }
    kept.push_back(points.back());

    // Spread the kept points over the slots; slots that repeat an index are filled evenly between the kept
    // points on either side.
    const int j = int(kept.size());
    std::vector<Vector3> result(static_cast<std::size_t>(count), kept.front());
    int previousIndex = -1;
    int pending = 0;
    for (int t = 0; t < count; ++t)
    {
        const int index = int(std::floor(float(j - 1) * float(t) / float(count - 1)));
        if (index != previousIndex)
        {
            result[std::size_t(t)] = kept[std::size_t(index)];
            if (index > 0)
            {
                for (int h = 1; h <= pending; ++h)
                {
                    result[std::size_t(t - pending - 1 + h)] =
                        kept[std::size_t(index - 1)] +
                        (kept[std::size_t(index)] - kept[std::size_t(index - 1)]) * (float(h) / float(pending + 1));
                }
            }
            pending = 0;
            previousIndex = index;
        }
        else
        {
            ++pending;
        }
    }
    return result;
}

} // namespace DetailResampling

const Core::OperatorDefinition& Detailer::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "Detail", OperatorId,
        {ParameterDefinition("viewCount", ParameterType_Int, ParameterValue(10), ParameterKind_Count),
         ParameterDefinition("renderCount", ParameterType_Int, ParameterValue(10), ParameterKind_Count),
         ParameterDefinition("angleThreshold", ParameterType_Float, ParameterValue(0.1f), ParameterKind_None),
         ParameterDefinition("sampleByThreshold", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("sampleSize", ParameterType_Float, ParameterValue(0.01f), ParameterKind_None),
         ParameterDefinition("smoothing", ParameterType_Float, ParameterValue(0.4f), ParameterKind_None),
         ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("smoothingPointCount", ParameterType_Int, ParameterValue(10), ParameterKind_None),
         ParameterDefinition("sampleByLength", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("distance", ParameterType_Float, ParameterValue(1.0f), ParameterKind_None)});
    return definition;
}

std::string Detailer::FindExcessiveSmoothing() const
{
    // The earlier version fits at most as many control points as a strand has; the fits of the later one take
    // "smoothingPointCount" control points to max(that, point count) samples: a dense least-squares system.
    const bool fits = version != 1 && (sampleByThreshold || smoothing != 0.0f);
    const int n = inputHair != nullptr ? inputHair->GetStrandCount() : 0;
    if (!fits || n <= 0 || smoothingPointCount < 4)
    {
        return {};
    }
    std::vector<int> counts(std::size_t(n), 0);
    inputHair->GetStrandPointCounts(0, n, counts.data());
    const double k = double(smoothingPointCount);
    double steps = 0.0;
    double samples = k;
    for (const int m : counts)
    {
        if (m > 2)
        {
            const double rows = std::max(k, double(m));
            steps += rows * k * k + k * k * k;
            samples = std::max(samples, rows);
        }
    }
    // Every thread fits one strand at a time: the sample-by-control-point basis, its part and its transpose, the
    // square system and its factors.
    const double threads = double(std::max(tbb::this_task_arena::max_concurrency(), 1));
    std::string reason = CheckSteps(steps);
    if (reason.empty())
    {
        reason = CheckMemory(threads * double(sizeof(float)) * 3.0 * (samples * k + k * k));
    }
    return reason.empty() ? reason : DescribeExcess("smoothingPointCount", smoothingPointCount, reason);
}

bool Detailer::Apply(const IPolygonMeshSA* mesh)
{
    if (inputHair == nullptr || outputHair == nullptr)
    {
        return true;
    }
    const IHair& input = *inputHair;
    IHair& output = *outputHair;
    if (!FindExcessiveSmoothing().empty())
    {
        output.CopyFrom(input, true, true, true, true, true);
        return true;
    }
    mesh_ = mesh;
    PrepareOutput(input, output, mesh);
    const long long vertexTotal = SizeStrands(input, output, mesh);
    if (vertexTotal > std::numeric_limits<int>::max())
    {
        // A hair holds at most INT_MAX points: leave the output a copy of the input.
        ZANTIV_LOG_ERROR("Detail: the strands would need more than {} points; the hair is left unchanged",
                         std::numeric_limits<int>::max());
        output.CopyFrom(input, true, true, true, true, true);
        return true;
    }
    if (const std::string reason = CheckHairSize(input.GetStrandCount(), double(vertexTotal)); !reason.empty())
    {
        ZANTIV_LOG_ERROR("Detail: the strands {}; the hair is left unchanged", reason);
        output.CopyFrom(input, true, true, true, true, true);
        return true;
    }
    CopyStrandRecords(input, output, int(vertexTotal));
    CopyChannels(input, output);
    PrepareTextureCoordinates(input, output, vertexTotal);

    const bool done =
        ParallelFor(0, input.GetStrandCount(), [this](int first, int end) { ResampleStrands(first, end); });

    for (std::size_t k = 0; k < perVertexTextureChannels_.size(); ++k)
    {
        output.SetTextureCoordinates(perVertexTextureChannels_[k], 0, int(perVertexTextures_[k].size()),
                                     perVertexTextures_[k].data(), StrandDataType::PerVertex);
    }
    perVertexTextures_.clear();
    perVertexTextureChannels_.clear();
    output.InvalidateCaches();
    mesh_ = nullptr;
    return done;
}

// The output starts as a copy of the input, with strand topology when strands may get their own point counts.
void Detailer::PrepareOutput(const IHair& input, IHair& output, const IPolygonMeshSA* mesh)
{
    const int n = input.GetStrandCount();
    if (n > 0)
    {
        pointCountChannel.PrepareMesh(mesh);
        output.CopyFrom(input, mesh == nullptr, true, true, true, true);
    }
    const bool perStrandCounts = !strandGroupPattern.empty() ||
                                 pointCountChannel.type != StrandChannelSelector::Type_None || sampleByLength ||
                                 output.UsesStrandTopology();
    if (perStrandCounts)
    {
        output.SetUsesStrandTopology(true);
    }
    else
    {
        output.SetUsesStrandTopology(false);
        output.SetGlobalStrandPointCount(pointCount);
    }
    output.SetHasStrandToObjectTransforms(input.HasStrandToObjectTransforms());
    output.SetStrandCount(n);
}

// The output's point count of every strand (written as its topology) and their total; a total above INT_MAX is
// returned as soon as it is reached, writing no topology.
long long Detailer::SizeStrands(const IHair& input, IHair& output, const IPolygonMeshSA* mesh)
{
    const int n = input.GetStrandCount();
    if (!output.UsesStrandTopology())
    {
        return (long long)n * pointCount;
    }
    std::vector<int> inputCounts(static_cast<std::size_t>(n), 0);
    if (n > 0)
    {
        input.GetStrandPointCounts(0, n, inputCounts.data());
    }
    strandGroupTester.Set(&input);
    strandGroupTester.SetAllowedGroupSet(strandGroupPattern.c_str());
    const auto* inputBase = dynamic_cast<const HairBaseSA*>(&input);
    std::vector<Vector3> points;
    std::vector<StrandTopology> topologies(static_cast<std::size_t>(n));
    long long vertexTotal = 0;
    for (int i = 0; i < n; ++i)
    {
        int count = inputCounts[std::size_t(i)];
        if (strandGroupTester.IsOperatorApplicableToStrand(i))
        {
            count = pointCount;
            if (sampleByLength)
            {
                points.resize(std::size_t(std::max(inputCounts[std::size_t(i)], 0)));
                if (!points.empty())
                {
                    input.GetStrandPoints(i, 0, int(points.size()), points.data(), input.GetCoordinateSpace());
                }
                const float length = Strip::GetLength(points);
                count = std::max(minimumPointCount,
                                 std::min(maximumPointCount, SaturatingInt(double(length) / double(distance))));
            }
            if (pointCountChannel.type != StrandChannelSelector::Type_None && inputBase != nullptr)
            {
                const float value =
                    inputBase->GetPointData(pointCountChannel.type, pointCountChannel.index, i, 0, mesh);
                count = std::max(2, SaturatingInt(double(count) * std::abs(double(value))));
            }
        }
        topologies[std::size_t(i)] = StrandTopology{int(vertexTotal), count};
        vertexTotal += count;
        if (vertexTotal > std::numeric_limits<int>::max())
        {
            return vertexTotal;
        }
    }
    if (n > 0)
    {
        output.SetStrandTopologies(0, n, topologies.data());
    }
    return vertexTotal;
}

// Transforms, the vertex count, selections, the widths switch, rotation angles and strand groups.
void Detailer::CopyStrandRecords(const IHair& input, IHair& output, int vertexTotal)
{
    const int n = input.GetStrandCount();
    if (input.HasStrandToObjectTransforms() && n > 0)
    {
        std::vector<StrandTransform> transforms(static_cast<std::size_t>(n));
        input.GetStrandToObjectTransforms(0, n, transforms.data());
        output.SetStrandToObjectTransforms(0, n, transforms.data());
    }
    output.SetVertexCount(vertexTotal);

    std::vector<unsigned> ids(static_cast<std::size_t>(input.GetSelectedStrandCount()));
    input.GetSelectedStrandIds(0, int(ids.size()), ids.data());
    output.SetSelectedStrandIds(ids.data(), int(ids.size()));
    ids.assign(static_cast<std::size_t>(input.GetHiddenStrandCount()), 0u);
    input.GetHiddenStrandIds(0, int(ids.size()), ids.data());
    output.SetHiddenStrandIds(ids.data(), int(ids.size()));
    ids.assign(static_cast<std::size_t>(input.GetFrozenStrandCount()), 0u);
    input.GetFrozenStrandIds(0, int(ids.size()), ids.data());
    output.SetFrozenStrandIds(ids.data(), int(ids.size()));

    output.SetHasWidths(input.HasWidths());
    if (input.IsUsingPerStrandRotationAngles())
    {
        output.SetUsingPerStrandRotationAngles(true);
        std::vector<float> angles(static_cast<std::size_t>(n), 0.0f);
        if (n > 0)
        {
            input.GetPerStrandRotationAngles(0, n, angles.data());
            output.SetPerStrandRotationAngles(0, n, angles.data());
        }
    }
}

// Channels: per-strand values are copied here, per-vertex values by ResampleStrands.
void Detailer::CopyChannels(const IHair& input, IHair& output)
{
    const int n = input.GetStrandCount();
    for (StrandDataType type : {StrandDataType::PerStrand, StrandDataType::PerVertex})
    {
        const int channelCount = CopyChannelLayout(input, output, type);
        if (type == StrandDataType::PerStrand && n > 0)
        {
            std::vector<float> values(static_cast<std::size_t>(n), 0.0f);
            for (int channel = 0; channel < channelCount; ++channel)
            {
                input.GetStrandChannelData(type, channel, 0, n, values.data());
                output.SetStrandChannelData(type, channel, 0, n, values.data());
            }
        }
    }
}

// Texture coordinates: per-strand channels are copied; per-vertex channels get arrays that ResampleStrands fills
// along the new points. Then the strand groups.
void Detailer::PrepareTextureCoordinates(const IHair& input, IHair& output, long long vertexTotal)
{
    const int n = input.GetStrandCount();
    const int textureChannels = input.GetTextureCoordinateChannelCount();
    output.SetTextureCoordinateChannelCount(textureChannels);
    perVertexTextureChannels_.clear();
    perVertexTextures_.clear();
    for (int channel = 0; channel < textureChannels; ++channel)
    {
        if (input.GetTextureCoordinateChannelDataType(channel) == StrandDataType::PerStrand)
        {
            std::vector<Vector3> coordinates(static_cast<std::size_t>(n));
            if (n > 0)
            {
                input.GetTextureCoordinates(channel, 0, n, coordinates.data(), StrandDataType::PerStrand);
                output.SetTextureCoordinates(channel, 0, n, coordinates.data(), StrandDataType::PerStrand);
            }
        }
        else
        {
            perVertexTextureChannels_.push_back(channel);
            perVertexTextures_.emplace_back(static_cast<std::size_t>(vertexTotal), Vector3(0.0f, 0.0f, 0.0f));
        }
    }

    if (input.HasStrandGroups())
    {
        output.SetHasStrandGroups(true);
        std::vector<int> groups(static_cast<std::size_t>(n), 0);
        if (n > 0)
        {
            input.GetStrandGroups(0, n, groups.data());
            output.SetStrandGroups(0, n, groups.data());
        }
    }
}

// What the per-vertex values of a range's strands are read from, and scratch arrays kept across its strands.
struct Detailer::VertexValueBuffers
{
    int perVertexChannels = 0;
    bool hasWidths = false;
    std::vector<float> inputValues;
    std::vector<float> outputValues;
    std::vector<Vector3> inputCoordinates;
};

void Detailer::ResampleStrands(int first, int end)
{
    const IHair& input = *inputHair;
    IHair& output = *outputHair;
    const int count = end - first;
    if (count <= 0)
    {
        return;
    }
    std::vector<int> inputCounts(static_cast<std::size_t>(count));
    std::vector<int> inputFirsts(static_cast<std::size_t>(count));
    std::vector<int> outputCounts(static_cast<std::size_t>(count));
    std::vector<int> outputFirsts(static_cast<std::size_t>(count));
    if (!input.GetStrandPointCounts(first, count, inputCounts.data()) ||
        !input.GetStrandFirstVertexIndices(first, count, inputFirsts.data()) ||
        !output.GetStrandPointCounts(first, count, outputCounts.data()) ||
        !output.GetStrandFirstVertexIndices(first, count, outputFirsts.data()))
    {
        return;
    }
    const int space = input.GetCoordinateSpace();
    std::vector<Vector3> points;
    VertexValueBuffers buffers;
    buffers.perVertexChannels = input.GetStrandChannelCount(StrandDataType::PerVertex);
    buffers.hasWidths = input.HasWidths();
    for (int k = 0; k < count; ++k)
    {
        const int strand = first + k;
        const int m = inputCounts[std::size_t(k)];
        const int c = outputCounts[std::size_t(k)];
        points.resize(std::size_t(std::max(m, 0)));
        if (m > 0 && !input.GetStrandPoints(strand, 0, m, points.data(), space))
        {
            continue;
        }
        const std::vector<Vector3> result = ResamplePoints(points, m, c);
        if (c > 0)
        {
            output.SetStrandPoints(strand, 0, c, result.data(), space);
        }
        if (c > 0 && m > 0)
        {
            PickVertexValues(input, output, m, c, inputFirsts[std::size_t(k)], outputFirsts[std::size_t(k)], buffers);
        }
    }
}

// The c output points of a strand of m points, by the resampling the settings choose.
std::vector<Vector3> Detailer::ResamplePoints(const std::vector<Vector3>& points, int m, int c) const
{
    if (m < 2 || c < 2)
    {
        return CopyPoints(points, c);
    }
    if (sampleByThreshold && m > 2)
    {
        return version == 1
                   ? DetailResampling::ByAngleEarlier(points, c, EarlierControlPointCount(smoothing, m), sampleSize,
                                                      angleThreshold)
                   : DetailResampling::ByAngle(points, c, smoothing, smoothingPointCount, sampleSize, angleThreshold);
    }
    if (version == 1)
    {
        std::vector<Vector3> result = points;
        Strip::ResampleByIndex(result, c);
        if (result.size() > 3)
        {
            Strip::SmoothWithNurbs(result, smoothing);
        }
        return result;
    }
    return DetailResampling::Uniform(points, c, smoothing, smoothingPointCount);
}

// Per-vertex values, widths and per-vertex texture coordinates are picked by index, not interpolated.
void Detailer::PickVertexValues(const IHair& input, IHair& output, int m, int c, int inputFirst, int outputFirst,
                                VertexValueBuffers& buffers)
{
    std::vector<float>& inputValues = buffers.inputValues;
    std::vector<float>& outputValues = buffers.outputValues;
    inputValues.resize(std::size_t(m));
    outputValues.resize(std::size_t(c));
    for (int channel = 0; channel < buffers.perVertexChannels; ++channel)
    {
        if (!input.GetStrandChannelData(StrandDataType::PerVertex, channel, inputFirst, m, inputValues.data()))
        {
            continue;
        }
        for (int p = 0; p < c; ++p)
        {
            outputValues[std::size_t(p)] = inputValues[std::size_t(MappedIndex(p, m, c))];
        }
        output.SetStrandChannelData(StrandDataType::PerVertex, channel, outputFirst, c, outputValues.data());
    }
    if (buffers.hasWidths && input.GetWidths(inputFirst, m, inputValues.data()))
    {
        for (int p = 0; p < c; ++p)
        {
            outputValues[std::size_t(p)] = inputValues[std::size_t(MappedIndex(p, m, c))];
        }
        output.SetWidths(outputFirst, c, outputValues.data());
    }
    buffers.inputCoordinates.resize(std::size_t(m));
    for (std::size_t t = 0; t < perVertexTextureChannels_.size(); ++t)
    {
        if (!input.GetTextureCoordinates(perVertexTextureChannels_[t], inputFirst, m, buffers.inputCoordinates.data(),
                                         StrandDataType::PerVertex))
        {
            continue;
        }
        std::vector<Vector3>& target = perVertexTextures_[t];
        for (int p = 0; p < c && std::size_t(outputFirst + p) < target.size(); ++p)
        {
            target[std::size_t(outputFirst + p)] = buffers.inputCoordinates[std::size_t(MappedIndex(p, m, c))];
        }
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
