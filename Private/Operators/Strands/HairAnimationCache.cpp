// Definition, sample storage, recording and loading of the hair animation cache; playback and saving are in
// HairAnimationCachePlayback.cpp.
#include "Private/Operators/Strands/HairAnimationCache.h"

#include "Core/ParameterDefinition.h"
#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "Private/AlembicIO/AlembicLoader.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

using namespace Core;

const OperatorDefinition& HairAnimationCache::GetDefinition()
{
    static const OperatorDefinition definition(
        "HairAnimationCache", OperatorId,
        {ParameterDefinition("filePath", ParameterType_String, ParameterValue(L""), ParameterKind_FilePath),
         ParameterDefinition("timeOffset", ParameterType_Float, ParameterValue(0.0f), ParameterKind_Time),
         ParameterDefinition("timeScale", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Amount),
         ParameterDefinition("applyAmount", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Amount),
         ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("importWidths", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("importTextureCoordinates", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("importChannelData", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("importStrandGroups", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("importStrandIds", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("overwriteInput", ParameterType_Bool, ParameterValue(false), ParameterKind_None)});
    return definition;
}

HairAnimationCache::HairAnimationCache()
    : ParameterContainer(GetDefinition())
{
}

HairAnimationCache::~HairAnimationCache() = default;

void HairAnimationCache::ClearSamples()
{
    positions_.clear();
    strandInformation_.clear();
    widths_.clear();
    strandTextureCoordinates_.clear();
    vertexTextureCoordinates_.clear();
    vertexChannelData_.clear();
    vertexChannelIndices_.clear();
    vertexChannelNames_.clear();
    strandChannelData_.clear();
    strandChannelIndices_.clear();
    strandChannelNames_.clear();
    strandGroups_.clear();
    sampleTimes_.clear();
    sampleCount_ = -1;
    strandIdMap_.clear();
    rootsStale_ = true;
}

void HairAnimationCache::OnParameterChanged(int index)
{
    if (index == Parameter_FilePath)
    {
        ClearSamples();
    }
}

int HairAnimationCache::VerticesPerSample() const
{
    return sampleCount_ > 0 ? int(positions_.size() / std::size_t(sampleCount_)) : 0;
}

// The strand layout of a hair being sampled.
struct HairAnimationCache::SampleLayout
{
    int vertexCount = 0;
    int strandCount = 0;
    std::vector<std::int32_t> firstVertices;
    std::vector<std::int32_t> pointCounts;
};

bool HairAnimationCache::AddSample(float time, IHair& hair)
{
    const bool first = sampleTimes_.empty();
    if (!first && time == sampleTimes_.back())
    {
        return true;
    }
    hair.SetCoordinateSpace(CoordinateSpace_Object);
    SampleLayout layout;
    if (!ReadLayout(hair, time, first, layout))
    {
        return false;
    }

    // Everything that can fail is read before the cache changes.
    std::vector<std::uint32_t> ids;
    if (first)
    {
        ids.resize(std::size_t(layout.strandCount));
        if (layout.strandCount > 0 && !IHair::GetStrandIds(hair, 0, layout.strandCount, ids.data()))
        {
            ZANTIV_LOG_ERROR("The strand ids of the hair cannot be read; the sample at time {} is not recorded", time);
            return false;
        }
    }
    const std::size_t positionOffset = positions_.size();
    positions_.resize(positionOffset + std::size_t(layout.vertexCount));
    if (layout.vertexCount > 0 &&
        !hair.GetVertices(0, layout.vertexCount, positions_.data() + positionOffset, CoordinateSpace_Object))
    {
        positions_.resize(positionOffset);
        ZANTIV_LOG_ERROR("The vertices of the hair cannot be read; the sample at time {} is not recorded", time);
        return false;
    }

    if (first)
    {
        RecordFirstSample(hair, ids, layout);
    }
    AppendChannels(hair, IHair::StrandDataType::PerVertex, vertexChannelIndices_, vertexChannelData_,
                   layout.vertexCount);
    AppendChannels(hair, IHair::StrandDataType::PerStrand, strandChannelIndices_, strandChannelData_,
                   layout.strandCount);

    sampleTimes_.push_back(time);
    sampleCount_ = sampleCount_ < 0 ? 1 : sampleCount_ + 1;
    rootsStale_ = true;
    return true;
}

// The hair's strand ranges; false (an Error) when they cannot be read, when a first sample's strand lies outside
// the vertices, or when a later sample's layout differs from the first.
bool HairAnimationCache::ReadLayout(const IHair& hair, float time, bool first, SampleLayout& layout) const
{
    const int vertexCount = std::max(0, hair.GetVertexCount());
    const int strandCount = std::max(0, hair.GetStrandCount());
    layout.vertexCount = vertexCount;
    layout.strandCount = strandCount;
    layout.firstVertices.assign(static_cast<std::size_t>(strandCount), 0);
    layout.pointCounts.assign(static_cast<std::size_t>(strandCount), 0);
    if (strandCount > 0 && (!hair.GetStrandFirstVertexIndices(0, strandCount, layout.firstVertices.data()) ||
                            !hair.GetStrandPointCounts(0, strandCount, layout.pointCounts.data())))
    {
        ZANTIV_LOG_ERROR("The strands of the hair cannot be read; the sample at time {} is not recorded", time);
        return false;
    }
    if (first)
    {
        for (int s = 0; s < strandCount; ++s)
        {
            const std::int64_t firstVertex = layout.firstVertices[std::size_t(s)];
            const std::int64_t count = layout.pointCounts[std::size_t(s)];
            if (firstVertex < 0 || count < 0 || firstVertex + count > vertexCount)
            {
                ZANTIV_LOG_ERROR("Strand {} of the hair lies outside its vertices; the sample at time {} is not "
                                 "recorded",
                                 s, time);
                return false;
            }
        }
        return true;
    }
    bool same = vertexCount == VerticesPerSample() && strandCount == CachedStrandCount();
    for (int s = 0; same && s < strandCount; ++s)
    {
        const StrandInformation& information = strandInformation_[std::size_t(s)];
        same = information.firstVertex == layout.firstVertices[std::size_t(s)] &&
               information.pointCount == layout.pointCounts[std::size_t(s)];
    }
    if (!same)
    {
        ZANTIV_LOG_ERROR("The strand layout of the hair differs from that of the first sample; the sample at time "
                         "{} is not recorded",
                         time);
        return false;
    }
    return true;
}

// What only the first sample records: the strands, and the widths, texture coordinates, channel choice and strand
// groups that the import switches ask for.
void HairAnimationCache::RecordFirstSample(const IHair& hair, const std::vector<std::uint32_t>& ids,
                                           const SampleLayout& layout)
{
    bool importWidths = false;
    bool importTextureCoordinates = false;
    bool importChannelData = false;
    bool importStrandGroups = false;
    GetBool(Parameter_ImportWidths, importWidths);
    GetBool(Parameter_ImportTextureCoordinates, importTextureCoordinates);
    GetBool(Parameter_ImportChannelData, importChannelData);
    GetBool(Parameter_ImportStrandGroups, importStrandGroups);
    const int vertexCount = layout.vertexCount;
    const int strandCount = layout.strandCount;

    strandInformation_.resize(std::size_t(strandCount));
    for (int s = 0; s < strandCount; ++s)
    {
        strandInformation_[std::size_t(s)] =
            StrandInformation{std::int32_t(ids[std::size_t(s)]), layout.firstVertices[std::size_t(s)],
                              layout.pointCounts[std::size_t(s)]};
    }
    if (importWidths && hair.HasWidths())
    {
        widths_.resize(std::size_t(vertexCount));
        if (vertexCount > 0 && !hair.GetWidths(0, vertexCount, widths_.data()))
        {
            widths_.clear();
        }
    }
    if (importTextureCoordinates)
    {
        RecordTextureCoordinates(hair, layout);
    }
    if (importChannelData)
    {
        ChooseChannels(hair);
    }
    if (importStrandGroups && hair.HasStrandGroups())
    {
        strandGroups_.resize(std::size_t(strandCount));
        if (strandCount > 0 && !hair.GetStrandGroups(0, strandCount, strandGroups_.data()))
        {
            strandGroups_.clear();
        }
    }
}

// The first per-vertex and the first per-strand texture channel.
void HairAnimationCache::RecordTextureCoordinates(const IHair& hair, const SampleLayout& layout)
{
    const int channelCount = hair.GetTextureCoordinateChannelCount();
    int vertexChannel = -1;
    int strandChannel = -1;
    for (int c = 0; c < channelCount; ++c)
    {
        const bool perVertex = hair.GetTextureCoordinateChannelDataType(c) == IHair::StrandDataType::PerVertex;
        int& chosen = perVertex ? vertexChannel : strandChannel;
        if (chosen < 0)
        {
            chosen = c;
        }
    }
    if (vertexChannel >= 0)
    {
        vertexTextureCoordinates_.resize(std::size_t(layout.vertexCount));
        if (layout.vertexCount > 0 &&
            !hair.GetTextureCoordinates(vertexChannel, 0, layout.vertexCount, vertexTextureCoordinates_.data(),
                                        IHair::StrandDataType::PerVertex))
        {
            vertexTextureCoordinates_.clear();
        }
    }
    if (strandChannel >= 0)
    {
        strandTextureCoordinates_.resize(std::size_t(layout.strandCount));
        if (layout.strandCount > 0 &&
            !hair.GetTextureCoordinates(strandChannel, 0, layout.strandCount, strandTextureCoordinates_.data(),
                                        IHair::StrandDataType::PerStrand))
        {
            strandTextureCoordinates_.clear();
        }
    }
}

// The channels are chosen with the first sample, so that every sample holds the same blocks.
void HairAnimationCache::ChooseChannels(const IHair& hair)
{
    for (const IHair::StrandDataType kind : {IHair::StrandDataType::PerVertex, IHair::StrandDataType::PerStrand})
    {
        const bool perVertex = kind == IHair::StrandDataType::PerVertex;
        std::vector<std::int32_t>& indices = perVertex ? vertexChannelIndices_ : strandChannelIndices_;
        std::vector<std::wstring>& names = perVertex ? vertexChannelNames_ : strandChannelNames_;
        const int channelCount = std::max(0, hair.GetStrandChannelCount(kind));
        for (int c = 0; c < channelCount; ++c)
        {
            indices.push_back(c);
            StrandChannelName name = StrandChannelName::Empty();
            names.push_back(hair.GetStrandChannelNames(kind, c, 1, &name) ? name.ToWide() : std::wstring());
        }
    }
}

// Channel values of every listed channel; a channel the hair lacks gives zeros.
void HairAnimationCache::AppendChannels(const IHair& hair, IHair::StrandDataType kind,
                                        const std::vector<std::int32_t>& indices, std::vector<float>& data,
                                        int elementCount)
{
    const int channelCount = hair.GetStrandChannelCount(kind);
    for (std::int32_t channel : indices)
    {
        const std::size_t offset = data.size();
        data.resize(offset + std::size_t(elementCount), 0.0f);
        if (channel < channelCount && elementCount > 0 &&
            !hair.GetStrandChannelData(kind, channel, 0, elementCount, data.data() + offset))
        {
            std::fill(data.begin() + std::ptrdiff_t(offset), data.end(), 0.0f);
        }
    }
}

bool HairAnimationCache::Load()
{
    const wchar_t* pathText = nullptr;
    GetString(Parameter_FilePath, pathText);
    const std::wstring path = pathText != nullptr ? pathText : L"";
    AlembicLoader loader;
    if (!LoadArchive(loader, path))
    {
        return false;
    }
    if (loader.vertexCount_ == 0)
    {
        ClearSamples();
        ZANTIV_LOG_WARNING("No data has been loaded from Alembic file");
        return false;
    }
    if (!FormsWholeSamples(loader, path))
    {
        return false;
    }
    DropUnfittingChannels(loader, path);
    ClearSamples();
    TakeSamples(loader);
    TakeOptionalData(loader, path);
    strandIdMap_.clear();
    rootsStale_ = true;
    return true;
}

bool HairAnimationCache::LoadArchive(AlembicLoader& loader, const std::wstring& path) const
{
    AlembicLoader::LoadOptions options;
    options.loadPositions = true;
    options.loadWidths = GetBoolValue(Parameter_ImportWidths);
    options.loadTextureCoordinates = GetBoolValue(Parameter_ImportTextureCoordinates);
    options.loadStrandChannels = GetBoolValue(Parameter_ImportChannelData);
    options.loadVertexChannels = options.loadStrandChannels;
    options.loadStrandGroups = GetBoolValue(Parameter_ImportStrandGroups);
    if (!loader.LoadFramePattern(path, options, false))
    {
        return false;
    }
    if (!GetBoolValue(Parameter_ImportStrandIds))
    {
        loader.AssignSequentialStrandIds();
    }
    return true;
}

bool HairAnimationCache::FormsWholeSamples(const AlembicLoader& loader, const std::wstring& path)
{
    // The loaded arrays must form whole samples of the loaded strands before they replace the cache.
    const std::size_t vertexCount = std::size_t(loader.vertexCount_);
    const std::size_t strandCount = loader.strandPointCounts_.size();
    const std::size_t samples = loader.sampleTimes_.size();
    if (samples == 0 || std::size_t(loader.sampleCount_) != samples ||
        loader.positions_.size() != samples * vertexCount || loader.strandIds_.size() != strandCount)
    {
        ZANTIV_LOG_ERROR("The samples of {} do not form whole frames of its strands; the cache is not loaded",
                         ToNarrowString(path));
        return false;
    }
    return true;
}

void HairAnimationCache::DropUnfittingChannels(AlembicLoader& loader, const std::wstring& path)
{
    const std::size_t samples = loader.sampleTimes_.size();
    const auto fits = [&](std::vector<float>& data, std::vector<std::int32_t>& indices,
                          std::vector<std::wstring>& names, std::size_t elementCount, const char* what)
    {
        if (data.size() == samples * indices.size() * elementCount)
        {
            return;
        }
        ZANTIV_LOG_WARNING("The {} channel data of {} do not fit its samples; they are not loaded", what,
                           ToNarrowString(path));
        data.clear();
        indices.clear();
        names.clear();
    };
    fits(loader.vertexChannelData_, loader.vertexChannelIndices_, loader.vertexChannelNames_,
         std::size_t(loader.vertexCount_), "vertex");
    fits(loader.strandChannelData_, loader.strandChannelIndices_, loader.strandChannelNames_,
         loader.strandPointCounts_.size(), "strand");
}

void HairAnimationCache::TakeSamples(AlembicLoader& loader)
{
    sampleCount_ = std::int32_t(loader.sampleTimes_.size());
    sampleTimes_ = std::move(loader.sampleTimes_);
    positions_ = std::move(loader.positions_);
    vertexChannelData_ = std::move(loader.vertexChannelData_);
    vertexChannelIndices_ = std::move(loader.vertexChannelIndices_);
    strandChannelData_ = std::move(loader.strandChannelData_);
    strandChannelIndices_ = std::move(loader.strandChannelIndices_);
    // The names list every channel of the writing hair; the indices say which of them were recorded.
    const auto recordedNames = [](const std::vector<std::int32_t>& indices, const std::vector<std::wstring>& all)
    {
        std::vector<std::wstring> names(indices.size());
        for (std::size_t c = 0; c < indices.size(); ++c)
        {
            if (indices[c] >= 0 && std::size_t(indices[c]) < all.size())
            {
                names[c] = all[std::size_t(indices[c])];
            }
        }
        return names;
    };
    vertexChannelNames_ = recordedNames(vertexChannelIndices_, loader.vertexChannelNames_);
    strandChannelNames_ = recordedNames(strandChannelIndices_, loader.strandChannelNames_);

    const std::size_t strandCount = loader.strandPointCounts_.size();
    strandInformation_.resize(strandCount);
    std::int32_t firstVertex = 0;
    for (std::size_t s = 0; s < strandCount; ++s)
    {
        const std::int32_t count = loader.strandPointCounts_[s];
        strandInformation_[s] = StrandInformation{std::int32_t(loader.strandIds_[s]), firstVertex, count};
        firstVertex += count;
    }
}

void HairAnimationCache::TakeOptionalData(AlembicLoader& loader, const std::wstring& path)
{
    const std::size_t vertexCount = std::size_t(loader.vertexCount_);
    const std::size_t strandCount = loader.strandPointCounts_.size();
    if (GetBoolValue(Parameter_ImportWidths) && !loader.widths_.empty())
    {
        if (loader.widths_.size() == vertexCount)
        {
            widths_ = std::move(loader.widths_);
        }
        else
        {
            ZANTIV_LOG_WARNING("The widths of {} do not fit its vertices; they are not loaded", ToNarrowString(path));
        }
    }
    if (GetBoolValue(Parameter_ImportTextureCoordinates) && !loader.textureCoordinates_.empty())
    {
        if (loader.textureCoordinates_.size() == vertexCount)
        {
            vertexTextureCoordinates_ = std::move(loader.textureCoordinates_);
        }
        else if (loader.textureCoordinates_.size() == strandCount)
        {
            strandTextureCoordinates_ = std::move(loader.textureCoordinates_);
        }
    }
    if (GetBoolValue(Parameter_ImportStrandGroups) && !loader.strandGroups_.empty())
    {
        if (loader.strandGroups_.size() == strandCount)
        {
            strandGroups_ = std::move(loader.strandGroups_);
        }
        else
        {
            ZANTIV_LOG_WARNING("The strand groups of {} do not fit its strands; they are not loaded",
                               ToNarrowString(path));
        }
    }
}

float HairAnimationCache::GetPlaybackTime(float sampleTime) const
{
    float timeOffset = 0.0f;
    float timeScale = 1.0f;
    GetFloat(Parameter_TimeOffset, timeOffset);
    GetFloat(Parameter_TimeScale, timeScale);
    const float first = sampleTimes_.empty() ? 0.0f : sampleTimes_.front();
    return (sampleTime - first) * timeScale + first + timeOffset;
}

HairAnimationCache::SampleInterval HairAnimationCache::FindSampleInterval(float time) const
{
    SampleInterval interval;
    const int count = int(sampleTimes_.size());
    if (count == 0 || std::isnan(time))
    {
        return interval;
    }
    const int last = count - 1;
    const float firstTime = GetPlaybackTime(sampleTimes_.front());
    const float lastTime = GetPlaybackTime(sampleTimes_.back());
    float timeScale = 1.0f;
    GetFloat(Parameter_TimeScale, timeScale);
    const bool increasing = timeScale > 0.0f && std::is_sorted(sampleTimes_.begin(), sampleTimes_.end()) &&
                            std::isfinite(firstTime) && std::isfinite(lastTime);
    if (!increasing)
    {
        // The playback times do not increase: the nearer end sample, unblended.
        const bool nearerLast = std::abs(time - lastTime) < std::abs(time - firstTime);
        interval.k0 = interval.k1 = nearerLast ? last : 0;
        return interval;
    }
    if (time < firstTime)
    {
        return interval;
    }
    if (time >= lastTime)
    {
        interval.k0 = interval.k1 = last;
        return interval;
    }
    float e = firstTime;
    for (int c = 0; c < last; ++c)
    {
        const float f = GetPlaybackTime(sampleTimes_[std::size_t(c) + 1]);
        if (e <= time && time < f)
        {
            interval.k0 = c;
            interval.k1 = c + 1;
            interval.t = (time - e) / (f - e);
            return interval;
        }
        e = f;
    }
    interval.k0 = interval.k1 = last;
    return interval;
}

} // namespace Hirsuvel
} // namespace Zantiv
