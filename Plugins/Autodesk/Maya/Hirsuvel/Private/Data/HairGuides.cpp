// The guide face of the Maya layer's hair: data channels by strand and point, channel names, strand flags and the
// root-data hash, all carried out with the hair's own operations.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Fnv1aHash.h"

#include <cstring>
#include <set>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

using StrandDataType = Zantiv::Hirsuvel::IHair::StrandDataType;

std::wstring ReadChannelName(const Zantiv::Hirsuvel::IHair& hair, StrandDataType type, int channel)
{
    Zantiv::Hirsuvel::StrandChannelName name = Zantiv::Hirsuvel::StrandChannelName::Empty();
    return hair.GetStrandChannelNames(type, channel, 1, &name) ? name.ToWide() : std::wstring();
}

} // namespace

void Hair::DeleteStrands(const StrandFlags& strandFlags)
{
    const std::vector<unsigned> strands = CollectStrands(strandFlags, true);
    const std::set<unsigned> unique(strands.begin(), strands.end());
    const std::vector<unsigned> values(unique.begin(), unique.end());
    DeleteStrands(values.data(), int(values.size()));
}

// Vertex data ---------------------------------------------------------------------------------------------------

int Hair::GetVertexDataCount() const
{
    return GetStrandChannelCount(StrandDataType::PerVertex);
}

void Hair::SetVertexDataCount(int count)
{
    SetStrandChannelCount(StrandDataType::PerVertex, count);
}

void Hair::DeleteVertexChannels(const StrandFlags&)
{
    ZANTIV_LOG_ERROR("!!! DeleteVertexChannels is not implemented");
}

bool Hair::IsStrandPointInRange(int strandIndex, int pointIndex) const
{
    if (strandIndex < 0 || strandIndex >= GetStrandCount())
    {
        return ReportCheckFailure(ZANTIV_LOCATION, "unsigned( r ) < GetStrandCount__deprecated()", nullptr);
    }
    int pointCount = 0;
    if (pointIndex < 0 || !GetStrandPointCounts(strandIndex, 1, &pointCount) || pointIndex >= pointCount)
    {
        return ReportCheckFailure(ZANTIV_LOCATION, "pointIndex < GetStrandPointCount( r )", nullptr);
    }
    return true;
}

float Hair::GetVertexData(int channel, int strandIndex, int pointIndex) const
{
    if (!IsStrandPointInRange(strandIndex, pointIndex))
    {
        return 0.0f;
    }
    return GetVertexData(channel, GetVertexIndex(strandIndex, pointIndex));
}

float Hair::GetVertexData(int channel, int vertexIndex) const
{
    float value = 0.0f;
    return GetStrandChannelData(StrandDataType::PerVertex, channel, vertexIndex, 1, &value) ? value : 0.0f;
}

float Hair::GetVertexData__deprecated()
{
    RaiseAssertFailure<std::logic_error>(nullptr, "Assert failed", ZANTIV_LOCATION);
}

bool Hair::SetVertexData(int channel, int strandIndex, int pointIndex, float value)
{
    return IsStrandPointInRange(strandIndex, pointIndex) &&
           SetVertexData(channel, GetVertexIndex(strandIndex, pointIndex), value);
}

bool Hair::SetVertexData(int channel, int vertexIndex, float value)
{
    return SetStrandChannelData(StrandDataType::PerVertex, channel, vertexIndex, 1, &value);
}

void Hair::SetVertexDataName(int channel, const std::wstring& name)
{
    const StrandChannelName record = StrandChannelName::FromWide(name);
    SetStrandChannelNames(StrandDataType::PerVertex, channel, 1, &record);
}

std::wstring Hair::GetVertexDataName(int channel) const
{
    return ReadChannelName(*this, StrandDataType::PerVertex, channel);
}

void Hair::SetAllVertexData(int channel, float value)
{
    const int vertexDataCount = GetVertexDataCount();
    if (channel < 0 || channel >= vertexDataCount)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "channelIndex < vertexDataCount", nullptr);
        return;
    }
    const std::vector<float> values(std::size_t(std::max(GetVertexCount(), 0)), value);
    SetStrandChannelData(StrandDataType::PerVertex, channel, 0, int(values.size()), values.data());
}

// Root data -----------------------------------------------------------------------------------------------------

void Hair::SetRootDataCount(int count)
{
    if (count == 0)
    {
        ZANTIV_LOG_ERROR("RootDataCount: Can't have fewer than GRDATA_USER channels!");
        return;
    }
    SetStrandChannelCount(StrandDataType::PerStrand, count);
}

int Hair::GetRootDataCount() const
{
    return GetStrandChannelCount(StrandDataType::PerStrand);
}

void Hair::DeleteRootChannels(const StrandFlags& channelFlags)
{
    std::vector<int> indices;
    for (std::size_t i = 0; i < channelFlags.size(); ++i)
    {
        if (channelFlags[i])
        {
            indices.push_back(int(i));
        }
    }
    DeleteStrandChannels(StrandDataType::PerStrand, indices.data(), int(indices.size()));
}

void Hair::SetRootDataName(int channel, const std::wstring& name)
{
    const StrandChannelName record = StrandChannelName::FromWide(name);
    SetStrandChannelNames(StrandDataType::PerStrand, channel, 1, &record);
}

std::wstring Hair::GetRootDataName(int channel) const
{
    return ReadChannelName(*this, StrandDataType::PerStrand, channel);
}

float Hair::GetRootData(int channel, int strandIndex) const
{
    if (channel < 0 || channel >= GetRootDataCount())
    {
        return 0.0f;
    }
    float value = 0.0f;
    return GetStrandChannelData(StrandDataType::PerStrand, channel, strandIndex, 1, &value) ? value : 0.0f;
}

void Hair::SetRootData(int channel, int strandIndex, float value)
{
    if (channel >= 0 && channel < GetRootDataCount())
    {
        SetStrandChannelData(StrandDataType::PerStrand, channel, strandIndex, 1, &value);
    }
}

float Hair::GetRootData__deprecated()
{
    RaiseAssertFailure<std::logic_error>(nullptr, "Assert failed", ZANTIV_LOCATION);
}

std::uint64_t Hair::GetRootDataHash()
{
    if (rootDataHash_ != 0)
    {
        return rootDataHash_;
    }
    const int strandCount = GetStrandCount();
    const int channelCount = GetStrandChannelCount(StrandDataType::PerStrand);
    std::uint64_t seed = 0;
    for (int strand = 0; strand < strandCount; ++strand)
    {
        for (int channel = 0; channel < channelCount; ++channel)
        {
            float value = 0.0f;
            GetStrandChannelData(StrandDataType::PerStrand, channel, strand, 1, &value);
            seed ^= Fnv1aHash(&value, sizeof(value)) + 0x9e3779b9ull + (seed << 6) + (seed >> 2);
        }
    }
    rootDataHash_ = seed;
    return seed;
}

// Strand flags --------------------------------------------------------------------------------------------------

void Hair::FillStrandFlags(StrandFlags& flags, bool initial, const Zantiv::Core::Shared<std::vector<unsigned>>& ids)
{
    flags.assign(flags.size(), initial);
    const int strandCount = GetStrandCount();
    if (strandCount <= 0)
    {
        return;
    }
    flags.assign(std::size_t(strandCount), initial);
    const std::vector<unsigned>& listed = ids.Read();
    std::vector<int> indices(listed.size());
    if (HasStrandIds())
    {
        // Ids the hair does not know come back as -1 (and the call answers false).
        indices.assign(listed.size(), -1);
        GetStrandIndices(listed.data(), int(listed.size()), indices.data());
    }
    else
    {
        for (std::size_t i = 0; i < listed.size(); ++i)
        {
            indices[i] = listed[i] >= unsigned(strandCount) ? -1 : int(listed[i]);
        }
    }
    for (const int index : indices)
    {
        if (index >= 0 && index < strandCount)
        {
            flags[std::size_t(index)] = !initial;
        }
    }
}

std::vector<unsigned> Hair::CollectStrands(const StrandFlags& flags, bool wanted) const
{
    const int strandCount = GetStrandCount();
    const std::size_t count = std::min(flags.size(), std::size_t(std::max(strandCount, 0)));
    std::vector<unsigned> ids(std::size_t(std::max(strandCount, 0)));
    if (!Zantiv::Hirsuvel::IHair::GetStrandIds(*this, 0, strandCount, ids.data()))
    {
        return {};
    }
    std::vector<unsigned> collected;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (flags[i] == wanted)
        {
            collected.push_back(ids[i]);
        }
    }
    return collected;
}

const StrandFlags& Hair::GetSelectedStrands()
{
    FillStrandFlags(selectedStrandFlags_, false, selectedStrandIds_);
    return selectedStrandFlags_;
}

void Hair::SetSelectedStrands(const StrandFlags& strandFlags)
{
    const std::vector<unsigned> ids = CollectStrands(strandFlags, true);
    SetSelectedStrandIds(ids.data(), int(ids.size()));
}

const StrandFlags& Hair::GetVisibleStrands()
{
    FillStrandFlags(visibleStrandFlags_, true, hiddenStrandIds_);
    return visibleStrandFlags_;
}

void Hair::SetVisibleStrands(const StrandFlags& strandFlags)
{
    const std::vector<unsigned> ids = CollectStrands(strandFlags, false);
    SetHiddenStrandIds(ids.data(), int(ids.size()));
}

const StrandFlags& Hair::GetUnfrozenStrands()
{
    FillStrandFlags(unfrozenStrandFlags_, true, frozenStrandIds_);
    return unfrozenStrandFlags_;
}

void Hair::SetUnfrozenStrands(const StrandFlags& strandFlags)
{
    const std::vector<unsigned> ids = CollectStrands(strandFlags, false);
    SetFrozenStrandIds(ids.data(), int(ids.size()));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
