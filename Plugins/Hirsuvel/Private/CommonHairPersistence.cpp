// CommonHair: the array chunks of the hair format, written and read, with the conversions of the older layouts
// (surface and guide dependencies, 68-byte channel descriptions) and the texture-coordinate chunk.
#include "Plugins/Hirsuvel/Private/CommonHair.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Plugins/Hirsuvel/Private/HairChunkArrays.h"
#include "Private/Hair/StrandIdUtilities.h"
#include "Private/Hair/Utilities.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using Zantiv::Hirsuvel::GuideDependency;
using Zantiv::Hirsuvel::GuideDependency2;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::StrandChannelInformation;
using Zantiv::Hirsuvel::StrandChannelName;
using Zantiv::Hirsuvel::StrandTopology;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::UnsetVector;
using Zantiv::Hirsuvel::Vector3;

namespace
{
// A legacy record is 64 bytes of four-byte character codes followed by a four-byte tag at offset
// 64, hence 68. The short record has the layout of StrandChannelInformation itself.
constexpr std::uint32_t LegacyChannelRecordSize = 68;
constexpr std::uint32_t ChannelRecordSize = 36;
// LoadLegacyChannelDescriptions copies short records straight into these structs, so a struct of
// another size would shift each record after the first.
static_assert(sizeof(StrandChannelInformation) == ChannelRecordSize, "channel description layout");

// Replaces the holder's value by values without copying the old value; holders sharing the old value keep it.
template <class T>
void Replace(Core::Shared<T>& holder, T&& values)
{
    // T is deduced from both parameters, so passing an lvalue does not compile and callers have to
    // hand over their values with std::move.
    Core::Shared<T> fresh;
    fresh.Write() = std::move(values);
    holder.Assign(fresh);
}

// The chunk is read into a local array first, so a failed read returns before the holder is
// touched. Callers do their own follow-up work, such as invalidating the vertex look-up, after a
// true result.
template <class T, class A>
bool LoadArray(IInputChunk& chunk, Core::Shared<std::vector<T, A>>& holder)
{
    std::vector<T, A> values;
    if (!ReadChunkArray(chunk, values))
    {
        return false;
    }
    Replace(holder, std::move(values));
    return true;
}

// Reads up to count bytes, as many as the chunk gives.
std::int32_t ReadAvailable(ChunkPayloadReader& reader, std::uint8_t* data, std::int32_t count)
{
    std::int32_t total = 0;
    while (total < count)
    {
        // One call may deliver fewer bytes than asked for, so the loop continues behind what has
        // already arrived. A result of 0 or below ends it, and the caller has to compare the
        // returned total with what it needs.
        const std::int32_t read = reader.ReadSome(data + total, count - total);
        if (read <= 0)
        {
            break;
        }
        total += read;
    }
    return total;
}
} // namespace

// Saving ---------------------------------------------------------------------------------------------------------

bool CommonHair::Save(IChunkOutputStream& stream) const
{
    if (!HairBase::Save(stream))
    {
        return false;
    }
    // The &= operator does not short-circuit: after a failed chunk the remaining ones are still
    // attempted, and the failure stays in the result.
    bool written = SaveArrays(stream);
    written &= SaveTextureCoordinates(stream);
    return written && !stream.HasError();
}

// The order of the chunks matters to the reader. LoadStrandIds and the legacy guide conversion
// work against the strand count at the moment their chunk arrives, so arrays that determine this
// count belong ahead of the strand ids.
bool CommonHair::SaveArrays(IChunkOutputStream& stream) const
{
    bool written = SaveArrayChunk(stream, ChunkId_Vertices, vertices_.Read());
    written &= SaveArrayChunk(stream, ChunkId_StrandToObjectTransforms, strandToObjectTransforms_.Read());
    written &= SaveArrayChunk(stream, ChunkId_StrandTopologies, strandTopologies_.Read());
    written &= SaveArrayChunk(stream, ChunkId_SurfaceDependencies, surfaceDependencies_.Read());
    {
        // Offsets and entries only make sense together, so both chunks are written under one lock.
        // Releasing it in between could pair the offsets of one state with the entries of another.
        std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
        written &= SaveArrayChunk(stream, ChunkId_GuideDependencyIndices, guideDependency2Indices_.Read());
        written &= SaveArrayChunk(stream, ChunkId_GuideDependencyEntries, guideDependency2Guides_.Read());
    }
    written &= SaveArrayChunk(stream, ChunkId_PerStrandRotationAngles, perStrandRotationAngles_.Read());
    written &= SaveArrayChunk(stream, ChunkId_StrandIds, strandIds_.Read());
    written &= SaveArrayChunk(stream, ChunkId_PerStrandDataDescriptions, perStrandDataDescriptions_);
    written &= SaveArrayChunk(stream, ChunkId_PerStrandData, perStrandData_.Read());
    written &= SaveArrayChunk(stream, ChunkId_PerVertexDataDescriptions, perVertexDataDescriptions_);
    written &= SaveArrayChunk(stream, ChunkId_PerVertexData, perVertexData_.Read());
    written &= SaveArrayChunk(stream, ChunkId_SelectedStrandIds, selectedStrandIds_.Read());
    written &= SaveArrayChunk(stream, ChunkId_HiddenStrandIds, hiddenStrandIds_.Read());
    written &= SaveArrayChunk(stream, ChunkId_FrozenStrandIds, frozenStrandIds_.Read());
    written &= SaveArrayChunk(stream, ChunkId_StrandGroups, strandGroups_.Read());
    written &= SaveArrayChunk(stream, ChunkId_VertexWidths, vertexWidths_.Read());
    return written;
}

// Writes the signature, the channel count and then type and values per channel, the order in which
// LoadTextureCoordinates reads them. Here each write depends on the one before, because a gap in
// the middle of a chunk would shift everything behind it. Without channels the chunk is still
// written, as 8 signature bytes plus a 4-byte count of 0.
bool CommonHair::SaveTextureCoordinates(IChunkOutputStream& stream) const
{
    const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(ChunkId_TextureCoordinates);
    if (chunk == nullptr)
    {
        return false;
    }
    const std::vector<TextureCoordinatesChannel>& channels = textureCoordinates_.Read();
    const std::uint32_t channelCount = std::uint32_t(channels.size());
    bool written = chunk->Write(TextureCoordinatesSignature, int(sizeof(TextureCoordinatesSignature)));
    written = written && chunk->Write(&channelCount, 4);
    for (const TextureCoordinatesChannel& channel : channels)
    {
        // The local copy fixes the stored width at four bytes, whatever type the member has.
        const std::int32_t dataType = channel.dataType;
        written = written && chunk->Write(&dataType, 4) && WriteChunkArray(*chunk, channel.data);
    }
    return written;
}

// Loading --------------------------------------------------------------------------------------------------------

bool CommonHair::Load(IChunkInputStream& stream)
{
    // The result is kept rather than returned at once: a chunk loop that failed halfway may
    // already have replaced some arrays, so the consistency pass has to run in that case too.
    const bool loaded = HairBase::Load(stream);
    const std::vector<std::string> repaired = ConformLoadedArrays();
    if (repaired.empty())
    {
        return loaded;
    }
    std::string names;
    for (const std::string& name : repaired)
    {
        names += names.empty() ? name : ", " + name;
    }
    ZANTIV_LOG_WARNING("Loaded hair data do not fit together; repaired: {}", names);
    // Repairs can change topologies, the global point count and array sizes, so a vertex look-up
    // or cache built from the earlier state would no longer match.
    InvalidateVertexStrandIndices();
    InvalidateCaches();
    return false;
}

// The vertices are the fixed reference and are not resized here. Topologies or the global point
// count are fitted to them first, then the strand count is taken, and the per-strand and
// per-vertex arrays follow. Moving the strand count up could size arrays for a state that the
// first step then changes.
std::vector<std::string> CommonHair::ConformLoadedArrays()
{
    std::vector<std::string> repaired;
    const std::size_t vertexCount = vertices_.Read().size();
    // Brings an array to the given size: surplus entries are cut, missing ones take the fill
    // value. With 3 transforms for 5 strands, two identity transforms are appended. Write is
    // called only on a mismatch, so arrays that fit are left alone and not reported.
    auto conform = [&repaired](auto& holder, std::size_t size, const auto& fill, const char* name)
    {
        if (holder.Read().size() != size)
        {
            holder.Write().resize(size, fill);
            repaired.push_back(name);
        }
    };

    if (usesStrandTopology_)
    {
        const UnsetVector<StrandTopology>& topologies = strandTopologies_.Read();
        // This first pass only reads, so the array is opened for writing just when at least one
        // topology needs a repair.
        const bool outside = std::any_of(
            topologies.begin(), topologies.end(),
            [vertexCount](const StrandTopology& topology)
            {
                // The sum is formed in 64 bits because two large ints could overflow. The sign
                // tests must come first: a first index of -1 converted to 64 bits plus a count of
                // 1 wraps to 0 and would pass the comparison.
                return topology.firstVertexIndex < 0 || topology.pointCount < 0 ||
                       std::uint64_t(topology.firstVertexIndex) + std::uint64_t(topology.pointCount) > vertexCount;
            });
        if (outside)
        {
            for (StrandTopology& topology : strandTopologies_.Write())
            {
                if (topology.firstVertexIndex < 0 || topology.pointCount < 0 ||
                    std::uint64_t(topology.firstVertexIndex) + std::uint64_t(topology.pointCount) > vertexCount)
                {
                    // The strand loses its points altogether instead of being shortened. With 10
                    // vertices, a topology of first index 8 and count 3 becomes (8, 0), and one
                    // starting at 12 becomes (10, 0); both then pass the range test.
                    topology = StrandTopology{std::clamp(topology.firstVertexIndex, 0, int(vertexCount)), 0};
                }
            }
            repaired.push_back("strand topologies");
        }
    }
    else if (globalStrandPointCount_ < 0 ||
             (hasSurfaceDependency_ && globalStrandPointCount_ > 0 &&
              std::uint64_t(surfaceDependencies_.Read().size()) * std::uint64_t(globalStrandPointCount_) > vertexCount))
    {
        // The division rounds down, so the strands cannot claim more vertices than exist. With 4
        // strands, 30 vertices and a count of 8, the 32 vertices needed are too many and the count
        // becomes 30 / 4 = 7. Without surface dependencies to divide by, it becomes 0.
        const std::size_t strands = surfaceDependencies_.Read().size();
        globalStrandPointCount_ = hasSurfaceDependency_ && strands > 0 ? int(vertexCount / strands) : 0;
        repaired.push_back("global point count");
    }

    // Negative counts are raised to 0 before the conversion, which would otherwise turn them into
    // a huge size.
    const std::size_t strandCount = std::size_t(std::max(GetStrandCount(), 0));
    // Transforms are required with strand topologies even when their own flag is off.
    if (usesStrandTopology_ || hasStrandToObjectTransforms_)
    {
        conform(strandToObjectTransforms_, strandCount, StrandTransform::Identity(), "strand transforms");
    }
    if (hasSurfaceDependency_)
    {
        conform(surfaceDependencies_, strandCount, MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)},
                "surface dependencies");
    }
    if (hasGuideDependency_)
    {
        // The lock is held over the size check, the order check and the repair, so all three see
        // the same offsets and entries.
        std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
        const std::size_t entryCount = guideDependency2Guides_.Read().size();
        // Added offsets equal the entry count. That is the largest value the check below accepts,
        // so extending a well-ordered list keeps it well ordered.
        conform(guideDependency2Indices_, strandCount, unsigned(entryCount), "guide dependencies");
        const UnsetVector<unsigned>& offsets = guideDependency2Indices_.Read();
        bool ordered = true;
        for (std::size_t strand = 0; strand < offsets.size() && ordered; ++strand)
        {
            ordered = offsets[strand] <= entryCount && (strand == 0 || offsets[strand - 1] <= offsets[strand]);
        }
        if (!ordered)
        {
            unsigned previous = 0;
            for (unsigned& offset : guideDependency2Indices_.Write())
            {
                // The previous result is the lower bound, so one pass restores the order. With 6
                // entries, the offsets 0, 4, 2, 9 become 0, 4, 4, 6. The bounds handed to clamp
                // stay valid because previous is itself a clamped value and cannot exceed the
                // entry count.
                offset = std::clamp(offset, previous, unsigned(entryCount));
                previous = offset;
            }
            repaired.push_back("guide entry offsets");
        }
    }
    if (usesPerStrandRotationAngles_)
    {
        conform(perStrandRotationAngles_, strandCount, 0.0f, "rotation angles");
    }
    // The ids do not go through the common helper because the id-to-index map has to change along
    // with them.
    if (hasStrandIds_ && strandIds_.Read().size() != strandCount)
    {
        Zantiv::Hirsuvel::ResizeStrandIds(strandIds_.Write(), strandIdsToIndices_.Write(), int(strandCount));
        repaired.push_back("strand ids");
    }
    if (hasStrandGroups_)
    {
        conform(strandGroups_, strandCount, 0, "strand groups");
    }
    if (hasWidths_)
    {
        conform(vertexWidths_, vertexCount, 1.0f, "widths");
    }
    // Channel values have no flag to test; the descriptions decide. Two descriptions and 5 strands
    // require 10 values, and without descriptions the expected size is 0, so leftover values are
    // removed.
    conform(perStrandData_, perStrandDataDescriptions_.size() * strandCount, 0.0f, "per-strand channel values");
    conform(perVertexData_, perVertexDataDescriptions_.size() * vertexCount, 0.0f, "per-vertex channel values");
    const std::vector<TextureCoordinatesChannel>& channels = textureCoordinates_.Read();
    const bool textureMismatch =
        std::any_of(channels.begin(), channels.end(),
                    [&](const TextureCoordinatesChannel& channel)
                    {
                        const std::size_t size =
                            channel.dataType == int(StrandDataType::PerStrand) ? strandCount : vertexCount;
                        // A channel without values is not a mismatch by itself.
                        return !channel.data.empty() && channel.data.size() != size;
                    });
    if (textureMismatch)
    {
        for (TextureCoordinatesChannel& channel : textureCoordinates_.Write())
        {
            // Once one channel does not fit, all of them are brought to size, so channels that
            // were empty are filled with zero coordinates as well.
            channel.data.resize(channel.dataType == int(StrandDataType::PerStrand) ? strandCount : vertexCount,
                                Vector3(0.0f, 0.0f, 0.0f));
        }
        repaired.push_back("texture coordinates");
    }
    return repaired;
}

// Each array chunk is read on its own, without comparing its size to the other arrays, since their
// chunks may still follow. Load does that comparison once the loop is over; a caller using this
// method directly has to expect arrays of differing sizes.
bool CommonHair::LoadChunk(IInputChunk& chunk, std::uint32_t version)
{
    switch (chunk.GetId())
    {
    case ChunkId_TextureCoordinates:
        return LoadTextureCoordinates(chunk);
    case ChunkId_StrandTopologies:
        if (!LoadArray(chunk, strandTopologies_))
        {
            return false;
        }
        // The vertex-to-strand table is derived from the topologies. It is discarded only after a
        // successful read, since a failed one leaves the array as it was.
        InvalidateVertexStrandIndices();
        return true;
    case ChunkId_SurfaceDependenciesLegacy:
        return LoadLegacySurfaceDependencies(chunk);
    case ChunkId_GuideDependenciesLegacy:
        return LoadLegacyGuideDependencies(chunk);
    case ChunkId_PerStrandRotationAngles:
        return LoadArray(chunk, perStrandRotationAngles_);
    case ChunkId_StrandIds:
        return LoadStrandIds(chunk);
    case ChunkId_Vertices:
        if (!LoadArray(chunk, vertices_))
        {
            return false;
        }
        InvalidateVertexStrandIndices();
        return true;
    case ChunkId_StrandToObjectTransforms:
        return LoadArray(chunk, strandToObjectTransforms_);
    case ChunkId_PerStrandDataDescriptionsLegacy:
        return LoadLegacyChannelDescriptions(chunk, StrandDataType::PerStrand);
    case ChunkId_PerStrandData:
        return LoadArray(chunk, perStrandData_);
    case ChunkId_PerVertexDataDescriptionsLegacy:
        return LoadLegacyChannelDescriptions(chunk, StrandDataType::PerVertex);
    case ChunkId_PerVertexData:
        return LoadArray(chunk, perVertexData_);
    case ChunkId_SelectedStrandIds:
        return LoadArray(chunk, selectedStrandIds_);
    case ChunkId_HiddenStrandIds:
        return LoadArray(chunk, hiddenStrandIds_);
    case ChunkId_FrozenStrandIds:
        return LoadArray(chunk, frozenStrandIds_);
    case ChunkId_SurfaceDependencies:
        return LoadArray(chunk, surfaceDependencies_);
    case ChunkId_StrandGroups:
    {
        UnsetVector<int> groups;
        if (!ReadChunkArray(chunk, groups))
        {
            return false;
        }
        // Emptiness is recorded before the move, after which the local array can no longer be
        // asked. An empty chunk is normal, because saving writes arrays without content too, and
        // it must not switch the groups on.
        const bool any = !groups.empty();
        Replace(strandGroups_, std::move(groups));
        if (any)
        {
            SetHasStrandGroups(true);
        }
        return true;
    }
    case ChunkId_PerStrandDataDescriptions:
        return LoadChannelDescriptions(chunk, StrandDataType::PerStrand);
    case ChunkId_PerVertexDataDescriptions:
        return LoadChannelDescriptions(chunk, StrandDataType::PerVertex);
    case ChunkId_VertexWidths:
    {
        UnsetVector<float> widths;
        if (!ReadChunkArray(chunk, widths))
        {
            return false;
        }
        // As with the groups, only a chunk with content switches the widths on, and the test has
        // to precede the move.
        const bool any = !widths.empty();
        Replace(vertexWidths_, std::move(widths));
        if (any)
        {
            SetHasWidths(true);
        }
        return true;
    }
    case ChunkId_GuideDependencyIndices:
    case ChunkId_GuideDependencyEntries:
    {
        // The lock covers one chunk at a time. Between the two chunks the offsets may not fit the
        // entries, which ConformLoadedArrays settles at the end of Load when the guide dependency
        // flag is on.
        std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
        return chunk.GetId() == ChunkId_GuideDependencyIndices ? LoadArray(chunk, guideDependency2Indices_)
                                                               : LoadArray(chunk, guideDependency2Guides_);
    }
    default:
        return HairBase::LoadChunk(chunk, version);
    }
}

bool CommonHair::LoadStrandIds(IInputChunk& chunk)
{
    std::vector<unsigned> ids;
    if (!ReadChunkArray(chunk, ids))
    {
        return false;
    }
    // Saving writes a bare count for a hair without ids, so an empty list leaves the current ids,
    // their map and the flag untouched.
    if (ids.empty())
    {
        return true;
    }
    // This is the count at the time the chunk arrives, so the data defining the strands must have
    // been loaded by then. With 5 strands, a list of 6 ids is refused, while one of 3 leaves the
    // last two strands with InvalidStrandId.
    const int strandCount = std::max(GetStrandCount(), 0);
    if (ids.size() > std::size_t(strandCount))
    {
        ReportCheckFailure(ZANTIV_LOCATION, "firstStrandIndex + count <= int( strandIds.size() )",
                           "more strand ids than strands");
        return false;
    }
    // The read ids replace every id; strands the list does not reach have none. The ids are kept unique and the
    // id-to-index map is rebuilt with them.
    Zantiv::Hirsuvel::UnsetVector<unsigned> strandIds(std::size_t(strandCount), Zantiv::Hirsuvel::InvalidStrandId);
    // Ids and map are completed locally and then replaced one after the other, so no failed check
    // can leave a new id list beside an old map.
    std::unordered_map<unsigned, int> map;
    Zantiv::Hirsuvel::UpdateStrandIdsAndMapping(strandIds, map, 0, MakeSpan(ids));
    hasStrandIds_ = true;
    Replace(strandIds_, std::move(strandIds));
    Replace(strandIdsToIndices_, std::move(map));
    return true;
}

// Replaces the descriptions alone. The matching values arrive in a chunk of their own, and their
// number is checked against the descriptions after loading.
bool CommonHair::LoadChannelDescriptions(IInputChunk& chunk, StrandDataType type)
{
    std::vector<StrandChannelInformation> descriptions;
    if (!ReadChunkArray(chunk, descriptions))
    {
        return false;
    }
    Descriptions(type) = std::move(descriptions);
    return true;
}

// Accepts both record sizes under the same chunk id. Nothing in the chunk names the layout, so it
// is inferred from how many bytes follow the count.
bool CommonHair::LoadLegacyChannelDescriptions(IInputChunk& chunk, StrandDataType type)
{
    ChunkPayloadReader reader(chunk);
    std::uint32_t count = 0;
    if (!reader.ReadValue(count))
    {
        return false;
    }
    if (count == 0)
    {
        Descriptions(type).clear();
        return true;
    }
    // Either layout needs at least count short records; anything shorter cannot be a description list.
    if (std::uint64_t(count) * ChannelRecordSize > std::uint64_t(reader.GetRemaining()))
    {
        return false;
    }
    // For 2 channels the short layout takes 72 bytes and the long one 136. The products are formed
    // in 64 bits because a 32-bit count times 68 can overflow.
    const std::uint64_t shortSize = std::uint64_t(count) * ChannelRecordSize;
    const std::uint64_t longSize = std::uint64_t(count) * LegacyChannelRecordSize;
    // Asks for the long layout but no more than the chunk still holds. For 2 channels, 72
    // remaining bytes select the short layout and 136 or more the long one; 100 match neither and
    // the chunk is refused. The minimum also keeps the value within the signed 32-bit range.
    const std::int32_t wanted = std::int32_t(std::min<std::uint64_t>(longSize, std::uint64_t(reader.GetRemaining())));
    std::vector<std::uint8_t> buffer(std::size_t(wanted), 0);
    const std::int32_t read = ReadAvailable(reader, buffer.data(), wanted);

    std::vector<StrandChannelInformation> descriptions(count, StrandChannelInformation::MakeDefault());
    if (std::uint64_t(read) == shortSize)
    {
        std::memcpy(descriptions.data(), buffer.data(), std::size_t(shortSize));
    }
    else if (std::uint64_t(read) == longSize)
    {
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const std::uint8_t* record = buffer.data() + std::size_t(i) * LegacyChannelRecordSize;
            StrandChannelName name = StrandChannelName::Empty();
            // Copying ends one character before the maximum length, so the last one keeps the
            // value it has in an empty name. A code of 0 ends the name earlier.
            for (int k = 0; k < StrandChannelName::MaximumNameLength - 1; ++k)
            {
                std::uint32_t code = 0;
                // The buffer is a plain byte array, so values are copied out of it instead of
                // being read through a cast pointer.
                std::memcpy(&code, record + 4 * k, 4);
                if (code == 0)
                {
                    break;
                }
                // The old layout spends four bytes on a character and the current one two, so the
                // low 16 bits are kept: 0x00000041 becomes 0x0041.
                name.characters[k] = char16_t(code & 0xFFFFu);
            }
            std::int32_t tag = 0;
            // The tag follows the 16 four-byte codes, 16 * 4 = 64 bytes into the record.
            std::memcpy(&tag, record + 64, 4);
            descriptions[i] = StrandChannelInformation{name, std::uint32_t(tag)};
        }
    }
    else
    {
        return false;
    }
    // Reached only when one of the two layouts matched, so a refused chunk leaves the previous
    // descriptions in place.
    Descriptions(type) = std::move(descriptions);
    return true;
}

bool CommonHair::LoadLegacySurfaceDependencies(IInputChunk& chunk)
{
    std::vector<SurfaceDependency> records;
    if (!ReadChunkArray(chunk, records))
    {
        return false;
    }
    // The target has its full size before the conversion, which then writes one position per
    // record in the same order.
    UnsetVector<MeshSurfacePosition> positions(records.size());
    std::transform(records.begin(), records.end(), positions.begin(),
                   [](const SurfaceDependency& record) { return ToMeshSurfacePosition(record); });
    Replace(surfaceDependencies_, std::move(positions));
    return true;
}

bool CommonHair::LoadLegacyGuideDependencies(IInputChunk& chunk)
{
    std::vector<GuideDependency> records;
    if (!ReadChunkArray(chunk, records))
    {
        return false;
    }
    // Records beyond the hair's strands are refused by the store; the chunk itself was read completely.
    SetGuideDependencies(0, int(records.size()), records.data());
    return true;
}

bool CommonHair::LoadTextureCoordinates(IInputChunk& chunk)
{
    ChunkPayloadReader reader(chunk);
    char signature[sizeof(TextureCoordinatesSignature)] = {};
    // The length is tested first so that a chunk shorter than the signature counts as legacy
    // content and not as a failed read. The comparison uses memcmp because the signature has no
    // terminating zero.
    if (reader.GetRemaining() < std::int32_t(sizeof(signature)) ||
        !reader.ReadExactly(signature, std::int32_t(sizeof(signature))) ||
        std::memcmp(signature, TextureCoordinatesSignature, sizeof(signature)) != 0)
    {
        // The legacy chunk of this id carries nothing the hair keeps.
        return true;
    }
    std::uint32_t channelCount = 0;
    if (!reader.ReadValue(channelCount))
    {
        return false;
    }
    // Every channel takes at least its type and its count.
    if (std::uint64_t(channelCount) * 8u > std::uint64_t(reader.GetRemaining()))
    {
        return false;
    }
    // The channels are allocated only after the count has been held against the remaining bytes: 3
    // channels need at least 24. A damaged count therefore cannot request memory out of proportion
    // to the chunk.
    std::vector<TextureCoordinatesChannel> channels(channelCount);
    for (TextureCoordinatesChannel& channel : channels)
    {
        // Other type values are refused here because ConformLoadedArrays treats whatever is not
        // per strand as per vertex.
        std::int32_t dataType = -1;
        if (!reader.ReadValue(dataType) ||
            (dataType != int(StrandDataType::PerStrand) && dataType != int(StrandDataType::PerVertex)))
        {
            return false;
        }
        channel.dataType = dataType;
        // The same reader is passed on, so the array is read from behind the type and the next
        // channel starts where this one ends.
        if (!ReadChunkArray(reader, channel.data))
        {
            return false;
        }
    }
    // The channels are exchanged as a whole at the end, so a failure in a later channel does not
    // leave the hair with only the earlier ones.
    Replace(textureCoordinates_, std::move(channels));
    return true;
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
