// The arrays of CommonHairSA that every hair has: copying, counts, vertices and their spaces, the vertex-to-strand
// table, strand ids, topology and transforms, rotation angles, widths, selection lists, strand groups and roots.
// Dependencies and channels live in CommonHairSADependencies.cpp and CommonHairSAChannels.cpp.
#include "Private/Hair/CommonHairSA.h"

#include "NativeTools/Assert.h"
#include "Private/Hair/IndexRange.h"
#include "Private/Hair/ParallelCopy.h"
#include "Private/Hair/ResizeInterlacedArray.h"
#include "Private/Hair/StrandIdUtilities.h"
#include "Private/Hair/StrandIdsDistinct.h"
#include "Private/Hair/Utilities.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <tbb/task_arena.h>
#include <typeinfo>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
const Vector3 Zero(0.0f, 0.0f, 0.0f);

// Loops over vertices, strands or ids run in blocks of this many items, on the calling thread when there are fewer
// than two blocks.
constexpr int parallelBlock = 1 << 14;

// Runs body(begin, end) over [0, count) in such blocks; false when a block threw (the others may have run).
template <typename Body>
bool RunInHairBlocks(int count, const Body& body)
{
    if (count < 2 * parallelBlock)
    {
        body(0, count);
        return true;
    }
    return ParallelFor(0, (count + parallelBlock - 1) / parallelBlock,
                       [&](int firstBlock, int lastBlock)
                       { body(firstBlock * parallelBlock, std::min(count, lastBlock * parallelBlock)); });
}

// Whether writing newIds from strand first on would change an id: a new id of -1 keeps an existing id (and gives 0
// to a strand without one). Checked in parallel blocks for many ids.
bool StrandIdsWouldChange(const UnsetVector<unsigned>& ids, int first, Span<const unsigned> newIds)
{
    const unsigned none = unsigned(-1);
    std::atomic<bool> changes{false};
    // Runs of ids are compared without a branch, so that the comparison vectorises; a change found ends the check
    // after its run.
    constexpr int run = 1024;
    const auto check = [&](int begin, int end)
    {
        for (int start = begin; start < end && !changes.load(std::memory_order_relaxed); start += run)
        {
            const int stop = std::min(end, start + run);
            bool kept = true;
            for (int i = start; i < stop; ++i)
            {
                const unsigned stored = ids[std::size_t(first + i)];
                const unsigned wanted = newIds.data()[i];
                kept &= wanted == none ? stored != none : wanted == stored;
            }
            if (!kept)
            {
                changes.store(true, std::memory_order_relaxed);
            }
        }
    };
    const int count = newIds.size();
    if (!RunInHairBlocks(count, check))
    {
        return true;
    }
    return changes.load();
}

// Whether every strand's vertex range starts at or after the end of the one before it (no two ranges overlap), or
// with withoutGaps exactly at its end. Each strand is checked against the one before it, in parallel blocks for many
// strands.
bool TopologiesFollowEachOther(const UnsetVector<StrandTopology>& topologies, bool withoutGaps = false)
{
    std::atomic<bool> follow{true};
    const auto check = [&](int begin, int end)
    {
        for (int s = begin; s < end && follow.load(std::memory_order_relaxed); ++s)
        {
            const StrandTopology& topology = topologies[std::size_t(s)];
            const std::int64_t previousEnd = s == 0 ? 0
                                                    : std::int64_t(topologies[std::size_t(s) - 1].firstVertexIndex) +
                                                          topologies[std::size_t(s) - 1].pointCount;
            if (topology.firstVertexIndex < previousEnd || topology.pointCount < 0 ||
                (withoutGaps && topology.firstVertexIndex != previousEnd))
            {
                follow.store(false, std::memory_order_relaxed);
            }
        }
    };
    const int count = int(topologies.size());
    if (!RunInHairBlocks(count, check))
    {
        return false;
    }
    return follow.load();
}
} // namespace

CommonHairSA::CommonHairSA() = default;

CommonHairSA::~CommonHairSA() = default;

// Copying --------------------------------------------------------------------------------------------------------

void CommonHairSA::CopyFrom(const IHair& source, bool copyVertices, bool copyTopology, bool copySelection,
                            bool copyTextureCoordinates, bool copyChannels)
{
    const CommonHairSA& other = dynamic_cast<const CommonHairSA&>(source);
    HairBaseSA::CopyFrom(source, copyVertices, copyTopology, copySelection, copyTextureCoordinates, copyChannels);
    if (copyTopology)
    {
        strandToObjectTransforms_.Assign(other.strandToObjectTransforms_);
        strandTopologies_.Assign(other.strandTopologies_);
        surfaceDependencies_.Assign(other.surfaceDependencies_);
        surfaceDependencyVersion_.fetch_add(1);
        oldGuideDependency_.Assign(other.oldGuideDependency_);
        if (&other != this)
        {
            std::scoped_lock guard(guideDependency2Mutex_, other.guideDependency2Mutex_);
            guideDependency2Indices_.Assign(other.guideDependency2Indices_);
            guideDependency2Guides_.Assign(other.guideDependency2Guides_);
        }
        if (&other != this)
        {
            std::scoped_lock guard(strandIdMapMutex_, other.strandIdMapMutex_);
            strandIds_.Assign(other.strandIds_);
            strandIdsToIndices_.Assign(other.strandIdsToIndices_);
            strandIdMapValid_.store(other.strandIdMapValid_.load());
        }
    }
    if (copyVertices)
    {
        vertices_.Assign(other.vertices_);
        perStrandRotationAngles_.Assign(other.perStrandRotationAngles_);
        vertexWidths_.Assign(other.vertexWidths_);
    }
    if (copyVertices || copyTopology)
    {
        layoutChanges_.fetch_add(1, std::memory_order_relaxed);
    }
    // The vertex-to-strand table depends on both the vertices and the topology.
    if (copyVertices && copyTopology)
    {
        if (&other != this)
        {
            std::scoped_lock guard(vertexIndicesMutex_, other.vertexIndicesMutex_);
            vertexIndices_.Assign(other.vertexIndices_);
            vertexIndicesValid_.store(other.vertexIndicesValid_.load());
        }
    }
    else if (copyVertices || copyTopology)
    {
        InvalidateVertexStrandIndices();
    }
    if (copyChannels)
    {
        if (&other != this)
        {
            perStrandDataDescriptions_ = other.perStrandDataDescriptions_;
            perVertexDataDescriptions_ = other.perVertexDataDescriptions_;
        }
        perVertexData_.Assign(other.perVertexData_);
        perStrandData_.Assign(other.perStrandData_);
        strandGroups_.Assign(other.strandGroups_);
    }
    if (copyTextureCoordinates)
    {
        textureCoordinates_.Assign(other.textureCoordinates_);
    }
    if (copySelection)
    {
        selectedStrandIds_.Assign(other.selectedStrandIds_);
        hiddenStrandIds_.Assign(other.hiddenStrandIds_);
        frozenStrandIds_.Assign(other.frozenStrandIds_);
    }
}

// Counts ---------------------------------------------------------------------------------------------------------

int CommonHairSA::GetStrandCount() const
{
    if (usesStrandTopology_)
    {
        return int(strandTopologies_.Read().size());
    }
    if (hasSurfaceDependency_)
    {
        return int(surfaceDependencies_.Read().size());
    }
    if (globalStrandPointCount_ < 1)
    {
        return 0;
    }
    return int(unsigned(vertices_.Read().size()) / unsigned(globalStrandPointCount_));
}

void CommonHairSA::SetStrandCount(int count)
{
    if (!ZANTIV_CHECK(count >= 0))
    {
        count = 0;
    }
    const int oldCount = GetStrandCount();
    const std::size_t size = std::size_t(count);
    if (usesStrandTopology_ || hasStrandToObjectTransforms_)
    {
        ResizeFilled(strandToObjectTransforms_.Write(), size, StrandTransform::Identity());
    }
    if (usesStrandTopology_)
    {
        ResizeFilled(strandTopologies_.Write(), size, StrandTopology{0, 0});
    }
    if (hasSurfaceDependency_)
    {
        ResizeFilled(surfaceDependencies_.Write(), size, MeshSurfacePosition{-1, Zero});
        surfaceDependencyVersion_.fetch_add(1);
    }
    if (hasGuideDependency_)
    {
        // The three-guide records are only written (SetGuideDependencies and the deprecated record access write
        // what they return), never read: they grow with those writes, and here only shrink with the strands.
        if (oldGuideDependency_.Read().size() > size)
        {
            oldGuideDependency_.Write().resize(size);
        }
        ResizeGuideEntryTables(count);
    }
    if (usesPerStrandRotationAngles_)
    {
        ResizeFilled(perStrandRotationAngles_.Write(), size, 0.0f);
    }
    if (hasStrandIds_)
    {
        ResizeStrandIdList(count);
    }
    if (hasStrandGroups_)
    {
        ResizeFilled(strandGroups_.Write(), size, 0);
    }
    if (!perStrandDataDescriptions_.empty())
    {
        // The stored strand count of the channels comes from the array itself: switching to per-strand topologies
        // makes GetStrandCount 0 until the topologies are set, but the channel values are still there.
        const int channelCount = int(perStrandDataDescriptions_.size());
        const int storedCount = int(perStrandData_.Read().size() / std::size_t(channelCount));
        ResizeInterlacedArray(perStrandData_.Write(), 0.0f, storedCount, count, channelCount);
    }
    const std::vector<TextureCoordinatesChannel>& channels = textureCoordinates_.Read();
    if (std::any_of(channels.begin(), channels.end(),
                    [](const TextureCoordinatesChannel& channel) { return channel.dataType == 0; }))
    {
        for (TextureCoordinatesChannel& channel : textureCoordinates_.Write())
        {
            if (channel.dataType == 0)
            {
                ResizeFilled(channel.data, size, Zero);
            }
        }
    }
    if (appliedRotationAngles_.Read().size() != size)
    {
        ResizeFilled(appliedRotationAngles_.Write(), size, 0.0f);
    }
    if (count != oldCount)
    {
        InvalidateVertexStrandIndices();
    }
}

void CommonHairSA::SetVertexCount(int count)
{
    ResizeVertexArrays(count, true);
}

void CommonHairSA::SetVertexCountForOverwrite(int count)
{
    ResizeVertexArrays(count, false);
}

void CommonHairSA::ResizeVertexArrays(int count, bool zeroPositions)
{
    if (!ZANTIV_CHECK(count >= 0))
    {
        count = 0;
    }
    const int oldCount = GetVertexCount();
    const std::size_t size = std::size_t(count);
    if (zeroPositions)
    {
        ResizeFilled(vertices_.Write(), size, Zero);
    }
    else
    {
        ResizeUnset(vertices_.Write(), size);
    }
    if (usesStrandTopology_)
    {
        InvalidateVertexStrandIndices();
    }
    if (hasWidths_)
    {
        ResizeFilled(vertexWidths_.Write(), size, 0.0f);
    }
    if (!perVertexDataDescriptions_.empty())
    {
        ResizeInterlacedArray(perVertexData_.Write(), 0.0f, oldCount, count, int(perVertexDataDescriptions_.size()));
    }
    const std::vector<TextureCoordinatesChannel>& channels = textureCoordinates_.Read();
    if (std::any_of(channels.begin(), channels.end(),
                    [](const TextureCoordinatesChannel& channel) { return channel.dataType != 0; }))
    {
        for (TextureCoordinatesChannel& channel : textureCoordinates_.Write())
        {
            if (channel.dataType != 0)
            {
                ResizeFilled(channel.data, size, Zero);
            }
        }
    }
    if (count != oldCount)
    {
        InvalidateVertexStrandIndices();
    }
}

// Vertices -------------------------------------------------------------------------------------------------------

bool CommonHairSA::ConvertVertices(int first, int count, Vector3* values, int fromSpace, int toSpace) const
{
    if (fromSpace == toSpace || !hasStrandToObjectTransforms_ || count <= 0)
    {
        return true;
    }
    if (!ZANTIV_CHECK((fromSpace == CoordinateSpace_Strand || fromSpace == CoordinateSpace_Object) &&
                      (toSpace == CoordinateSpace_Strand || toSpace == CoordinateSpace_Object)))
    {
        return false;
    }
    EnsureStrandTransformsCurrent();
    const UnsetVector<int>* table = nullptr;
    int globalCount = 0;
    if (usesStrandTopology_)
    {
        if (!EnsureVertexStrandIndices())
        {
            return false;
        }
        table = &vertexIndices_.Read();
    }
    else
    {
        globalCount = globalStrandPointCount_;
        if (globalCount < 1)
        {
            return true;
        }
    }
    const std::size_t transformCount = strandToObjectTransforms_.Read().size();
    // Each vertex is converted on its own, so blocks of vertices may run in parallel with the same result.
    std::atomic<bool> converted{true};
    const auto convert = [&](int begin, int end)
    {
        int currentStrand = -1;
        StrandTransform conversion;
        for (int i = begin; i < end; ++i)
        {
            const int vertex = first + i;
            int strand = -1;
            if (table != nullptr)
            {
                strand = std::size_t(vertex) < table->size() ? (*table)[std::size_t(vertex)] : -1;
            }
            else
            {
                strand = vertex / globalCount;
            }
            if (strand < 0 || std::size_t(strand) >= transformCount)
            {
                continue; // vertices without a valid strand stay as stored
            }
            if (strand != currentStrand)
            {
                StrandTransform transform;
                if (!GetStrandToObjectTransforms(strand, 1, &transform))
                {
                    converted.store(false);
                    return;
                }
                conversion = GetSpaceConversion(transform, toSpace);
                currentStrand = strand;
            }
            values[i] = conversion.transformPoint(values[i]);
        }
    };
    // Small ranges (a strand or a few) are converted on the calling thread.
    if (count < 2 * parallelBlock)
    {
        convert(0, count);
        return converted.load();
    }
    const int blockCount = (count + parallelBlock - 1) / parallelBlock;
    const UpdateWorkLink* const work = CurrentUpdateWork();
    const bool ran = ParallelFor(0, blockCount,
                                 [&](int firstBlock, int lastBlock)
                                 {
                                     const UpdateWorkScope scope(work);
                                     for (int block = firstBlock; block < lastBlock; ++block)
                                     {
                                         convert(block * parallelBlock, std::min(count, (block + 1) * parallelBlock));
                                     }
                                 });
    return ran && converted.load();
}

bool CommonHairSA::GetVertices(int firstIndex, int count, Vector3* out, int space) const
{
    const UnsetVector<Vector3>& readableVertices = vertices_.Read();
    if (!ZANTIV_CHECK(firstIndex >= 0 && count >= 0 &&
                      std::int64_t(firstIndex) + count <= std::int64_t(readableVertices.size())))
    {
        return false;
    }
    if (count == 0)
    {
        return true;
    }
    if (out == nullptr)
    {
        return false;
    }
    ParallelCopy(readableVertices.data() + firstIndex, std::size_t(count), out);
    return ConvertVertices(firstIndex, count, out, coordinateSpace_, space);
}

bool CommonHairSA::SetVertices(int firstIndex, int count, const Vector3* values, int space)
{
    if (!ZANTIV_CHECK(firstIndex >= 0 && count >= 0 &&
                      std::int64_t(firstIndex) + count <= std::int64_t(vertices_.Read().size())))
    {
        return false;
    }
    if (count == 0)
    {
        return true;
    }
    if (values == nullptr)
    {
        return false;
    }
    UnsetVector<Vector3>& vertices = vertices_.Write();
    ParallelCopy(values, std::size_t(count), vertices.data() + firstIndex);
    return ConvertVertices(firstIndex, count, vertices.data() + firstIndex, space, coordinateSpace_);
}

// Vertex-to-strand table -----------------------------------------------------------------------------------------

void CommonHairSA::InvalidateVertexStrandIndices()
{
    // The table is rebuilt on the next read, mostly at the same size: it stays as it is for that (it is read only
    // while valid).
    vertexIndicesValid_.store(false);
    layoutChanges_.fetch_add(1, std::memory_order_relaxed);
}

// Strand offsets -------------------------------------------------------------------------------------------------

bool CommonHairSA::LayoutKey::operator==(const LayoutKey& other) const
{
    return changes == other.changes && topologies == other.topologies && usesTopology == other.usesTopology &&
           globalPointCount == other.globalPointCount && strandCount == other.strandCount &&
           vertexCount == other.vertexCount;
}

CommonHairSA::LayoutKey CommonHairSA::GetLayoutKey() const
{
    LayoutKey key;
    key.changes = layoutChanges_.load(std::memory_order_relaxed);
    key.topologies = strandTopologies_.GetValueAddress();
    key.usesTopology = usesStrandTopology_;
    key.globalPointCount = globalStrandPointCount_;
    key.strandCount = GetStrandCount();
    key.vertexCount = GetVertexCount();
    return key;
}

StrandOffsets CommonHairSA::GetStrandOffsets() const
{
    const LayoutKey key = GetLayoutKey();
    {
        std::lock_guard<std::mutex> guard(keptOffsetsMutex_);
        if (keptOffsetsValid_ && keptOffsetsKey_ == key)
        {
            return StrandOffsets(keptOffsets_);
        }
    }
    // Read outside the lock (the read runs parallel loops); readers racing here read the same layout.
    bool read = false;
    std::shared_ptr<const StrandOffsets::Table> table = StrandOffsets::Read(*this, read);
    if (read)
    {
        std::lock_guard<std::mutex> guard(keptOffsetsMutex_);
        keptOffsets_ = table;
        keptOffsetsKey_ = key;
        keptOffsetsValid_ = true;
    }
    return StrandOffsets(std::move(table));
}

bool CommonHairSA::EnsureVertexStrandIndices() const
{
    if (!usesStrandTopology_ || vertexIndicesValid_.load(std::memory_order_acquire))
    {
        return true;
    }
    std::lock_guard<std::mutex> guard(vertexIndicesMutex_);
    if (vertexIndicesValid_.load(std::memory_order_relaxed))
    {
        return true;
    }
    const std::size_t vertexCount = vertices_.Read().size();
    const UnsetVector<StrandTopology>& topologies = strandTopologies_.Read();
    // Built once under the lock by the first reader; later readers only read it.
    UnsetVector<int>& table = const_cast<Core::Shared<UnsetVector<int>>&>(vertexIndices_).Write();
    const int strandCount = int(topologies.size());
    const bool inParallel = strandCount >= 2 * parallelBlock && TopologiesFollowEachOther(topologies);
    // A table of the right size filled in parallel gets every entry from the loop (the vertices between and after
    // the strands -1 there); any other is set to -1 first.
    if (inParallel)
    {
        table.resize(vertexCount);
    }
    const bool everyEntryFilled = inParallel;
    if (!everyEntryFilled)
    {
        table.assign(vertexCount, -1);
    }
    const auto fillGaps = [&](int firstStrand, int lastStrand)
    {
        for (int strand = firstStrand; strand < lastStrand; ++strand)
        {
            const StrandTopology& topology = topologies[std::size_t(strand)];
            const std::int64_t gapBegin = strand == 0
                                              ? 0
                                              : std::int64_t(topologies[std::size_t(strand) - 1].firstVertexIndex) +
                                                    topologies[std::size_t(strand) - 1].pointCount;
            const std::int64_t gapEnd = std::min<std::int64_t>(topology.firstVertexIndex, std::int64_t(vertexCount));
            for (std::int64_t vertex = gapBegin; vertex < gapEnd; ++vertex)
            {
                table[std::size_t(vertex)] = -1;
            }
            if (strand + 1 == strandCount)
            {
                const std::int64_t end = std::int64_t(topology.firstVertexIndex) + topology.pointCount;
                for (std::int64_t vertex = std::max<std::int64_t>(end, 0); vertex < std::int64_t(vertexCount); ++vertex)
                {
                    table[std::size_t(vertex)] = -1;
                }
            }
        }
    };
    const auto fill = [&](int firstStrand, int lastStrand)
    {
        if (everyEntryFilled)
        {
            fillGaps(firstStrand, lastStrand);
        }
        for (int strand = firstStrand; strand < lastStrand; ++strand)
        {
            const StrandTopology& topology = topologies[std::size_t(strand)];
            const std::int64_t begin = std::max<std::int64_t>(topology.firstVertexIndex, 0);
            const std::int64_t end = std::min<std::int64_t>(
                std::int64_t(topology.firstVertexIndex) + topology.pointCount, std::int64_t(vertexCount));
            for (std::int64_t vertex = begin; vertex < end; ++vertex)
            {
                table[std::size_t(vertex)] = strand;
            }
        }
    };
    // Strands whose ranges follow each other write disjoint entries and may fill in parallel; overlapping ranges
    // go in strand order, so that the last strand over a vertex keeps it. Isolated: this runs under the lock.
    if (inParallel)
    {
        bool filled = true;
        tbb::this_task_arena::isolate([&] { filled = ParallelFor(0, strandCount, fill); });
        if (!filled)
        {
            // Left invalid: the next reader builds the table again.
            return false;
        }
    }
    else
    {
        fill(0, strandCount);
    }
    vertexIndicesValid_.store(true, std::memory_order_release);
    return true;
}

int* CommonHairSA::BeginVertexStrandIndexWrite()
{
    if (!usesStrandTopology_ || vertexIndicesValid_.load(std::memory_order_acquire))
    {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(vertexIndicesMutex_);
    if (vertexIndicesValid_.load(std::memory_order_relaxed))
    {
        return nullptr;
    }
    UnsetVector<int>& table = vertexIndices_.Write();
    ResizeUnset(table, vertices_.Read().size());
    return table.data();
}

bool CommonHairSA::EndVertexStrandIndexWrite()
{
    const UnsetVector<StrandTopology>& topologies = strandTopologies_.Read();
    const std::size_t vertexCount = vertices_.Read().size();
    // The strands' ranges must follow each other from vertex 0 to the last: then the pass wrote every entry.
    const std::int64_t end =
        topologies.empty() ? 0 : std::int64_t(topologies.back().firstVertexIndex) + topologies.back().pointCount;
    const bool covered = vertexIndices_.Read().size() == vertexCount && end == std::int64_t(vertexCount) &&
                         TopologiesFollowEachOther(topologies, true);
    std::lock_guard<std::mutex> guard(vertexIndicesMutex_);
    vertexIndicesValid_.store(covered, std::memory_order_release);
    return covered;
}

bool CommonHairSA::ValidateVertexStrandIndices()
{
    return EnsureVertexStrandIndices();
}

bool CommonHairSA::GetVertexStrandIndices(int firstVertex, int count, int* out) const
{
    if (count == 0)
    {
        return true;
    }
    if (out == nullptr || !IsRange(firstVertex, count, vertices_.Read().size()))
    {
        return false;
    }
    if (usesStrandTopology_)
    {
        if (!EnsureVertexStrandIndices())
        {
            return false;
        }
        const UnsetVector<int>& table = vertexIndices_.Read();
        if (!IsRange(firstVertex, count, table.size()))
        {
            return false;
        }
        ParallelCopy(table.data() + firstVertex, std::size_t(count), out);
        return true;
    }
    if (globalStrandPointCount_ < 1)
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        out[i] = (firstVertex + i) / globalStrandPointCount_;
    }
    return true;
}

bool CommonHairSA::GetStrandPointCounts(int firstStrand, int count, int* out) const
{
    if (count <= 0)
    {
        return true;
    }
    if (out == nullptr)
    {
        return false;
    }
    const UnsetVector<StrandTopology>& topologies = strandTopologies_.Read();
    for (int i = 0; i < count; ++i)
    {
        const std::int64_t strand = std::int64_t(firstStrand) + i;
        out[i] = usesStrandTopology_ && strand >= 0 && strand < std::int64_t(topologies.size())
                     ? topologies[std::size_t(strand)].pointCount
                     : globalStrandPointCount_;
    }
    return true;
}

bool CommonHairSA::GetStrandFirstVertexIndices(int firstStrand, int count, int* out) const
{
    if (count == 0)
    {
        return true;
    }
    if (out == nullptr || firstStrand < 0 || count < 0)
    {
        return false;
    }
    if (usesStrandTopology_)
    {
        const UnsetVector<StrandTopology>& topologies = strandTopologies_.Read();
        if (!IsRange(firstStrand, count, topologies.size()))
        {
            return false;
        }
        for (int i = 0; i < count; ++i)
        {
            out[i] = topologies[std::size_t(firstStrand + i)].firstVertexIndex;
        }
        return true;
    }
    for (int i = 0; i < count; ++i)
    {
        out[i] = (firstStrand + i) * globalStrandPointCount_;
    }
    return true;
}

// Strand ids -----------------------------------------------------------------------------------------------------

void CommonHairSA::SetUsesStrandIds(bool on)
{
    if (on == hasStrandIds_)
    {
        return;
    }
    hasStrandIds_ = on;
    if (on)
    {
        ResizeStrandIdList(GetStrandCount());
    }
    else
    {
        strandIds_.Clear();
        strandIdsToIndices_.Clear();
        strandIdMapValid_.store(true);
    }
}

void CommonHairSA::ResizeStrandIdList(int count)
{
    // The same count changes nothing: ids shared with another hair stay shared.
    const std::size_t size = std::size_t(std::max(count, 0));
    const std::size_t oldSize = strandIds_.Read().size();
    if (size == oldSize)
    {
        return;
    }
    // Growing adds strands without an id (-1), which the map never holds: they are set in parallel blocks, as the
    // other per-strand arrays grow, and the map stays as it is.
    if (size > oldSize)
    {
        ResizeFilled(strandIds_.Write(), size, unsigned(-1));
        return;
    }
    if (strandIdMapValid_.load())
    {
        ResizeStrandIds(strandIds_.Write(), strandIdsToIndices_.Write(), count);
        return;
    }
    strandIds_.Write().resize(size);
}

const std::unordered_map<unsigned, int>& CommonHairSA::GetStrandIdMap() const
{
    EnsureStrandIdMap();
    return strandIdsToIndices_.Read();
}

void CommonHairSA::EnsureStrandIdMap() const
{
    if (strandIdMapValid_.load(std::memory_order_acquire))
    {
        return;
    }
    std::lock_guard<std::mutex> guard(strandIdMapMutex_);
    if (strandIdMapValid_.load(std::memory_order_relaxed))
    {
        return;
    }
    // Every id is distinct (the writes that leave the map out of date check it), so each enters the map once.
    const UnsetVector<unsigned>& ids = strandIds_.Read();
    std::unordered_map<unsigned, int> map;
    map.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        if (ids[i] != unsigned(-1))
        {
            map.emplace(ids[i], int(i));
        }
    }
    // Built once under the lock by the first reader; later readers only read it.
    auto& holder = const_cast<Core::Shared<std::unordered_map<unsigned, int>>&>(strandIdsToIndices_);
    holder.Clear();
    holder.Write().swap(map);
    strandIdMapValid_.store(true, std::memory_order_release);
}

bool CommonHairSA::WriteDistinctStrandIds(int first, Span<const unsigned> ids)
{
    const std::size_t strandCount = strandIds_.Read().size();
    if (2 * std::size_t(ids.size()) < strandCount || !StrandIdsStayDistinct(strandIds_.Read(), first, ids))
    {
        return false;
    }
    ParallelCopy(ids.data(), std::size_t(ids.size()), strandIds_.Write().data() + first);
    std::lock_guard<std::mutex> guard(strandIdMapMutex_);
    strandIdsToIndices_.Clear();
    strandIdMapValid_.store(false, std::memory_order_release);
    return true;
}

bool CommonHairSA::GetStrandIds(int first, int count, unsigned* out) const
{
    const UnsetVector<unsigned>& ids = strandIds_.Read();
    if (!IsRange(first, count, ids.size()) || (count > 0 && out == nullptr))
    {
        return false;
    }
    ParallelCopy(ids.data() + first, std::size_t(count), out);
    return true;
}

const unsigned* CommonHairSA::GetStrandIdsInPlace(int first, int count) const
{
    const UnsetVector<unsigned>& ids = strandIds_.Read();
    if (count <= 0 || !IsRange(first, count, ids.size()))
    {
        return nullptr;
    }
    return ids.data() + first;
}

bool CommonHairSA::SetStrandIds(int first, int count, const unsigned* ids)
{
    const Span<const unsigned> newIds(ids, count); // raises std::out_of_range for a null or negative input
    if (!IsRange(first, count, strandIds_.Read().size()))
    {
        return false;
    }
    if (!StrandIdsWouldChange(strandIds_.Read(), first, newIds))
    {
        return true;
    }
    // Most of the ids at once, all distinct: written as they are (what the map's edits below would give them) and
    // the map built on the next look-up. Any other write keeps the map up to date id by id.
    if (WriteDistinctStrandIds(first, newIds))
    {
        return true;
    }
    EnsureStrandIdMap();
    UpdateStrandIdsAndMapping(strandIds_.Write(), strandIdsToIndices_.Write(), first, newIds);
    return true;
}

bool CommonHairSA::ShareStrandIdsOf(const CommonHairSA& source)
{
    if (&source == this || strandIds_.SharesWith(source.strandIds_))
    {
        return true;
    }
    const UnsetVector<unsigned>& ids = source.strandIds_.Read();
    if (!hasStrandIds_ || !source.hasStrandIds_ || ids.size() != strandIds_.Read().size())
    {
        return false;
    }
    // Every id set: the source's ids, each distinct within it, are then distinct here too.
    std::atomic<bool> allSet{true};
    const auto check = [&](int begin, int end)
    {
        if (std::find(ids.begin() + begin, ids.begin() + end, unsigned(-1)) != ids.begin() + end)
        {
            allSet.store(false, std::memory_order_relaxed);
        }
    };
    if (!RunInHairBlocks(int(ids.size()), check) || !allSet.load())
    {
        return false;
    }
    const bool same = !StrandIdsWouldChange(strandIds_.Read(), 0, Span<const unsigned>(ids.data(), int(ids.size())));
    strandIds_.Assign(source.strandIds_);
    if (!same)
    {
        std::lock_guard<std::mutex> guard(strandIdMapMutex_);
        strandIdsToIndices_.Clear();
        strandIdMapValid_.store(false, std::memory_order_release);
    }
    return true;
}

bool CommonHairSA::GetStrandIndices(const unsigned* ids, int count, int* out) const
{
    if (count <= 0)
    {
        return true;
    }
    if (ids == nullptr || out == nullptr)
    {
        return false;
    }
    const std::unordered_map<unsigned, int>& map = GetStrandIdMap();
    std::atomic<bool> allFound{true};
    const auto look = [&](int first, int last)
    {
        for (int i = first; i < last; ++i)
        {
            auto found = map.find(ids[i]);
            if (found == map.end())
            {
                out[i] = -1;
                allFound.store(false, std::memory_order_relaxed);
            }
            else
            {
                out[i] = found->second;
            }
        }
    };
    // Look-ups only read the map: many at once run in parallel blocks.
    if (!RunInHairBlocks(count, look))
    {
        return false;
    }
    return allFound.load();
}

// Topology and transforms ----------------------------------------------------------------------------------------

bool CommonHairSA::GetStrandTopologies(int first, int count, StrandTopology* out) const
{
    if (count == 0)
    {
        return true;
    }
    if (out == nullptr || first < 0 || count < 0)
    {
        return false;
    }
    if (usesStrandTopology_)
    {
        const UnsetVector<StrandTopology>& topologies = strandTopologies_.Read();
        if (!IsRange(first, count, topologies.size()))
        {
            return false;
        }
        ParallelCopy(topologies.data() + first, std::size_t(count), out);
        return true;
    }
    const int pointCount = globalStrandPointCount_;
    for (int i = 0; i < count; ++i)
    {
        out[i] = StrandTopology{(first + i) * pointCount, pointCount};
    }
    return true;
}

bool CommonHairSA::SetStrandTopologies(int firstIndex, int count, const StrandTopology* records)
{
    ZANTIV_REQUIRE(firstIndex >= 0 && count >= 0 &&
                       std::int64_t(firstIndex) + count <= std::int64_t(strandTopologies_.Read().size()),
                   std::logic_error);
    if (count == 0)
    {
        return true;
    }
    if (records == nullptr)
    {
        return false;
    }
    ParallelCopy(records, std::size_t(count), strandTopologies_.Write().data() + firstIndex);
    InvalidateVertexStrandIndices();
    return true;
}

bool CommonHairSA::GetStrandToObjectTransforms(int first, int count, StrandTransform* result) const
{
    if (count > 0 && !ZANTIV_CHECK(result != nullptr))
    {
        return false;
    }
    if (!hasStrandToObjectTransforms_)
    {
        if (count > 0)
        {
            std::fill_n(result, count, StrandTransform::Identity());
        }
        return count >= 0;
    }
    EnsureStrandTransformsCurrent();
    const UnsetVector<StrandTransform>& transforms = strandToObjectTransforms_.Read();
    const std::int64_t lastElementExclusiveIndex = std::int64_t(first) + count;
    ZANTIV_REQUIRE(first >= 0 && count >= 0 &&
                       lastElementExclusiveIndex <= std::int64_t(strandToObjectTransforms_.Read().size()) &&
                       HasStrandToObjectTransforms(),
                   std::out_of_range);
    ParallelCopy(transforms.data() + first, std::size_t(count), result);
    return true;
}

const StrandTransform* CommonHairSA::GetStrandToObjectTransformsInPlace(int first, int count) const
{
    if (!hasStrandToObjectTransforms_ || first < 0 || count <= 0)
    {
        return nullptr;
    }
    EnsureStrandTransformsCurrent();
    const UnsetVector<StrandTransform>& transforms = strandToObjectTransforms_.Read();
    if (std::int64_t(first) + count > std::int64_t(transforms.size()))
    {
        return nullptr;
    }
    return transforms.data() + first;
}

StrandTransform* CommonHairSA::GetStrandToObjectTransformsForWriting(int first, int count)
{
    if (!hasStrandToObjectTransforms_ || first < 0 || count <= 0 ||
        std::int64_t(first) + count > std::int64_t(strandToObjectTransforms_.Read().size()))
    {
        return nullptr;
    }
    return strandToObjectTransforms_.Write().data() + first;
}

bool CommonHairSA::SetStrandToObjectTransforms(int first, int count, const StrandTransform* values)
{
    if (count > 0 && !ZANTIV_CHECK(values != nullptr))
    {
        return false;
    }
    const std::int64_t lastElementExclusiveIndex = std::int64_t(first) + count;
    ZANTIV_REQUIRE(first >= 0 && count >= 0 &&
                       lastElementExclusiveIndex <= std::int64_t(strandToObjectTransforms_.Read().size()) &&
                       HasStrandToObjectTransforms(),
                   std::out_of_range);
    if (count == 0)
    {
        return true;
    }
    ParallelCopy(values, std::size_t(count), strandToObjectTransforms_.Write().data() + first);
    // Transforms written from outside carry no rotation applied by an update.
    if (!appliedRotationAngles_.Read().empty())
    {
        UnsetVector<float>& applied = appliedRotationAngles_.Write();
        for (std::int64_t strand = first; strand < lastElementExclusiveIndex && strand < std::int64_t(applied.size());
             ++strand)
        {
            applied[std::size_t(strand)] = 0.0f;
        }
    }
    return true;
}

// Rotation angles and widths -------------------------------------------------------------------------------------

void CommonHairSA::SetUsingPerStrandRotationAngles(bool on)
{
    HairBaseSA::SetUsingPerStrandRotationAngles(on);
    if (on)
    {
        const std::size_t size = std::size_t(std::max(GetStrandCount(), 0));
        if (perStrandRotationAngles_.Read().size() != size)
        {
            ResizeFilled(perStrandRotationAngles_.Write(), size, 0.0f);
        }
    }
    else
    {
        perStrandRotationAngles_.Clear();
    }
}

bool CommonHairSA::GetPerStrandRotationAngles(int first, int count, float* out) const
{
    if (count > 0 && out == nullptr)
    {
        return false;
    }
    if (!usesPerStrandRotationAngles_)
    {
        if (!IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))))
        {
            return false;
        }
        std::fill_n(out, count, 0.0f);
        return true;
    }
    const UnsetVector<float>& angles = perStrandRotationAngles_.Read();
    if (!IsRange(first, count, angles.size()))
    {
        return false;
    }
    ParallelCopy(angles.data() + first, std::size_t(count), out);
    return true;
}

bool CommonHairSA::SetPerStrandRotationAngles(int first, int count, const float* angles)
{
    if (!IsRange(first, count, perStrandRotationAngles_.Read().size()) || (count > 0 && angles == nullptr))
    {
        return false;
    }
    if (count > 0)
    {
        ParallelCopy(angles, std::size_t(count), perStrandRotationAngles_.Write().data() + first);
    }
    return true;
}

void CommonHairSA::SetHasWidths(bool on)
{
    HairBaseSA::SetHasWidths(on);
    if (on)
    {
        const std::size_t size = std::size_t(GetVertexCount());
        if (vertexWidths_.Read().size() != size)
        {
            ResizeFilled(vertexWidths_.Write(), size, 1.0f);
        }
    }
    else
    {
        vertexWidths_.Clear();
    }
}

bool CommonHairSA::GetWidths(int firstVertex, int count, float* out) const
{
    if (count > 0 && out == nullptr)
    {
        return false;
    }
    if (!hasWidths_)
    {
        if (!IsRange(firstVertex, count, vertices_.Read().size()))
        {
            return false;
        }
        std::fill_n(out, count, 1.0f);
        return true;
    }
    const UnsetVector<float>& widths = vertexWidths_.Read();
    if (!IsRange(firstVertex, count, widths.size()))
    {
        return false;
    }
    ParallelCopy(widths.data() + firstVertex, std::size_t(count), out);
    return true;
}

bool CommonHairSA::SetWidths(int firstVertex, int count, const float* widths)
{
    if (!IsRange(firstVertex, count, vertexWidths_.Read().size()) || (count > 0 && widths == nullptr))
    {
        return false;
    }
    if (count > 0)
    {
        ParallelCopy(widths, std::size_t(count), vertexWidths_.Write().data() + firstVertex);
    }
    return true;
}

// Selection lists ------------------------------------------------------------------------------------------------

bool CommonHairSA::GetIdList(const Core::Shared<std::vector<unsigned>>& list, int first, int count, unsigned* out) const
{
    if (count == 0)
    {
        return true;
    }
    const std::vector<unsigned>& ids = list.Read();
    if (ids.empty() || !IsRange(first, count, ids.size()) || out == nullptr)
    {
        return false;
    }
    ParallelCopy(ids.data() + first, std::size_t(count), out);
    return true;
}

bool CommonHairSA::SetIdList(Core::Shared<std::vector<unsigned>>& list, const unsigned* ids, int count)
{
    if (count < 0 || (count > 0 && ids == nullptr))
    {
        return false;
    }
    if (count == 0)
    {
        list.Clear();
        return true;
    }
    list.Write().assign(ids, ids + count);
    return true;
}

bool CommonHairSA::GetSelectedStrandIds(int first, int count, unsigned* out) const
{
    return GetIdList(selectedStrandIds_, first, count, out);
}

bool CommonHairSA::SetSelectedStrandIds(const unsigned* ids, int count)
{
    return SetIdList(selectedStrandIds_, ids, count);
}

bool CommonHairSA::GetHiddenStrandIds(int first, int count, unsigned* out) const
{
    return GetIdList(hiddenStrandIds_, first, count, out);
}

bool CommonHairSA::SetHiddenStrandIds(const unsigned* ids, int count)
{
    return SetIdList(hiddenStrandIds_, ids, count);
}

bool CommonHairSA::GetFrozenStrandIds(int first, int count, unsigned* out) const
{
    return GetIdList(frozenStrandIds_, first, count, out);
}

bool CommonHairSA::SetFrozenStrandIds(const unsigned* ids, int count)
{
    return SetIdList(frozenStrandIds_, ids, count);
}

// Strand groups --------------------------------------------------------------------------------------------------

void CommonHairSA::SetHasStrandGroups(bool on)
{
    HairBaseSA::SetHasStrandGroups(on);
    const std::size_t size = on ? std::size_t(std::max(GetStrandCount(), 0)) : 0u;
    if (strandGroups_.Read().size() != size)
    {
        if (size == 0)
        {
            strandGroups_.Clear();
        }
        else
        {
            ResizeFilled(strandGroups_.Write(), size, 0);
        }
    }
}

bool CommonHairSA::GetStrandGroups(int first, int count, int* out) const
{
    if (first < 0 || (count > 0 && out == nullptr))
    {
        return false;
    }
    if (!hasStrandGroups_)
    {
        if (!IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))))
        {
            return false;
        }
        std::fill_n(out, count, 0);
        return true;
    }
    const UnsetVector<int>& groups = strandGroups_.Read();
    if (!IsRange(first, count, groups.size()))
    {
        return false;
    }
    ParallelCopy(groups.data() + first, std::size_t(count), out);
    return true;
}

bool CommonHairSA::SetStrandGroups(int first, int count, const int* groups)
{
    if (!ZANTIV_CHECK(HasStrandGroups()))
    {
        return false;
    }
    if (!IsRange(first, count, strandGroups_.Read().size()) || (count > 0 && groups == nullptr))
    {
        return false;
    }
    if (count > 0)
    {
        ParallelCopy(groups, std::size_t(count), strandGroups_.Write().data() + first);
    }
    return true;
}

// Roots ----------------------------------------------------------------------------------------------------------

bool CommonHairSA::GetRootPositions(int first, int count, Vector3* out) const
{
    if (!IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))) || (count > 0 && out == nullptr))
    {
        return false;
    }
    bool allRead = true;
    for (int i = 0; i < count; ++i)
    {
        if (!GetStrandPoints(first + i, 0, 1, &out[i], CoordinateSpace_Object))
        {
            out[i] = Zero;
            allRead = false;
        }
    }
    return allRead;
}

} // namespace Hirsuvel
} // namespace Zantiv
