// Strand deletion and the topology hash of CommonHairSA: the two operations that work across all of its arrays.
#include "Private/Hair/CommonHairSA.h"

#include "NativeTools/Log.h"
#include "Private/Hair/UnsetVector.h"
#include "Private/ParallelFor.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// Keeps the elements whose mask entry is 0; elements beyond the mask are kept. Costs one pass.
template <typename T, typename A>
void CompactByMask(std::vector<T, A>& values, const std::vector<std::uint8_t>& removed)
{
    // write never runs ahead of read, so no element is overwritten before it has been looked at.
    // The mask {0, 1, 0} moves element 2 to position 1 and leaves two elements.
    std::size_t write = 0;
    for (std::size_t read = 0; read < values.size(); ++read)
    {
        if (read < removed.size() && removed[read] != 0)
        {
            continue;
        }
        // Avoids moving an element onto itself, which is the case until the first removal.
        if (write != read)
        {
            values[write] = std::move(values[read]);
        }
        ++write;
    }
    values.resize(write);
}

// Compacts the value of a copy-on-write holder. A shared value is filtered straight into a new array (instead of
// being cloned first and compacted after), so the other sharers keep theirs and only the kept elements are copied.
template <typename T, typename A>
void CompactHolder(Zantiv::Core::Shared<std::vector<T, A>>& holder, const std::vector<std::uint8_t>& removed)
{
    // An empty array is left alone, without asking for write access.
    if (holder.Read().empty())
    {
        return;
    }
    // With no other sharer the array can be filtered in place.
    if (!holder.IsShared())
    {
        CompactByMask(holder.Write(), removed);
        return;
    }
    const std::vector<T, A>& source = holder.Read();
    std::vector<T, A> kept;
    kept.reserve(source.size());
    for (std::size_t index = 0; index < source.size(); ++index)
    {
        if (index >= removed.size() || removed[index] == 0)
        {
            kept.push_back(source[index]);
        }
    }
    // Clear lets go of the shared array before Write is called, so Write has no old contents to
    // clone. source must not be read from here on.
    holder.Clear();
    holder.Write().swap(kept);
}

// The same for channel-major values: channelCount blocks of stride elements each, compacted block by block.
void CompactChannels(std::vector<float>& values, std::size_t channelCount, std::size_t stride,
                     const std::vector<std::uint8_t>& removed)
{
    // An array too short for its channels is left as it is, since the loops below read
    // channelCount * stride elements.
    if (channelCount == 0 || stride == 0 || values.size() < channelCount * stride)
    {
        return;
    }
    // One write position runs across all channels, so the blocks move together. Two channels of
    // stride 3 with mask {0, 1, 0} turn {a0, a1, a2, b0, b1, b2} into {a0, a2, b0, b2}; the stride
    // is then 2.
    std::size_t write = 0;
    for (std::size_t channel = 0; channel < channelCount; ++channel)
    {
        for (std::size_t element = 0; element < stride; ++element)
        {
            if (element < removed.size() && removed[element] != 0)
            {
                continue;
            }
            values[write++] = values[channel * stride + element];
        }
    }
    values.resize(write);
}

// Hashes the four bytes of the value from the lowest up. Taking them by shifts makes the result
// independent of the machine's byte order.
std::uint64_t Fnv1a(std::uint32_t value)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int byte = 0; byte < 4; ++byte)
    {
        hash ^= (value >> (8 * byte)) & 0xFFu;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The topology hash's fold over the strand ids. Each id's term is worked out in parallel blocks for many strands;
// the fold takes the hash so far at every step, so only it runs in strand order.
std::uint64_t HashStrandIds(const UnsetVector<unsigned>& ids)
{
    constexpr std::size_t parallelFrom = 16384;
    std::uint64_t hash = 0;
    // Which path runs must not show in the result: short lists, or parallel loops switched off,
    // give the same hash as the split version.
    if (ids.size() < parallelFrom || !ParallelLoopsEnabled.load(std::memory_order_relaxed))
    {
        for (unsigned id : ids)
        {
            hash ^= Fnv1a(id) + 0x9e3779b9ull + (hash << 6) + (hash >> 2);
        }
        return hash;
    }
    // Holds only the part of each step that does not depend on the hash so far. It costs 8 bytes
    // per id while the function runs.
    UnsetVector<std::uint64_t> terms(ids.size());
    static_cast<void>(ParallelFor(
        0, int(ids.size()),
        [&](int first, int last)
        {
            for (int k = first; k < last; ++k)
            {
                terms[std::size_t(k)] = Fnv1a(ids[std::size_t(k)]) + 0x9e3779b9ull;
            }
        },
        4096)); // plain arithmetic: cannot fail
    for (std::uint64_t term : terms)
    {
        // Same value as the one-loop form above: unsigned addition wraps, so adding the constant
        // to the term beforehand changes nothing.
        hash ^= term + (hash << 6) + (hash >> 2);
    }
    return hash;
}
} // namespace

namespace
{

// The vertices of the marked strands (within the vertex array).
std::vector<std::uint8_t> MarkVerticesOfStrands(const CommonHairSA& hair,
                                                const std::vector<std::uint8_t>& removedStrands, int strandCount,
                                                int vertexCount)
{
    // Must run while the strand topology is still the old one, because it asks the hair for first
    // vertices and point counts under the old strand numbers.
    std::vector<int> firstVertices(static_cast<std::size_t>(strandCount), 0);
    std::vector<int> pointCounts(static_cast<std::size_t>(strandCount), 0);
    hair.GetStrandFirstVertexIndices(0, strandCount, firstVertices.data());
    hair.GetStrandPointCounts(0, strandCount, pointCounts.data());
    std::vector<std::uint8_t> removedVertices(static_cast<std::size_t>(vertexCount), 0);
    for (int strand = 0; strand < strandCount; ++strand)
    {
        if (removedStrands[std::size_t(strand)] == 0)
        {
            continue;
        }
        // Worked out in 64 bits so that first vertex plus point count cannot overflow, then cut to
        // the array. With 10 vertices, a strand at 8 with 5 points marks 8 and 9; one at -2 with 5
        // points marks 0 to 2.
        const std::int64_t begin = std::max<std::int64_t>(firstVertices[std::size_t(strand)], 0);
        const std::int64_t end = std::min<std::int64_t>(std::int64_t(firstVertices[std::size_t(strand)]) +
                                                            std::max(pointCounts[std::size_t(strand)], 0),
                                                        vertexCount);
        for (std::int64_t vertex = begin; vertex < end; ++vertex)
        {
            removedVertices[std::size_t(vertex)] = 1;
        }
    }
    return removedVertices;
}

// For every vertex position (and one past the last) the number of marked vertices below it.
std::vector<int> CountRemovedBelow(const std::vector<std::uint8_t>& removedVertices)
{
    // A running sum: the mask {0, 1, 1, 0} gives {0, 0, 1, 2, 2}. The extra last entry serves
    // strands that start right at the end of the vertex array.
    std::vector<int> removedBelow(removedVertices.size() + 1, 0);
    for (std::size_t vertex = 0; vertex < removedVertices.size(); ++vertex)
    {
        removedBelow[vertex + 1] = removedBelow[vertex] + removedVertices[vertex];
    }
    return removedBelow;
}

} // namespace

// Turns the caller's values into a mask with one entry per strand. The values are strand ids when
// the hair has ids and plain strand indices otherwise. Returns how many different strands were
// marked; values without a strand only set missing.
int CommonHairSA::MarkStrandsToDelete(const unsigned* values, int count, std::vector<std::uint8_t>& removedStrands,
                                      bool& missing) const
{
    const int strandCount = GetStrandCount();
    std::vector<int> indices(static_cast<std::size_t>(count), -1);
    if (hasStrandIds_)
    {
        GetStrandIndices(values, count, indices.data());
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            // A value above the int range becomes -1 and so counts as missing, instead of possibly
            // wrapping to some other number.
            indices[std::size_t(i)] = values[i] > unsigned(std::numeric_limits<int>::max()) ? -1 : int(values[i]);
        }
    }
    removedStrands.assign(static_cast<std::size_t>(std::max(strandCount, 0)), 0);
    missing = false;
    int removedCount = 0;
    for (int index : indices)
    {
        if (index < 0 || index >= strandCount)
        {
            missing = true;
            continue;
        }
        // Only the first mark is counted: with 5 strands, the values {3, 3, 9} return 1 and set
        // missing because of the 9.
        if (removedStrands[std::size_t(index)] == 0)
        {
            removedStrands[std::size_t(index)] = 1;
            ++removedCount;
        }
    }
    return removedCount;
}

// Removes the marked strands from every per-strand array. All masks and counts passed in describe
// the hair before the deletion, so each array has to be compacted exactly once with them.
void CommonHairSA::CompactStrandArrays(const std::vector<std::uint8_t>& removedStrands,
                                       const std::vector<int>& removedBelow, int strandCount, int vertexCount)
{
    // First vertices are moved while the strands still have their old positions, which the mask
    // refers to. With strands starting at 0, 4 and 8 and strand 1 deleted, removedBelow[8] is 4
    // and the third strand moves to 4.
    if (usesStrandTopology_)
    {
        UnsetVector<StrandTopology>& topologies = strandTopologies_.Write();
        for (std::size_t strand = 0; strand < topologies.size() && strand < removedStrands.size(); ++strand)
        {
            StrandTopology& topology = topologies[strand];
            // The clamp serves only the lookup; an index outside the vertex array keeps its offset
            // and is lowered by the count at the nearer end.
            const int clamped = std::clamp(topology.firstVertexIndex, 0, vertexCount);
            topology.firstVertexIndex -= removedBelow[std::size_t(clamped)];
        }
        CompactByMask(topologies, removedStrands);
    }
    CompactHolder(strandToObjectTransforms_, removedStrands);
    CompactHolder(appliedRotationAngles_, removedStrands);
    CompactHolder(perStrandRotationAngles_, removedStrands);
    CompactHolder(surfaceDependencies_, removedStrands);
    // Strand numbers now refer to different positions, so the version advances as it does after
    // SetSurfaceDependencies.
    surfaceDependencyVersion_.fetch_add(1);
    CompactHolder(oldGuideDependency_, removedStrands);
    CompactGuideEntries(removedStrands);
    CompactStrandIds(removedStrands);
    CompactHolder(strandGroups_, removedStrands);
    if (!perStrandDataDescriptions_.empty() && !perStrandData_.Read().empty())
    {
        // The stride is the old strand count, as the channels have not been compacted yet.
        CompactChannels(perStrandData_.Write(), perStrandDataDescriptions_.size(), std::size_t(strandCount),
                        removedStrands);
    }
}

// Offsets are running totals, so dropping some by mask would leave the rest pointing at the wrong
// pairs; both tables are rebuilt instead. Deleting strand 1 from offsets {0, 2, 5} over 6 pairs
// keeps pairs 0, 1 and 5 and gives offsets {0, 2}. Takes the guide mutex itself.
void CommonHairSA::CompactGuideEntries(const std::vector<std::uint8_t>& removedStrands)
{
    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    const UnsetVector<unsigned>& indicesTable = guideDependency2Indices_.Read();
    if (indicesTable.empty())
    {
        return;
    }
    const UnsetVector<GuideDependency2>& pairs = guideDependency2Guides_.Read();
    UnsetVector<unsigned> newIndices;
    UnsetVector<GuideDependency2> newPairs;
    newIndices.reserve(indicesTable.size());
    newPairs.reserve(pairs.size());
    for (std::size_t strand = 0; strand < indicesTable.size(); ++strand)
    {
        if (strand < removedStrands.size() && removedStrands[strand] != 0)
        {
            continue;
        }
        // The same clamping as in ReplaceGuideEntryRange, so the insert below always gets a valid
        // range. The last strand ends at the pair count.
        const std::size_t begin = std::min<std::size_t>(indicesTable[strand], pairs.size());
        const std::size_t end = std::max(begin, strand + 1 < indicesTable.size()
                                                    ? std::min<std::size_t>(indicesTable[strand + 1], pairs.size())
                                                    : pairs.size());
        // Recorded before the strand's pairs are appended, so it is the position of its first one.
        newIndices.push_back(unsigned(newPairs.size()));
        newPairs.insert(newPairs.end(), pairs.begin() + std::ptrdiff_t(begin), pairs.begin() + std::ptrdiff_t(end));
    }
    // Replaced only now, since the loop reads the old tables until its end. The references taken
    // above are not to be used after this.
    guideDependency2Indices_.Write().swap(newIndices);
    guideDependency2Guides_.Write().swap(newPairs);
}

// Keeps the ids and the map from id to strand index in step. The order matters: entries of removed
// strands are erased while their ids can still be read, then the ids are compacted, then the
// surviving entries get their new indices.
void CommonHairSA::CompactStrandIds(const std::vector<std::uint8_t>& removedStrands)
{
    if (strandIds_.Read().empty())
    {
        return;
    }
    // The steps below only erase and renumber map entries and never add one, so the map has to be
    // there before the ids change.
    EnsureStrandIdMap();
    UnsetVector<unsigned>& ids = strandIds_.Write();
    std::unordered_map<unsigned, int>& map = strandIdsToIndices_.Write();
    for (std::size_t strand = 0; strand < ids.size() && strand < removedStrands.size(); ++strand)
    {
        if (removedStrands[strand] != 0)
        {
            auto found = map.find(ids[strand]);
            // If two strands carry the same id, the map can name only one of them. Its entry goes
            // only when the strand it names is removed, so that deleting the other one does not
            // lose it.
            if (found != map.end() && found->second == int(strand))
            {
                map.erase(found);
            }
        }
    }
    CompactByMask(ids, removedStrands);
    for (std::size_t strand = 0; strand < ids.size(); ++strand)
    {
        auto found = map.find(ids[strand]);
        if (found != map.end())
        {
            // Strands after a removed one have moved down. Where an id occurs twice, the later
            // strand's index remains.
            found->second = int(strand);
        }
    }
}

// The counterpart of CompactStrandArrays for vertex data. It also needs the strand mask, because
// texture coordinate channels can be stored per strand.
void CommonHairSA::CompactVertexArrays(const std::vector<std::uint8_t>& removedStrands,
                                       const std::vector<std::uint8_t>& removedVertices, int vertexCount)
{
    CompactHolder(vertices_, removedVertices);
    CompactHolder(vertexWidths_, removedVertices);
    if (!perVertexDataDescriptions_.empty() && !perVertexData_.Read().empty())
    {
        CompactChannels(perVertexData_.Write(), perVertexDataDescriptions_.size(), std::size_t(vertexCount),
                        removedVertices);
    }
    // Transforms are filtered only when there is exactly one per vertex; at another size the mask
    // does not line up with them and they stay as they are.
    if (vertexToObjectTransforms_.Read().size() == std::size_t(vertexCount))
    {
        CompactHolder(vertexToObjectTransforms_, removedVertices);
    }
    if (!textureCoordinates_.Read().empty())
    {
        for (TextureCoordinatesChannel& channel : textureCoordinates_.Write())
        {
            // Each channel picks the mask that fits its elements: per-strand data goes by strands,
            // and every other type is treated as per-vertex.
            CompactByMask(channel.data,
                          channel.dataType == int(StrandDataType::PerStrand) ? removedStrands : removedVertices);
        }
    }
}

// Deletes strands by id or index in two stages: first everything is marked against the old
// numbering, then all arrays are compacted. Values without a strand cause one warning but no
// failure; only a null array with a positive count returns false.
bool CommonHairSA::DeleteStrands(const unsigned* values, int count)
{
    if (count <= 0)
    {
        return true;
    }
    if (values == nullptr)
    {
        return false;
    }
    // Taken before any array shrinks, since the masks and the channel strides below depend on the
    // old counts.
    const int strandCount = GetStrandCount();
    const int vertexCount = GetVertexCount();
    // Duplicates collapse into one mark, so each strand goes once.
    std::vector<std::uint8_t> removedStrands;
    bool missing = false;
    if (MarkStrandsToDelete(values, count, removedStrands, missing) > 0)
    {
        // Comes before CompactStrandArrays, which changes the first vertices and removes the
        // topologies this reads.
        const std::vector<std::uint8_t> removedVertices =
            MarkVerticesOfStrands(*this, removedStrands, strandCount, vertexCount);
        CompactStrandArrays(removedStrands, CountRemovedBelow(removedVertices), strandCount, vertexCount);
        CompactVertexArrays(removedStrands, removedVertices, vertexCount);
        // Vertex numbers and strand numbers have both changed, so what was derived from the old
        // ones has to go.
        InvalidateVertexStrandIndices();
    }
    if (missing)
    {
        ZANTIV_LOG_WARNING("Cannot delete some strands because they don't exist");
    }
    return true;
}

// Combines two parts: a fold over the strand ids, if the hair has any, which depends on their
// order, and a sum describing the strand layout. Vertex positions do not enter it.
std::uint64_t CommonHairSA::ComputeTopologyHash() const
{
    std::uint64_t hash = 0;
    if (hasStrandIds_)
    {
        const UnsetVector<unsigned>& ids = strandIds_.Read();
        // Short lists are hashed afresh each time; longer ones go through the memo, which is given
        // the same function to work the hash out with.
        hash = ids.size() < StrandIdFoldMemo::KeptFrom ? HashStrandIds(ids) : idFoldMemo_.Get(ids, HashStrandIds);
    }
    const UnsetVector<StrandTopology>& topologies = strandTopologies_.Read();
    if (usesStrandTopology_ && !topologies.empty())
    {
        const auto sumRange = [&](std::size_t begin, std::size_t end, std::uint64_t sum)
        {
            for (std::size_t strand = begin; strand < end; ++strand)
            {
                // First vertex and point count are added as 32-bit unsigned values, where wrapping
                // is well defined, and only then widened. Strands {0, 4} and {4, 4}, as first
                // vertex and point count, contribute 4 + 8 = 12.
                sum += std::uint32_t(std::uint32_t(topologies[strand].firstVertexIndex) +
                                     std::uint32_t(topologies[strand].pointCount));
            }
            return sum;
        };
        std::uint64_t sum = 0;
        if (ParallelLoopsEnabled.load(std::memory_order_relaxed))
        {
            // Addition gives the same total however the range is split and joined, so the parallel
            // and the serial path agree. A fold like the one over the ids could not be divided
            // this way.
            sum = tbb::parallel_reduce(
                tbb::blocked_range<std::size_t>(0, topologies.size(), 1), std::uint64_t(0),
                [&](const tbb::blocked_range<std::size_t>& range, std::uint64_t partial)
                { return sumRange(range.begin(), range.end(), partial); },
                [](std::uint64_t a, std::uint64_t b) { return a + b; }, tbb::auto_partitioner());
        }
        else
        {
            sum = sumRange(0, topologies.size(), 0);
        }
        hash += sum;
    }
    else
    {
        // Without per-strand topologies the common point count stands for the layout. Going
        // through a signed 64-bit value extends the sign, so a negative count has a defined result
        // too.
        hash += std::uint64_t(std::int64_t(globalStrandPointCount_));
    }
    return hash;
}

} // namespace Hirsuvel
} // namespace Zantiv
