// Playback of the hair animation cache onto a hair (Evaluate, Transfer, the target mapping) and saving it to an
// Alembic archive through the exporter.
#include "Private/Operators/Strands/HairAnimationCache.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "NativeTools/StringTools.h"
#include "Private/AlembicIO/AlembicExport.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"
#include "Private/StrandGroupApplicationTester.h"

#include <tbb/concurrent_vector.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

const Vector3 ZeroVector(0.0f, 0.0f, 0.0f);

template <typename T>
T Lerp(const T& a, const T& b, float t)
{
    return a * (1.0f - t) + b * t;
}

// An element of a stored array, 0 when the index lies outside it.
template <typename T>
T At(const std::vector<T>& values, std::int64_t index, const T& zero)
{
    return index >= 0 && index < std::int64_t(values.size()) ? values[std::size_t(index)] : zero;
}

// The sequence that thins transferred strands: the same on every call.
const RandomSeed& TransferSeed()
{
    static const RandomSeed seed(25u, 0x4841u, 0x4143u, 1u);
    return seed;
}

// Brings the strand transforms up to date from the mesh and stores the hair in object space.
void PrepareTarget(IHair& target, const IPolygonMeshSA* distributionMesh)
{
    if (HairBaseSA* base = dynamic_cast<HairBaseSA*>(&target))
    {
        base->UpdateStrandTransformationsIfNeeded(distributionMesh, true);
    }
    target.SetCoordinateSpace(CoordinateSpace_Object);
}

// Makes every array that the strand loop writes the target's own before the loop starts: a shared copy-on-write
// array must not be cloned while other threads read it.
void PrepareForParallelWrites(IHair& target, int strandTextureChannel, int vertexTextureChannel)
{
    PrepareVerticesForWriting(target);
    PrepareWidthsForWriting(target);
    for (const IHair::StrandDataType kind : {IHair::StrandDataType::PerVertex, IHair::StrandDataType::PerStrand})
    {
        const int elements =
            kind == IHair::StrandDataType::PerVertex ? target.GetVertexCount() : target.GetStrandCount();
        float value = 0.0f;
        if (target.GetStrandChannelCount(kind) > 0 && elements > 0 &&
            target.GetStrandChannelData(kind, 0, 0, 1, &value))
        {
            target.SetStrandChannelData(kind, 0, 0, 1, &value);
        }
    }
    const std::pair<int, IHair::StrandDataType> channels[] = {{strandTextureChannel, IHair::StrandDataType::PerStrand},
                                                              {vertexTextureChannel, IHair::StrandDataType::PerVertex}};
    for (const auto& [channel, type] : channels)
    {
        Vector3 coordinate = ZeroVector;
        if (channel >= 0 && target.GetTextureCoordinates(channel, 0, 1, &coordinate, type))
        {
            target.SetTextureCoordinates(channel, 0, 1, &coordinate, type);
        }
    }
}

std::string GetNarrowPattern(const Core::ParameterContainer& container, int index)
{
    const wchar_t* pattern = nullptr;
    container.GetString(index, pattern);
    return pattern != nullptr ? ToNarrowString(pattern) : std::string();
}

// The export settings of a save: the archive named by "filePath", the recorded data the import switches name.
AlembicExporter::Options GetSaveOptions(const HairAnimationCache& cache)
{
    const wchar_t* path = nullptr;
    cache.GetString(HairAnimationCache::Parameter_FilePath, path);
    AlembicExporter::Options options;
    options.filePath = path != nullptr ? path : L"";
    options.version = "1.0";
    options.description = "Hirsuvel hair animation cache";
    options.format = AlembicExporter::Ogawa;
    options.upTransform = StrandTransform::Identity();
    options.useWorldCoordinates = true;
    options.exportTextureCoordinates = cache.GetBoolValue(HairAnimationCache::Parameter_ImportTextureCoordinates);
    options.exportWidths = cache.GetBoolValue(HairAnimationCache::Parameter_ImportWidths);
    options.exportStrandData = cache.GetBoolValue(HairAnimationCache::Parameter_ImportChannelData);
    options.exportStrandIds = cache.GetBoolValue(HairAnimationCache::Parameter_ImportStrandIds);
    options.exportStrandGroups = cache.GetBoolValue(HairAnimationCache::Parameter_ImportStrandGroups);
    options.exportVelocities = false;
    options.frameDuration = 0.0f;
    options.velocityIntervalCenter = 0.0f;
    options.velocityIntervalLength = 0.5f;
    return options;
}

} // namespace

// What Evaluate and Transfer share with their parallel bodies, read-only.
struct HairAnimationCache::EvaluationContext
{
    StrandGroupApplicationTester tester;
    int vertexChannels = 0;
    int strandChannels = 0;
    int vertices = 0;
    int strands = 0;
    SampleInterval interval;
    std::int64_t offset0 = 0;
    std::int64_t offset1 = 0;
    std::int64_t channelOffset0 = 0;
    std::int64_t channelOffset1 = 0;
    bool blend = false;
    // Blend switches: points and channels, widths, per-strand and per-vertex texture coordinates.
    bool blendPoints = false;
    bool blendWidths = false;
    bool blendStrandTexture = false;
    bool blendVertexTexture = false;
    float amount = 1.0f;
    int strandTextureChannel = -1;
    int vertexTextureChannel = -1;
    // Transfer: the transferred cached strands, in output order.
    std::vector<int> transferred;

    // A stored element at the earlier sample, blended towards the later one when the interval blends.
    template <typename T>
    T Blended(const std::vector<T>& data, std::int64_t index0, std::int64_t index1, const T& zero) const
    {
        const T value = At(data, index0, zero);
        return blend ? Lerp(value, At(data, index1, zero), interval.t) : value;
    }

    void SetInterval(const SampleInterval& value, int vertexCount, int vertexChannelCount)
    {
        interval = value;
        blend = value.k0 < value.k1;
        offset0 = std::int64_t(value.k0) * vertexCount;
        offset1 = std::int64_t(value.k1) * vertexCount;
        channelOffset0 = offset0 * vertexChannelCount;
        channelOffset1 = offset1 * vertexChannelCount;
    }
};

void HairAnimationCache::BuildFirstVertexTable(std::vector<std::int32_t>& table) const
{
    // The recorded first vertices: the positions of a sample are the hair's vertices as stored.
    table.resize(strandInformation_.size());
    for (std::size_t s = 0; s < strandInformation_.size(); ++s)
    {
        table[s] = strandInformation_[s].firstVertex;
    }
}

void HairAnimationCache::BuildStrandIdMap()
{
    strandIdMap_.clear();
    strandIdMap_.reserve(strandInformation_.size());
    for (std::size_t s = 0; s < strandInformation_.size(); ++s)
    {
        strandIdMap_.emplace(strandInformation_[s].strandId, std::int32_t(s));
    }
}

void HairAnimationCache::SetChannelNames(IHair& target) const
{
    for (const IHair::StrandDataType kind : {IHair::StrandDataType::PerVertex, IHair::StrandDataType::PerStrand})
    {
        const bool perVertex = kind == IHair::StrandDataType::PerVertex;
        const int count = perVertex ? VertexChannelCount() : StrandChannelCount();
        const std::vector<std::wstring>& recorded = perVertex ? vertexChannelNames_ : strandChannelNames_;
        // Channels of the target beyond the recorded ones are kept.
        if (target.GetStrandChannelCount(kind) < count)
        {
            target.SetStrandChannelCount(kind, count);
        }
        if (count <= 0)
        {
            continue;
        }
        std::vector<StrandChannelName> names(static_cast<std::size_t>(count), StrandChannelName::Empty());
        if (!target.GetStrandChannelNames(kind, 0, count, names.data()))
        {
            continue;
        }
        for (int c = 0; c < count; ++c)
        {
            const StrandChannelName& name = names[std::size_t(c)];
            if ((name.GetLength() == 0 || name.Equals(u"Unnamed")) && std::size_t(c) < recorded.size() &&
                !recorded[std::size_t(c)].empty())
            {
                const StrandChannelName replacement = StrandChannelName::FromWide(recorded[std::size_t(c)]);
                target.SetStrandChannelNames(kind, c, 1, &replacement);
            }
        }
    }
}

void HairAnimationCache::ValidateTargetHairSampleMappings(IHair& target, TargetHairSampleMapping& mapping)
{
    if (!mapping.cachedStrandIndices.empty())
    {
        return;
    }
    const int strandCount = std::max(0, target.GetStrandCount());
    std::vector<std::uint32_t> ids(static_cast<std::size_t>(strandCount));
    if (strandCount > 0 && !IHair::GetStrandIds(target, 0, strandCount, ids.data()))
    {
        return;
    }
    mapping.cachedStrandIndices.assign(std::size_t(strandCount), 0);
    mapping.matchedByRoot.assign(std::size_t(strandCount), 0);
    if (strandIdMap_.empty())
    {
        BuildStrandIdMap();
    }

    tbb::concurrent_vector<int> unmatched;
    const bool matched = ParallelFor(0, strandCount,
                                     [&](int first, int end)
                                     {
                                         for (int i = first; i < end; ++i)
                                         {
                                             const auto found = strandIdMap_.find(std::int32_t(ids[std::size_t(i)]));
                                             if (found != strandIdMap_.end())
                                             {
                                                 mapping.cachedStrandIndices[std::size_t(i)] = found->second;
                                             }
                                             else
                                             {
                                                 unmatched.push_back(i);
                                             }
                                         }
                                     });
    if (!matched)
    {
        mapping.cachedStrandIndices.clear();
        mapping.matchedByRoot.clear();
        return;
    }
    if (unmatched.empty())
    {
        return;
    }
    // The list order depends on the thread schedule; each strand's match does not.
    std::sort(unmatched.begin(), unmatched.end());
    if (rootsStale_)
    {
        rootRemapper_.rootPositions.resize(strandInformation_.size());
        for (std::size_t s = 0; s < strandInformation_.size(); ++s)
        {
            rootRemapper_.rootPositions[s] = At(positions_, strandInformation_[s].firstVertex, ZeroVector);
        }
        rootRemapper_.rootTextureCoordinates.clear();
        rootsStale_ = false;
    }
    const RootPositionRemapper::MatchCallback match = [](void* context, IHair&, int first, int end,
                                                         Span<const int> matches,
                                                         const tbb::concurrent_vector<int>* strandIndices)
    {
        TargetHairSampleMapping& target = *static_cast<TargetHairSampleMapping*>(context);
        for (int e = first; e < end; ++e)
        {
            const int strand = strandIndices != nullptr ? (*strandIndices)[std::size_t(e)] : e;
            target.cachedStrandIndices[std::size_t(strand)] = matches[e - first];
            target.matchedByRoot[std::size_t(strand)] = 1;
        }
    };
    if (!rootRemapper_.ApplyPositions(&mapping, target, match, -1, &unmatched))
    {
        ZANTIV_LOG_ERROR("Unable to remap positions");
    }
}

bool HairAnimationCache::Evaluate(float time, IHair& target, TargetHairSampleMapping& mapping,
                                  const IPolygonMeshSA* distributionMesh, float displayFraction)
{
    if (GetBoolValue(Parameter_OverwriteInput))
    {
        return Transfer(time, target, distributionMesh, displayFraction);
    }
    if (strandInformation_.empty())
    {
        ReportCheckFailure(ZANTIV_LOCATION, "!strandInformation_.empty()", nullptr);
        return false;
    }
    PrepareTarget(target, distributionMesh);
    if (sampleTimes_.empty())
    {
        ZANTIV_LOG_WARNING("No samples to evaluate");
        return false;
    }

    EvaluationContext context;
    context.vertexChannels = VertexChannelCount();
    context.strandChannels = StrandChannelCount();
    context.vertices = VerticesPerSample();
    context.strands = CachedStrandCount();
    context.SetInterval(FindSampleInterval(time), context.vertices, context.vertexChannels);
    SetChannelNames(target);
    context.tester.Set(&target);
    context.tester.SetAllowedGroupSet(GetNarrowPattern(*this, Parameter_StrandGroupPattern).c_str());
    context.amount = mapping.applyInFull ? 1.0f : GetFloatValue(Parameter_ApplyAmount);
    context.blendPoints = context.amount < 1.0f;

    const int strandCount = std::max(0, target.GetStrandCount());
    if (!FitTargetMapping(target, mapping))
    {
        return false;
    }
    if (!widths_.empty())
    {
        context.blendWidths = target.HasWidths() && context.blendPoints;
        target.SetHasWidths(true);
    }
    ChoosePlaybackTextureChannels(context, target);
    PlayStrandGroups(target, mapping, context.strands);

    PrepareForParallelWrites(target, context.strandTextureChannel, context.vertexTextureChannel);
    StrandPoints strands(target, CoordinateSpace_Object, StrandPoints::Writable);
    const bool done = ParallelFor(
        0, strandCount, [&](int first, int end) { EvaluateStrands(context, target, mapping, strands, first, end); });
    target.InvalidateCaches();
    return done;
}

bool HairAnimationCache::FitTargetMapping(IHair& target, TargetHairSampleMapping& mapping)
{
    const std::size_t strandCount = std::size_t(std::max(0, target.GetStrandCount()));
    if (!mapping.cachedStrandIndices.empty() &&
        (mapping.cachedStrandIndices.size() != strandCount || mapping.matchedByRoot.size() != strandCount))
    {
        // The target's strands changed since the mapping was built.
        ZANTIV_LOG_WARNING("The strand mapping of the animation cache does not fit the hair; it is built again");
        const bool applyInFull = mapping.applyInFull;
        mapping.Clear();
        mapping.applyInFull = applyInFull;
    }
    ValidateTargetHairSampleMappings(target, mapping);
    return mapping.cachedStrandIndices.size() == strandCount;
}

void HairAnimationCache::ChoosePlaybackTextureChannels(EvaluationContext& context, IHair& target) const
{
    if (strandTextureCoordinates_.empty() && vertexTextureCoordinates_.empty())
    {
        return;
    }
    // The target's last channel of each kind; a kind it lacks is added when the cache holds it.
    const int channelCount = target.GetTextureCoordinateChannelCount();
    for (int c = 0; c < channelCount; ++c)
    {
        if (target.GetTextureCoordinateChannelDataType(c) == IHair::StrandDataType::PerVertex)
        {
            context.vertexTextureChannel = c;
        }
        else
        {
            context.strandTextureChannel = c;
        }
    }
    const auto useChannel = [&](bool held, int& channel, bool& blendSwitch, IHair::StrandDataType type)
    {
        if (!held)
        {
            channel = -1;
            return;
        }
        if (channel >= 0)
        {
            blendSwitch = context.blendPoints;
            return;
        }
        channel = target.GetTextureCoordinateChannelCount();
        target.SetTextureCoordinateChannelCount(channel + 1);
        target.SetTextureCoordinates(channel, 0, 0, nullptr, type);
    };
    useChannel(!strandTextureCoordinates_.empty(), context.strandTextureChannel, context.blendStrandTexture,
               IHair::StrandDataType::PerStrand);
    useChannel(!vertexTextureCoordinates_.empty(), context.vertexTextureChannel, context.blendVertexTexture,
               IHair::StrandDataType::PerVertex);
}

void HairAnimationCache::PlayStrandGroups(IHair& target, const TargetHairSampleMapping& mapping,
                                          int cachedStrandCount) const
{
    if (strandGroups_.empty())
    {
        return;
    }
    // Each strand takes the group of the cached strand it plays.
    const int strandCount = std::max(0, target.GetStrandCount());
    const bool hadGroups = target.HasStrandGroups();
    target.SetHasStrandGroups(true);
    std::vector<std::int32_t> groups(static_cast<std::size_t>(strandCount), 0);
    if (hadGroups && strandCount > 0 && !target.GetStrandGroups(0, strandCount, groups.data()))
    {
        std::fill(groups.begin(), groups.end(), 0);
    }
    for (int i = 0; i < strandCount; ++i)
    {
        const std::int32_t f = mapping.cachedStrandIndices[std::size_t(i)];
        if (f >= 0 && f < cachedStrandCount)
        {
            groups[std::size_t(i)] = At(strandGroups_, f, 0);
        }
    }
    if (strandCount > 0)
    {
        target.SetStrandGroups(0, strandCount, groups.data());
    }
}

namespace
{

// Where point j of a strand of pointCount points falls on a cached strand of cachedCount points: between cached
// points q and b (q itself at the end) at fraction r. A single point takes the cached root.
struct CachedPosition
{
    int q;
    int b;
    float r;
};

CachedPosition PositionOnCachedStrand(int j, int pointCount, int cachedCount)
{
    const float u = pointCount > 1 ? float(j) / float(pointCount - 1) * float(cachedCount - 1) : 0.0f;
    const int q = std::min(int(std::floor(u)), cachedCount - 1);
    return CachedPosition{q, q < cachedCount - 1 ? q + 1 : q, u - float(q)};
}

} // namespace

// One range of Evaluate's strand loop: the buffers reused from strand to strand, and the steps that play a cached
// strand onto a target strand.
struct HairAnimationCache::StrandPlayback
{
    const HairAnimationCache& cache;
    const EvaluationContext& context;
    IHair& target;
    std::vector<Vector3> points;
    std::vector<float> widthBuffer;
    std::vector<Vector3> textureBuffer;
    std::vector<float> channelBuffer;

    // Target strand i plays cached strand f; own holds the target strand's points (object space), firstVertex
    // its first vertex. False, changing nothing, when either strand has no points.
    bool Play(int i, int f, bool snapRoot, StrandSlice<Vector3> own, int firstVertex)
    {
        const StrandInformation& cached = cache.strandInformation_[std::size_t(f)];
        const int pointCount = own.size();
        if (cached.pointCount <= 0 || pointCount <= 0)
        {
            return false;
        }
        PlayStrandTextureCoordinate(i, f);
        ReadOwnValues(firstVertex, pointCount);
        const Vector3 root = own[0];
        SampleCachedStrand(cached, StrandSlice<const Vector3>(own.data(), own.size()));
        if (snapRoot)
        {
            const Vector3 shift = root - points[0];
            for (Vector3& point : points)
            {
                point += shift;
            }
        }
        std::copy(points.begin(), points.end(), own.begin());
        cache.EvaluateVertexChannels(context, target, i, firstVertex, int(cached.firstVertex), cached.pointCount,
                                     pointCount, channelBuffer);
        PlayStrandChannels(i, f);
        WriteOwnValues(firstVertex, pointCount);
        return true;
    }

    // The target's widths and vertex texture coordinates where they are blended, zeros elsewhere.
    void ReadOwnValues(int firstVertex, int pointCount)
    {
        if (!cache.widths_.empty())
        {
            widthBuffer.assign(std::size_t(pointCount), 0.0f);
            if (context.blendWidths && !target.GetWidths(firstVertex, pointCount, widthBuffer.data()))
            {
                std::fill(widthBuffer.begin(), widthBuffer.end(), 0.0f);
            }
        }
        if (!cache.vertexTextureCoordinates_.empty())
        {
            textureBuffer.assign(std::size_t(pointCount), ZeroVector);
            if (context.blendVertexTexture &&
                !target.GetTextureCoordinates(context.vertexTextureChannel, firstVertex, pointCount,
                                              textureBuffer.data(), IHair::StrandDataType::PerVertex))
            {
                std::fill(textureBuffer.begin(), textureBuffer.end(), ZeroVector);
            }
        }
    }

    void PlayStrandTextureCoordinate(int i, int f)
    {
        if (cache.strandTextureCoordinates_.empty())
        {
            return;
        }
        Vector3 coordinate = At(cache.strandTextureCoordinates_, f, ZeroVector);
        if (context.blendStrandTexture)
        {
            Vector3 own = ZeroVector;
            if (target.GetTextureCoordinates(context.strandTextureChannel, i, 1, &own,
                                             IHair::StrandDataType::PerStrand))
            {
                coordinate = coordinate * context.amount + own * (1.0f - context.amount);
            }
        }
        target.SetTextureCoordinates(context.strandTextureChannel, i, 1, &coordinate, IHair::StrandDataType::PerStrand);
    }

    // The cached strand resampled to the target's point count: points (blended with the target's own), widths and
    // vertex texture coordinates.
    void SampleCachedStrand(const StrandInformation& cached, StrandSlice<const Vector3> own)
    {
        const int pointCount = own.size();
        const float amount = context.amount;
        const std::vector<Vector3>& positions = cache.positions_;
        const bool writeWidths = !cache.widths_.empty();
        const bool writeVertexTexture = !cache.vertexTextureCoordinates_.empty();
        points.resize(std::size_t(pointCount));
        for (int j = 0; j < pointCount; ++j)
        {
            const CachedPosition position = PositionOnCachedStrand(j, pointCount, cached.pointCount);
            const float r = position.r;
            const std::int64_t a = cached.firstVertex + position.q;
            const std::int64_t b = cached.firstVertex + position.b;

            Vector3 point =
                Lerp(At(positions, context.offset0 + a, ZeroVector), At(positions, context.offset0 + b, ZeroVector), r);
            if (context.blend)
            {
                const Vector3 later = Lerp(At(positions, context.offset1 + a, ZeroVector),
                                           At(positions, context.offset1 + b, ZeroVector), r);
                point = Lerp(point, later, context.interval.t);
            }
            if (context.blendPoints)
            {
                point = point * amount + own[j] * (1.0f - amount);
            }
            points[std::size_t(j)] = point;

            if (writeWidths)
            {
                float width = Lerp(At(cache.widths_, a, 0.0f), At(cache.widths_, b, 0.0f), r);
                if (context.blendWidths)
                {
                    width = widthBuffer[std::size_t(j)] * (1.0f - amount) + width * amount;
                }
                widthBuffer[std::size_t(j)] = width;
            }
            if (writeVertexTexture)
            {
                Vector3 coordinate = Lerp(At(cache.vertexTextureCoordinates_, a, ZeroVector),
                                          At(cache.vertexTextureCoordinates_, b, ZeroVector), r);
                if (context.blendVertexTexture)
                {
                    coordinate = coordinate * amount + textureBuffer[std::size_t(j)] * (1.0f - amount);
                }
                textureBuffer[std::size_t(j)] = coordinate;
            }
        }
    }

    void PlayStrandChannels(int i, int f)
    {
        const float amount = context.amount;
        for (int c = 0; c < context.strandChannels; ++c)
        {
            const std::int64_t index0 =
                (std::int64_t(context.interval.k0) * context.strandChannels + c) * context.strands + f;
            float value = At(cache.strandChannelData_, index0, 0.0f);
            if (context.blend)
            {
                const std::int64_t index1 =
                    (std::int64_t(context.interval.k1) * context.strandChannels + c) * context.strands + f;
                value = Lerp(value, At(cache.strandChannelData_, index1, 0.0f), context.interval.t);
            }
            if (context.blendPoints)
            {
                float own = 0.0f;
                if (target.GetStrandChannelData(IHair::StrandDataType::PerStrand, c, i, 1, &own))
                {
                    value = own * (1.0f - amount) + value * amount;
                }
            }
            target.SetStrandChannelData(IHair::StrandDataType::PerStrand, c, i, 1, &value);
        }
    }

    void WriteOwnValues(int firstVertex, int pointCount)
    {
        if (!cache.widths_.empty())
        {
            target.SetWidths(firstVertex, pointCount, widthBuffer.data());
        }
        if (!cache.vertexTextureCoordinates_.empty())
        {
            target.SetTextureCoordinates(context.vertexTextureChannel, firstVertex, pointCount, textureBuffer.data(),
                                         IHair::StrandDataType::PerVertex);
        }
    }
};

void HairAnimationCache::EvaluateStrands(const EvaluationContext& context, IHair& target,
                                         const TargetHairSampleMapping& mapping, StrandPoints& strands, int first,
                                         int end) const
{
    StrandPlayback playback{*this, context, target, {}, {}, {}, {}};
    for (int i = first; i < end; ++i)
    {
        const int f = mapping.cachedStrandIndices[std::size_t(i)];
        if (!context.tester.IsOperatorApplicableToStrand(i) || f < 0 || f >= context.strands)
        {
            continue;
        }
        const bool snapRoot = mapping.matchedByRoot[std::size_t(i)] != 0;
        if (playback.Play(i, f, snapRoot, strands.GetWritable(i), strands.GetOffsets().GetFirstVertex(i)))
        {
            strands.Store(i);
        }
    }
}

void HairAnimationCache::EvaluateVertexChannels(const EvaluationContext& context, IHair& target, int strand,
                                                int firstVertex, int cachedFirstVertex, int cachedPointCount,
                                                int pointCount, std::vector<float>& buffer) const
{
    (void)strand;
    const float amount = context.amount;
    for (int c = 0; c < context.vertexChannels; ++c)
    {
        buffer.assign(std::size_t(pointCount), 0.0f);
        if (context.blendPoints &&
            !target.GetStrandChannelData(IHair::StrandDataType::PerVertex, c, firstVertex, pointCount, buffer.data()))
        {
            std::fill(buffer.begin(), buffer.end(), 0.0f);
        }
        const std::int64_t base0 = context.channelOffset0 + std::int64_t(c) * context.vertices + cachedFirstVertex;
        const std::int64_t base1 = context.channelOffset1 + std::int64_t(c) * context.vertices + cachedFirstVertex;
        for (int j = 0; j < pointCount; ++j)
        {
            const CachedPosition position = PositionOnCachedStrand(j, pointCount, cachedPointCount);
            const int q = position.q;
            const int b = position.b;
            const float r = position.r;
            float value = Lerp(At(vertexChannelData_, base0 + q, 0.0f), At(vertexChannelData_, base0 + b, 0.0f), r);
            if (context.blend)
            {
                const float later =
                    Lerp(At(vertexChannelData_, base1 + q, 0.0f), At(vertexChannelData_, base1 + b, 0.0f), r);
                value = Lerp(value, later, context.interval.t);
            }
            if (context.blendPoints)
            {
                value = buffer[std::size_t(j)] * (1.0f - amount) + value * amount;
            }
            buffer[std::size_t(j)] = value;
        }
        target.SetStrandChannelData(IHair::StrandDataType::PerVertex, c, firstVertex, pointCount, buffer.data());
    }
}

bool HairAnimationCache::Transfer(float time, IHair& target, const IPolygonMeshSA* distributionMesh,
                                  float displayFraction)
{
    PrepareTarget(target, distributionMesh);
    if (sampleTimes_.empty())
    {
        ZANTIV_LOG_WARNING("No samples to transfer");
        return false;
    }

    EvaluationContext context;
    context.tester.Set(&target);
    context.tester.SetAllowedGroupSet(GetNarrowPattern(*this, Parameter_StrandGroupPattern).c_str());
    bool samePointCount = true;
    const std::int64_t totalPoints = ChooseTransferredStrands(context, displayFraction, samePointCount);
    context.vertexChannels = VertexChannelCount();
    context.strandChannels = StrandChannelCount();
    context.vertices = VerticesPerSample();
    context.strands = CachedStrandCount();
    context.SetInterval(FindSampleInterval(time), context.vertices, context.vertexChannels);

    LayOutTransferTarget(target, context.transferred, samePointCount, totalPoints);
    DescribeTransferTarget(context, target);
    PrepareForParallelWrites(target, context.strandTextureChannel, context.vertexTextureChannel);
    StrandPoints strands(target, CoordinateSpace_Object, StrandPoints::Writable);
    const bool done = ParallelFor(0, int(context.transferred.size()),
                                  [&](int first, int end) { TransferStrands(context, target, strands, first, end); });
    target.InvalidateCaches();
    return done;
}

std::int64_t HairAnimationCache::ChooseTransferredStrands(EvaluationContext& context, float displayFraction,
                                                          bool& samePointCount) const
{
    // The cached strands of the pattern, thinned by the fixed sequence; strands without points are left out.
    RandomEngine engine(TransferSeed());
    std::int64_t totalPoints = 0;
    samePointCount = true;
    for (int s = 0; s < CachedStrandCount(); ++s)
    {
        if (!context.tester.IsOperatorApplicableToStrand(s) ||
            (displayFraction < 1.0f && !engine.Chance(displayFraction)))
        {
            continue;
        }
        const int count = strandInformation_[std::size_t(s)].pointCount;
        if (count <= 0)
        {
            continue;
        }
        samePointCount =
            samePointCount && (context.transferred.empty() ||
                               count == strandInformation_[std::size_t(context.transferred[0])].pointCount);
        context.transferred.push_back(s);
        totalPoints += count;
    }
    return totalPoints;
}

void HairAnimationCache::LayOutTransferTarget(IHair& target, const std::vector<int>& transferred, bool samePointCount,
                                              std::int64_t totalPoints) const
{
    // One global point count when every transferred strand has it, else a topology per strand.
    const int outputCount = int(transferred.size());
    target.SetHasGuideDependency(false);
    target.SetHasSurfaceDependency(false);
    if (samePointCount && outputCount > 0)
    {
        target.SetUsesStrandTopology(false);
        target.SetGlobalStrandPointCount(strandInformation_[std::size_t(transferred[0])].pointCount);
        target.SetStrandCount(outputCount);
        target.SetVertexCount(int(totalPoints));
        return;
    }
    target.SetUsesStrandTopology(true);
    target.SetStrandCount(outputCount);
    target.SetVertexCount(int(totalPoints));
    std::vector<StrandTopology> topologies(static_cast<std::size_t>(outputCount));
    int firstVertex = 0;
    for (int a = 0; a < outputCount; ++a)
    {
        const int count = strandInformation_[std::size_t(transferred[std::size_t(a)])].pointCount;
        topologies[std::size_t(a)] = StrandTopology{firstVertex, count};
        firstVertex += count;
    }
    if (outputCount > 0)
    {
        target.SetStrandTopologies(0, outputCount, topologies.data());
    }
}

void HairAnimationCache::DescribeTransferTarget(EvaluationContext& context, IHair& target) const
{
    // Every channel of the target is replaced, so it gets exactly the recorded ones.
    const int outputCount = int(context.transferred.size());
    target.SetStrandChannelCount(IHair::StrandDataType::PerVertex, context.vertexChannels);
    target.SetStrandChannelCount(IHair::StrandDataType::PerStrand, context.strandChannels);
    SetChannelNames(target);
    target.SetUsesStrandIds(true);
    std::vector<std::uint32_t> ids(static_cast<std::size_t>(outputCount));
    for (int a = 0; a < outputCount; ++a)
    {
        ids[std::size_t(a)] =
            std::uint32_t(strandInformation_[std::size_t(context.transferred[std::size_t(a)])].strandId);
    }
    if (outputCount > 0)
    {
        target.SetStrandIds(0, outputCount, ids.data());
    }
    if (target.HasStrandToObjectTransforms() && outputCount > 0)
    {
        const std::vector<StrandTransform> identities(static_cast<std::size_t>(outputCount),
                                                      StrandTransform::Identity());
        target.SetStrandToObjectTransforms(0, outputCount, identities.data());
    }
    target.SetHasWidths(!widths_.empty());
    target.SetHasStrandGroups(!strandGroups_.empty());
    const bool holdsStrandTexture = !strandTextureCoordinates_.empty();
    const bool holdsVertexTexture = !vertexTextureCoordinates_.empty();
    target.SetTextureCoordinateChannelCount(int(holdsStrandTexture) + int(holdsVertexTexture));
    context.strandTextureChannel = holdsStrandTexture ? 0 : -1;
    context.vertexTextureChannel = holdsVertexTexture ? (holdsStrandTexture ? 1 : 0) : -1;
    if (holdsStrandTexture)
    {
        target.SetTextureCoordinates(context.strandTextureChannel, 0, 0, nullptr, IHair::StrandDataType::PerStrand);
    }
    if (holdsVertexTexture)
    {
        target.SetTextureCoordinates(context.vertexTextureChannel, 0, 0, nullptr, IHair::StrandDataType::PerVertex);
    }
}

void HairAnimationCache::TransferStrands(const EvaluationContext& context, IHair& target, StrandPoints& strands,
                                         int first, int end) const
{
    std::vector<float> values;
    std::vector<Vector3> coordinates;
    for (int a = first; a < end; ++a)
    {
        const int s = context.transferred[std::size_t(a)];
        const StrandInformation& cached = strandInformation_[std::size_t(s)];
        const StrandSlice<Vector3> points = strands.GetWritable(a);
        if (!strands.GetOffsets().IsReadable(a) || points.size() != cached.pointCount)
        {
            continue;
        }
        for (int j = 0; j < points.size(); ++j)
        {
            points[j] = context.Blended(positions_, context.offset0 + cached.firstVertex + j,
                                        context.offset1 + cached.firstVertex + j, ZeroVector);
        }
        strands.Store(a);
        TransferStrandValues(context, target, a, strands.GetOffsets().GetFirstVertex(a), values, coordinates);
    }
}

void HairAnimationCache::TransferStrandValues(const EvaluationContext& context, IHair& target, int a, int firstVertex,
                                              std::vector<float>& values, std::vector<Vector3>& coordinates) const
{
    const int s = context.transferred[std::size_t(a)];
    const std::int64_t cachedFirst = strandInformation_[std::size_t(s)].firstVertex;
    const int count = strandInformation_[std::size_t(s)].pointCount;
    values.resize(std::size_t(count));
    for (int c = 0; c < context.vertexChannels; ++c)
    {
        const std::int64_t base0 = context.channelOffset0 + std::int64_t(c) * context.vertices + cachedFirst;
        const std::int64_t base1 = context.channelOffset1 + std::int64_t(c) * context.vertices + cachedFirst;
        for (int j = 0; j < count; ++j)
        {
            values[std::size_t(j)] = context.Blended(vertexChannelData_, base0 + j, base1 + j, 0.0f);
        }
        target.SetStrandChannelData(IHair::StrandDataType::PerVertex, c, firstVertex, count, values.data());
    }
    for (int c = 0; c < context.strandChannels; ++c)
    {
        const std::int64_t index0 =
            (std::int64_t(context.interval.k0) * context.strandChannels + c) * context.strands + s;
        const std::int64_t index1 =
            (std::int64_t(context.interval.k1) * context.strandChannels + c) * context.strands + s;
        const float value = context.Blended(strandChannelData_, index0, index1, 0.0f);
        target.SetStrandChannelData(IHair::StrandDataType::PerStrand, c, a, 1, &value);
    }
    if (!widths_.empty())
    {
        for (int j = 0; j < count; ++j)
        {
            values[std::size_t(j)] = At(widths_, cachedFirst + j, 0.0f);
        }
        target.SetWidths(firstVertex, count, values.data());
    }
    if (!strandGroups_.empty())
    {
        const std::int32_t group = At(strandGroups_, s, 0);
        target.SetStrandGroups(a, 1, &group);
    }
    if (context.strandTextureChannel >= 0)
    {
        const Vector3 coordinate = At(strandTextureCoordinates_, s, ZeroVector);
        target.SetTextureCoordinates(context.strandTextureChannel, a, 1, &coordinate, IHair::StrandDataType::PerStrand);
    }
    if (context.vertexTextureChannel >= 0)
    {
        coordinates.resize(std::size_t(count));
        for (int j = 0; j < count; ++j)
        {
            coordinates[std::size_t(j)] = At(vertexTextureCoordinates_, cachedFirst + j, ZeroVector);
        }
        target.SetTextureCoordinates(context.vertexTextureChannel, firstVertex, count, coordinates.data(),
                                     IHair::StrandDataType::PerVertex);
    }
}

AlembicNodeState HairAnimationCache::SaveEvaluator(void* nodeHandle, double time, float progress, bool& cancel)
{
    (void)progress;
    (void)cancel;
    AlembicNodeState state;
    HairAnimationCache* cache = static_cast<HairAnimationCachePtr*>(nodeHandle)->cache;
    if (cache == nullptr || cache->saveTarget_ == nullptr)
    {
        return state;
    }
    cache->Evaluate(float(time), *cache->saveTarget_, cache->saveMapping_, nullptr, 1.0f);
    state.hair = cache->saveTarget_;
    return state;
}

bool HairAnimationCache::Save(IHair& hair)
{
    if (sampleCount_ <= 0)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "sampleCount_ > 0", nullptr);
        return false;
    }
    const int sampleTotal = int(sampleTimes_.size());
    AlembicExporter::NodeEntry node;
    node.handle = std::make_shared<HairAnimationCachePtr>(HairAnimationCachePtr{this});
    node.name = L"Hair";
    node.timeIndices.resize(std::size_t(sampleTotal));
    for (int k = 0; k < sampleTotal; ++k)
    {
        node.timeIndices[std::size_t(k)] = std::uint32_t(k);
    }
    const std::vector<double> times(sampleTimes_.begin(), sampleTimes_.end());
    LayOutSaveHair(hair);
    saveTarget_ = &hair;

    // The save hair carries the recorded channels as channels 0, 1, ...
    std::vector<std::int32_t> vertexChannels(vertexChannelIndices_.size());
    std::vector<std::int32_t> strandChannels(strandChannelIndices_.size());
    for (std::size_t c = 0; c < vertexChannels.size(); ++c)
    {
        vertexChannels[c] = std::int32_t(c);
    }
    for (std::size_t c = 0; c < strandChannels.size(); ++c)
    {
        strandChannels[c] = std::int32_t(c);
    }
    AlembicExporter::Options options = GetSaveOptions(*this);
    options.nodeCallback = &HairAnimationCache::SaveEvaluator;
    options.vertexChannels = &vertexChannels;
    options.strandChannels = &strandChannels;

    saveMapping_.Clear();
    saveMapping_.applyInFull = true;

    bool written = false;
    try
    {
        AlembicExporter exporter;
        written = exporter.Export(options, {node}, times);
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_ERROR("{}", error.what());
    }
    if (!written)
    {
        ZANTIV_LOG_ERROR("There was an error exporting Alembic file");
    }
    saveTarget_ = nullptr;
    return written;
}

void HairAnimationCache::LayOutSaveHair(IHair& hair) const
{
    // The cached strands: one global point count when every strand has it and they follow each other, else a
    // topology per strand.
    const int strandCount = CachedStrandCount();
    const int vertexCount = VerticesPerSample();
    const int pointCount = strandCount > 0 ? strandInformation_[0].pointCount : 0;
    bool global = strandCount > 0 && std::int64_t(pointCount) * strandCount == vertexCount;
    for (int s = 0; global && s < strandCount; ++s)
    {
        const StrandInformation& information = strandInformation_[std::size_t(s)];
        global = information.pointCount == pointCount && information.firstVertex == s * pointCount;
    }
    hair.SetHasStrandToObjectTransforms(false);
    if (global)
    {
        hair.SetUsesStrandTopology(false);
        hair.SetGlobalStrandPointCount(pointCount);
        hair.SetStrandCount(strandCount);
        hair.SetVertexCount(vertexCount);
    }
    else
    {
        hair.SetUsesStrandTopology(true);
        hair.SetStrandCount(strandCount);
        hair.SetVertexCount(vertexCount);
        std::vector<StrandTopology> topologies(static_cast<std::size_t>(strandCount));
        for (int s = 0; s < strandCount; ++s)
        {
            topologies[std::size_t(s)] = StrandTopology{strandInformation_[std::size_t(s)].firstVertex,
                                                        strandInformation_[std::size_t(s)].pointCount};
        }
        if (strandCount > 0)
        {
            hair.SetStrandTopologies(0, strandCount, topologies.data());
        }
    }
    hair.SetUsesStrandIds(true);
    std::vector<std::uint32_t> ids(static_cast<std::size_t>(strandCount));
    for (int s = 0; s < strandCount; ++s)
    {
        ids[std::size_t(s)] = std::uint32_t(strandInformation_[std::size_t(s)].strandId);
    }
    if (strandCount > 0)
    {
        hair.SetStrandIds(0, strandCount, ids.data());
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
