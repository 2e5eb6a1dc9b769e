// The texture coordinates and data channels of CommonHairSA: channels per strand or per vertex, their names, values
// and deletion.
#include "Private/Hair/CommonHairSA.h"

#include "NativeTools/Assert.h"
#include "Private/Hair/IndexRange.h"
#include "Private/Hair/ParallelCopy.h"

#include <algorithm>
#include <cstdint>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// Every value other than PerStrand counts as per vertex here, so the accessors below that pick by
// this test have no failing case.
bool IsPerStrand(IHair::StrandDataType type)
{
    return type == IHair::StrandDataType::PerStrand;
}

const Vector3 ZeroPoint(0.0f, 0.0f, 0.0f);
} // namespace

// Texture coordinates --------------------------------------------------------------------------------------------

void CommonHairSA::SetTextureCoordinateChannelCount(int count)
{
    // The clamp has to come before the cast: a negative count cast to an unsigned size would ask
    // for an enormous array.
    const std::size_t size = std::size_t(std::max(count, 0));
    // Compared through Read first, because Write clones an array that another hair shares; setting
    // the count it already has costs no copy.
    if (textureCoordinates_.Read().size() != size)
    {
        textureCoordinates_.Write().resize(size);
    }
}

// A channel out of range gives PerStrand, which a real per-strand channel gives too, so the result
// alone doesn't tell a caller that the channel exists.
IHair::StrandDataType CommonHairSA::GetTextureCoordinateChannelDataType(int channel) const
{
    const std::vector<TextureCoordinatesChannel>& channels = textureCoordinates_.Read();
    if (!ZANTIV_CHECK(channel >= 0 && std::size_t(channel) < channels.size()))
    {
        return StrandDataType::PerStrand;
    }
    return StrandDataType(channels[std::size_t(channel)].dataType);
}

// Copies the values when the channel is stored in the requested kind and converts them otherwise.
// Per-strand values read per vertex are repeated along the strand with a new third component;
// per-vertex values read per strand are those of each strand's first vertex. The conversions work
// element by element, so out may be partly written when false is returned.
bool CommonHairSA::GetTextureCoordinates(int channel, int first, int count, Vector3* out, StrandDataType type) const
{
    const std::vector<TextureCoordinatesChannel>& channels = textureCoordinates_.Read();
    if (channel < 0 || std::size_t(channel) >= channels.size() || (count > 0 && out == nullptr))
    {
        return false;
    }
    const TextureCoordinatesChannel& source = channels[std::size_t(channel)];
    const int requested = int(type);
    if (requested == source.dataType)
    {
        // The limit is the size of the channel's own array, not the strand or vertex count,
        // because that array is what the copy reads.
        if (!IsRange(first, count, source.data.size()))
        {
            return false;
        }
        ParallelCopy(source.data.data() + first, std::size_t(count), out);
        return true;
    }
    if (requested == int(StrandDataType::PerVertex) && source.dataType == int(StrandDataType::PerStrand))
    {
        if (!IsRange(first, count, vertices_.Read().size()))
        {
            return false;
        }
        // No strand that gets as far as the comparison below is negative, so -2 forces a look-up
        // for the first one. After that, the first vertex and point count are fetched again only
        // when the strand changes, which saves two calls per vertex along a strand.
        int currentStrand = -2;
        int strandFirst = 0;
        int strandPointCount = 0;
        for (int i = 0; i < count; ++i)
        {
            const int vertex = first + i;
            int strand = -1;
            if (!GetVertexStrandIndices(vertex, 1, &strand))
            {
                return false;
            }
            // A vertex without a strand, or whose strand has no value in the channel, reads as
            // zero and doesn't fail the whole request.
            if (strand < 0 || std::size_t(strand) >= source.data.size())
            {
                out[i] = ZeroPoint;
                continue;
            }
            if (strand != currentStrand)
            {
                if (!GetStrandFirstVertexIndices(strand, 1, &strandFirst) ||
                    !GetStrandPointCounts(strand, 1, &strandPointCount))
                {
                    return false;
                }
                currentStrand = strand;
            }
            const Vector3& value = source.data[std::size_t(strand)];
            // A one-point strand has its single point at the root.
            const float along = strandPointCount > 1 ? float(vertex - strandFirst) / float(strandPointCount - 1) : 0.0f;
            // The stored third component is replaced by the position along the strand, by point
            // index and not by length. For a strand of 5 points starting at vertex 10, vertex 10
            // gives 0, vertex 12 gives 2 / 4 = 0.5 and vertex 14 gives 1.
            out[i] = Vector3(value[0], value[1], along);
        }
        return true;
    }
    if (requested == int(StrandDataType::PerStrand) && source.dataType == int(StrandDataType::PerVertex))
    {
        // Here first and count number strands while the channel holds vertices, so the range is
        // checked against the strand count and each vertex index separately below.
        if (!IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))))
        {
            return false;
        }
        for (int i = 0; i < count; ++i)
        {
            int firstVertex = 0;
            if (!GetStrandFirstVertexIndices(first + i, 1, &firstVertex))
            {
                return false;
            }
            out[i] = firstVertex >= 0 && std::size_t(firstVertex) < source.data.size()
                         ? source.data[std::size_t(firstVertex)]
                         : ZeroPoint;
        }
        return true;
    }
    return false;
}

// A write also decides the channel's kind: the array is sized for every strand or vertex of the
// hair even when the range covers only some, and later reads interpret the whole channel by the
// new dataType.
bool CommonHairSA::SetTextureCoordinates(int channel, int first, int count, const Vector3* values, StrandDataType type)
{
    if (channel < 0 || std::size_t(channel) >= textureCoordinates_.Read().size() || (count > 0 && values == nullptr))
    {
        return false;
    }
    const bool perStrand = IsPerStrand(type);
    const std::size_t size = std::size_t(std::max(perStrand ? GetStrandCount() : GetVertexCount(), 0));
    // Checked before the first Write, so a refused call neither clones a shared array nor changes
    // the channel's size or kind.
    if (!IsRange(first, count, size))
    {
        return false;
    }
    TextureCoordinatesChannel& target = textureCoordinates_.Write()[std::size_t(channel)];
    ResizeFilled(target.data, size, ZeroPoint);
    ParallelCopy(values, std::size_t(count), target.data.data() + first);
    target.dataType = perStrand ? int(StrandDataType::PerStrand) : int(StrandDataType::PerVertex);
    return true;
}

// Turns the channel into a per-strand one with an element for each strand and hands out its array,
// or nullptr for a channel out of range. The pointer is good only until the channel is resized or
// its array is replaced, for instance by a clone on a later write.
Vector3* CommonHairSA::GetPerStrandTextureCoordinatesForWriting(int channel)
{
    if (channel < 0 || std::size_t(channel) >= textureCoordinates_.Read().size())
    {
        return nullptr;
    }
    const std::size_t size = std::size_t(std::max(GetStrandCount(), 0));
    TextureCoordinatesChannel& target = textureCoordinates_.Write()[std::size_t(channel)];
    // A new strand count grows the channel in parallel blocks: the caller writes it right after, on many threads.
    ResizeFilled(target.data, size, ZeroPoint);
    target.dataType = int(StrandDataType::PerStrand);
    return target.data.data();
}

// Data channels --------------------------------------------------------------------------------------------------

std::vector<StrandChannelInformation>& CommonHairSA::Descriptions(StrandDataType type)
{
    return IsPerStrand(type) ? perStrandDataDescriptions_ : perVertexDataDescriptions_;
}

const std::vector<StrandChannelInformation>& CommonHairSA::Descriptions(StrandDataType type) const
{
    return IsPerStrand(type) ? perStrandDataDescriptions_ : perVertexDataDescriptions_;
}

// The values of all channels of a kind lie in one array, channel after channel, each with one
// float per strand or vertex. The matching description list has the same channel order, so the two
// must change together.
Core::Shared<std::vector<float>>& CommonHairSA::ChannelData(StrandDataType type)
{
    return IsPerStrand(type) ? perStrandData_ : perVertexData_;
}

const Core::Shared<std::vector<float>>& CommonHairSA::ChannelData(StrandDataType type) const
{
    return IsPerStrand(type) ? perStrandData_ : perVertexData_;
}

// This is the stride of the value array: channel c starts at c times this count. Reading, writing,
// resizing and deleting channels all rely on the same figure.
int CommonHairSA::ChannelElementCount(StrandDataType type) const
{
    return std::max(IsPerStrand(type) ? GetStrandCount() : GetVertexCount(), 0);
}

int CommonHairSA::GetStrandChannelCount(StrandDataType type) const
{
    return int(Descriptions(type).size());
}

bool CommonHairSA::GetStrandChannelNames(StrandDataType type, int firstChannel, int count, StrandChannelName* out) const
{
    // An empty request succeeds before anything else is looked at, even with a null out or a first
    // channel out of range.
    if (count == 0)
    {
        return true;
    }
    const std::vector<StrandChannelInformation>& descriptions = Descriptions(type);
    if (!IsRange(firstChannel, count, descriptions.size()) || out == nullptr)
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        out[i] = StrandChannelName::FromText(descriptions[std::size_t(firstChannel + i)].name.ToText());
    }
    return true;
}

bool CommonHairSA::GetStrandChannelData(StrandDataType type, int channel, int firstElement, int count, float* out) const
{
    if (count == 0)
    {
        return true;
    }
    const int elementCount = ChannelElementCount(type);
    const std::vector<float>& data = ChannelData(type).Read();
    if (channel < 0 || !IsRange(firstElement, count, std::size_t(elementCount)) || out == nullptr)
    {
        return false;
    }
    // With 100 strands, element 5 of channel 2 is at 2 * 100 + 5 = 205. The product is taken in 64
    // bits because 100 channels of 30,000,000 vertices already make 3,000,000,000 values, more
    // than an int holds.
    const std::uint64_t start = std::uint64_t(channel) * std::uint64_t(elementCount) + std::uint64_t(firstElement);
    // This is also the upper check of the channel number: 3 channels of 100 strands hold 300
    // values, so channel 3 starts at 300 and fails for any count. The element range was checked
    // above, so a request can't run on into the next channel.
    if (start + std::uint64_t(count) > data.size())
    {
        return false;
    }
    ParallelCopy(data.data() + start, std::size_t(count), out);
    return true;
}

// Because channels are stored one after another, resizing at the end keeps the earlier channels'
// values in place while the element count is unchanged: new channels are appended as zeros with
// default descriptions, and surplus ones are cut from the end.
void CommonHairSA::SetStrandChannelCount(StrandDataType type, int count)
{
    const std::size_t size = std::size_t(std::max(count, 0));
    std::vector<StrandChannelInformation>& descriptions = Descriptions(type);
    descriptions.resize(size, StrandChannelInformation::MakeDefault());
    const std::size_t valueCount = size * std::size_t(ChannelElementCount(type));
    if (ChannelData(type).Read().size() != valueCount)
    {
        ChannelData(type).Write().resize(valueCount, 0.0f);
    }
}

bool CommonHairSA::SetStrandChannelData(StrandDataType type, int channel, int firstElement, int count,
                                        const float* values)
{
    if (count == 0)
    {
        return true;
    }
    const int elementCount = ChannelElementCount(type);
    if (channel < 0 || !IsRange(firstElement, count, std::size_t(elementCount)) || values == nullptr)
    {
        return false;
    }
    const std::uint64_t start = std::uint64_t(channel) * std::uint64_t(elementCount) + std::uint64_t(firstElement);
    // The size is taken through Read, so a write that is refused doesn't clone a shared array.
    if (start + std::uint64_t(count) > ChannelData(type).Read().size())
    {
        return false;
    }
    ParallelCopy(values, std::size_t(count), ChannelData(type).Write().data() + start);
    return true;
}

bool CommonHairSA::SetStrandChannelNames(StrandDataType type, int firstChannel, int count,
                                         const StrandChannelName* names)
{
    std::vector<StrandChannelInformation>& descriptions = Descriptions(type);
    if (!IsRange(firstChannel, count, descriptions.size()) || (count > 0 && names == nullptr))
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        // At most the first 15 characters before the record's terminator.
        descriptions[std::size_t(firstChannel + i)].name = StrandChannelName::FromText(names[i].ToText());
    }
    return true;
}

// Gathers the surviving channels into new lists in one pass and swaps them in. The indices mean
// the numbering before the call, in any order; duplicates count once and those out of range are
// ignored. With 4 channels and indices 2, 0, 2, 9, channels 0 and 2 go, and the former 1 and 3
// become 0 and 1.
bool CommonHairSA::DeleteStrandChannels(StrandDataType type, const int* channelIndices, int count)
{
    std::vector<StrandChannelInformation>* descriptions = nullptr;
    Core::Shared<std::vector<float>>* data = nullptr;
    if (type == StrandDataType::PerStrand)
    {
        descriptions = &perStrandDataDescriptions_;
        data = &perStrandData_;
    }
    else if (type == StrandDataType::PerVertex)
    {
        descriptions = &perVertexDataDescriptions_;
        data = &perVertexData_;
    }
    // Stricter than Descriptions and ChannelData, which take any other type as per vertex: a
    // deletion with an unknown type is refused.
    if (!ZANTIV_CHECK(descriptions != nullptr && data != nullptr))
    {
        return false;
    }
    if (count < 0 || (count > 0 && channelIndices == nullptr))
    {
        return false;
    }
    const int channelCount = int(descriptions->size());
    std::vector<int> removed;
    removed.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
    {
        if (channelIndices[i] >= 0 && channelIndices[i] < channelCount)
        {
            removed.push_back(channelIndices[i]);
        }
    }
    // Sorting serves twice: unique drops only neighbouring duplicates, and the loop below compares
    // each channel with just the next removed index.
    std::sort(removed.begin(), removed.end());
    removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
    // Nothing valid to remove counts as success, and the value array is left shared.
    if (removed.empty())
    {
        return true;
    }
    const std::size_t elementCount = std::size_t(ChannelElementCount(type));
    const std::vector<float>& values = data->Read();
    std::vector<float> kept;
    std::vector<StrandChannelInformation> keptDescriptions;
    kept.reserve(values.size());
    std::size_t next = 0;
    for (int channel = 0; channel < channelCount; ++channel)
    {
        if (next < removed.size() && removed[next] == channel)
        {
            ++next;
            continue;
        }
        keptDescriptions.push_back((*descriptions)[std::size_t(channel)]);
        // Both ends are clamped to the array, so a channel whose values are partly or wholly
        // absent contributes a shorter or empty piece instead of reading past the end.
        const std::size_t begin = std::min(std::size_t(channel) * elementCount, values.size());
        const std::size_t end = std::min(begin + elementCount, values.size());
        kept.insert(kept.end(), values.begin() + std::ptrdiff_t(begin), values.begin() + std::ptrdiff_t(end));
    }
    // Both new lists are complete before either is swapped in, so an allocation that fails while
    // gathering leaves the channels as they were.
    descriptions->swap(keptDescriptions);
    data->Write().swap(kept);
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
