#include "Private/CommonHairSA.h"

#include "Private/ParallelFor.h"

#include "NativeTools/Assert.h"
#include "Private/ResizeInterlacedArray.h"
#include "Private/StrandIdUtilities.h"
#include "Private/Utilities.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <typeinfo>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// Whether [first, first + count) lies within size elements (no overflow for any int arguments).
bool IsRange(int first, int count, std::size_t size)
{
    return first >= 0 && count >= 0 && std::uint64_t(first) + std::uint64_t(count) <= std::uint64_t(size);
}

bool IsPerStrand(IHair::StrandDataType type)
{
    return type == IHair::StrandDataType::PerStrand;
}

const Vector3 Zero(0.0f, 0.0f, 0.0f);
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
        oldGuideDependency_.Assign(other.oldGuideDependency_);
        if (&other != this)
        {
            std::scoped_lock guard(guideDependency2Mutex_, other.guideDependency2Mutex_);
            guideDependency2Indices_.Assign(other.guideDependency2Indices_);
            guideDependency2Guides_.Assign(other.guideDependency2Guides_);
        }
        strandIds_.Assign(other.strandIds_);
        strandIdsToIndices_.Assign(other.strandIdsToIndices_);
    }
    if (copyVertices)
    {
        vertices_.Assign(other.vertices_);
        perStrandRotationAngles_.Assign(other.perStrandRotationAngles_);
        vertexWidths_.Assign(other.vertexWidths_);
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
        strandToObjectTransforms_.Write().resize(size, StrandTransform::Identity());
    }
    if (usesStrandTopology_)
    {
        strandTopologies_.Write().resize(size, StrandTopology{0, 0});
    }
    if (hasSurfaceDependency_)
    {
        surfaceDependencies_.Write().resize(size, MeshSurfacePosition{-1, Zero});
    }
    if (hasGuideDependency_)
    {
        oldGuideDependency_.Write().resize(size, GuideDependency{{0, 0, 0}, {0.0f, 0.0f, 0.0f}});
        ResizeGuideEntryTables(count);
    }
    if (usesPerStrandRotationAngles_)
    {
        perStrandRotationAngles_.Write().resize(size, 0.0f);
    }
    if (hasStrandIds_)
    {
        ResizeStrandIds(strandIds_.Write(), strandIdsToIndices_.Write(), count);
    }
    if (hasStrandGroups_)
    {
        strandGroups_.Write().resize(size, 0);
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
                channel.data.resize(size, Zero);
            }
        }
    }
    if (appliedRotationAngles_.Read().size() != size)
    {
        appliedRotationAngles_.Write().resize(size, 0.0f);
    }
    if (count != oldCount)
    {
        InvalidateVertexStrandIndices();
    }
}

void CommonHairSA::SetVertexCount(int count)
{
    if (!ZANTIV_CHECK(count >= 0))
    {
        count = 0;
    }
    const int oldCount = GetVertexCount();
    const std::size_t size = std::size_t(count);
    vertices_.Write().resize(size, Zero);
    if (usesStrandTopology_)
    {
        InvalidateVertexStrandIndices();
    }
    if (hasWidths_)
    {
        vertexWidths_.Write().resize(size, 0.0f);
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
                channel.data.resize(size, Zero);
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
    const std::vector<int>* table = nullptr;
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
    constexpr int parallelBlock = 1 << 14;
    if (count < 2 * parallelBlock)
    {
        convert(0, count);
        return converted.load();
    }
    const int blockCount = (count + parallelBlock - 1) / parallelBlock;
    const bool ran = ParallelFor(0, blockCount,
                                 [&](int firstBlock, int lastBlock)
                                 {
                                     for (int block = firstBlock; block < lastBlock; ++block)
                                     {
                                         convert(block * parallelBlock, std::min(count, (block + 1) * parallelBlock));
                                     }
                                 });
    return ran && converted.load();
}

bool CommonHairSA::GetVertices(int firstIndex, int count, Vector3* out, int space) const
{
    const std::vector<Vector3>& readableVertices = vertices_.Read();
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
    std::copy_n(readableVertices.begin() + firstIndex, count, out);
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
    std::vector<Vector3>& vertices = vertices_.Write();
    std::copy_n(values, count, vertices.begin() + firstIndex);
    return ConvertVertices(firstIndex, count, vertices.data() + firstIndex, space, coordinateSpace_);
}

// Vertex-to-strand table -----------------------------------------------------------------------------------------

void CommonHairSA::InvalidateVertexStrandIndices()
{
    vertexIndicesValid_.store(false);
    vertexIndices_.Clear();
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
    const std::vector<StrandTopology>& topologies = strandTopologies_.Read();
    // Built once under the lock by the first reader; later readers only read it.
    std::vector<int>& table = const_cast<Core::Shared<std::vector<int>>&>(vertexIndices_).Write();
    table.assign(vertexCount, -1);
    for (std::size_t strand = 0; strand < topologies.size(); ++strand)
    {
        const StrandTopology& topology = topologies[strand];
        const std::int64_t begin = std::max<std::int64_t>(topology.firstVertexIndex, 0);
        const std::int64_t end = std::min<std::int64_t>(std::int64_t(topology.firstVertexIndex) + topology.pointCount,
                                                        std::int64_t(vertexCount));
        for (std::int64_t vertex = begin; vertex < end; ++vertex)
        {
            table[std::size_t(vertex)] = int(strand);
        }
    }
    vertexIndicesValid_.store(true, std::memory_order_release);
    return true;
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
        const std::vector<int>& table = vertexIndices_.Read();
        if (!IsRange(firstVertex, count, table.size()))
        {
            return false;
        }
        std::copy_n(table.begin() + firstVertex, count, out);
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
    const std::vector<StrandTopology>& topologies = strandTopologies_.Read();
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
        const std::vector<StrandTopology>& topologies = strandTopologies_.Read();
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
        ResizeStrandIds(strandIds_.Write(), strandIdsToIndices_.Write(), GetStrandCount());
    }
    else
    {
        strandIds_.Clear();
        strandIdsToIndices_.Clear();
    }
}

bool CommonHairSA::GetStrandIds(int first, int count, unsigned* out) const
{
    const std::vector<unsigned>& ids = strandIds_.Read();
    if (!IsRange(first, count, ids.size()) || (count > 0 && out == nullptr))
    {
        return false;
    }
    std::copy_n(ids.begin() + first, count, out);
    return true;
}

bool CommonHairSA::SetStrandIds(int first, int count, const unsigned* ids)
{
    const Span<const unsigned> newIds(ids, count); // raises std::out_of_range for a null or negative input
    if (!IsRange(first, count, strandIds_.Read().size()))
    {
        return false;
    }
    UpdateStrandIdsAndMapping(strandIds_.Write(), strandIdsToIndices_.Write(), first, newIds);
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
    const std::unordered_map<unsigned, int>& map = strandIdsToIndices_.Read();
    bool allFound = true;
    for (int i = 0; i < count; ++i)
    {
        auto found = map.find(ids[i]);
        if (found == map.end())
        {
            out[i] = -1;
            allFound = false;
        }
        else
        {
            out[i] = found->second;
        }
    }
    return allFound;
}

// Surface and guide dependencies ---------------------------------------------------------------------------------

bool CommonHairSA::GetSurfaceDependencies(int first, int count, MeshSurfacePosition* out) const
{
    const std::vector<MeshSurfacePosition>& positions = surfaceDependencies_.Read();
    if (!IsRange(first, count, positions.size()) || (count > 0 && out == nullptr))
    {
        return false;
    }
    std::copy_n(positions.begin() + first, count, out);
    return true;
}

bool CommonHairSA::SetSurfaceDependencies(int first, int count, const MeshSurfacePosition* positions)
{
    if (!IsRange(first, count, surfaceDependencies_.Read().size()) || (count > 0 && positions == nullptr))
    {
        return false;
    }
    if (count > 0)
    {
        std::copy_n(positions, count, surfaceDependencies_.Write().begin() + first);
    }
    return true;
}

void CommonHairSA::ResizeGuideEntryTables(int strandCount)
{
    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    std::vector<unsigned>& indices = guideDependency2Indices_.Write();
    std::vector<GuideDependency2>& pairs = guideDependency2Guides_.Write();
    const std::size_t size = std::size_t(std::max(strandCount, 0));
    if (size < indices.size())
    {
        pairs.resize(std::min<std::size_t>(indices[size], pairs.size()));
        indices.resize(size);
    }
    else
    {
        indices.resize(size, unsigned(pairs.size()));
    }
}

unsigned CommonHairSA::ReplaceGuideEntries(int first, int count, const std::vector<unsigned>& newCounts)
{
    std::vector<unsigned>& indices = guideDependency2Indices_.Write();
    std::vector<GuideDependency2>& pairs = guideDependency2Guides_.Write();
    const std::size_t end = std::size_t(first) + std::size_t(count);
    const std::size_t oldStart = std::min<std::size_t>(indices[std::size_t(first)], pairs.size());
    const std::size_t oldEnd =
        std::max(oldStart, end < indices.size() ? std::min<std::size_t>(indices[end], pairs.size()) : pairs.size());
    std::size_t newTotal = 0;
    for (unsigned entries : newCounts)
    {
        newTotal += entries;
    }
    const std::size_t oldTotal = oldEnd - oldStart;
    if (newTotal > oldTotal)
    {
        pairs.insert(pairs.begin() + std::ptrdiff_t(oldEnd), newTotal - oldTotal, GuideDependency2{0, 0.0f});
    }
    else if (newTotal < oldTotal)
    {
        pairs.erase(pairs.begin() + std::ptrdiff_t(oldStart + newTotal), pairs.begin() + std::ptrdiff_t(oldEnd));
    }
    indices[std::size_t(first)] = unsigned(oldStart);
    for (int i = 1; i < count; ++i)
    {
        indices[std::size_t(first + i)] = indices[std::size_t(first + i - 1)] + newCounts[std::size_t(i - 1)];
    }
    for (std::size_t strand = end; strand < indices.size(); ++strand)
    {
        indices[strand] = unsigned(std::int64_t(indices[strand]) + std::int64_t(newTotal) - std::int64_t(oldTotal));
    }
    return unsigned(oldStart);
}

bool CommonHairSA::GetGuideDependencies(int first, int count, GuideDependency* out) const
{
    if (first < 0 || !IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))) ||
        (count > 0 && out == nullptr))
    {
        return false;
    }
    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    const std::vector<unsigned>& indices = guideDependency2Indices_.Read();
    const std::vector<GuideDependency2>& pairs = guideDependency2Guides_.Read();
    for (int i = 0; i < count; ++i)
    {
        GuideDependency record{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}};
        const std::size_t strand = std::size_t(first + i);
        if (strand < indices.size())
        {
            const std::size_t begin = indices[strand];
            const std::size_t end = strand + 1 < indices.size() ? indices[strand + 1] : pairs.size();
            for (std::size_t k = 0; k < 3 && begin + k < end && begin + k < pairs.size(); ++k)
            {
                record.guideIndices[k] = pairs[begin + k].guideIndex;
                record.weights[k] = pairs[begin + k].weight;
            }
        }
        out[i] = record;
    }
    return true;
}

bool CommonHairSA::SetGuideDependencies(int first, int count, const GuideDependency* records)
{
    if (first < 0 || !IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))))
    {
        return false;
    }
    if (count == 0)
    {
        return true;
    }
    if (records == nullptr)
    {
        return false;
    }
    std::vector<GuideDependency>& old = oldGuideDependency_.Write();
    if (old.size() < std::size_t(first + count))
    {
        old.resize(std::size_t(first + count), GuideDependency{{0, 0, 0}, {0.0f, 0.0f, 0.0f}});
    }
    std::copy_n(records, count, old.begin() + first);

    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    std::vector<unsigned>& indices = guideDependency2Indices_.Write();
    if (indices.size() < std::size_t(first + count))
    {
        indices.resize(std::size_t(first + count), unsigned(guideDependency2Guides_.Read().size()));
    }
    std::vector<unsigned> entryCounts(static_cast<std::size_t>(count), 0u);
    for (int i = 0; i < count; ++i)
    {
        unsigned entries = 0;
        while (entries < 3 && records[i].guideIndices[entries] != -1)
        {
            ++entries;
        }
        entryCounts[std::size_t(i)] = entries;
    }
    const unsigned start = ReplaceGuideEntries(first, count, entryCounts);
    std::vector<GuideDependency2>& pairs = guideDependency2Guides_.Write();
    std::size_t position = start;
    for (int i = 0; i < count; ++i)
    {
        for (unsigned k = 0; k < entryCounts[std::size_t(i)]; ++k)
        {
            pairs[position++] = GuideDependency2{records[i].guideIndices[k], records[i].weights[k]};
        }
    }
    return true;
}

bool CommonHairSA::GetGuideDependencyEntryCount(int first, int count, int* out) const
{
    if (first < 0 || !IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))) || out == nullptr)
    {
        return false;
    }
    if (count == 0)
    {
        *out = 0;
        return true;
    }
    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    const std::vector<unsigned>& indices = guideDependency2Indices_.Read();
    const std::vector<GuideDependency2>& pairs = guideDependency2Guides_.Read();
    if (!IsRange(first, count, indices.size()))
    {
        return false;
    }
    const std::size_t end = std::size_t(first + count);
    const std::size_t begin = indices[std::size_t(first)];
    const std::size_t last = end < indices.size() ? indices[end] : pairs.size();
    *out = last >= begin ? int(last - begin) : 0;
    return true;
}

bool CommonHairSA::GetGuideDependencyEntries(int first, int count, int* offsets, unsigned capacity,
                                             GuideDependency2* pairs) const
{
    if (first < 0 || !IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))))
    {
        return false;
    }
    if (count == 0)
    {
        return true;
    }
    if (offsets == nullptr)
    {
        return false;
    }
    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    const std::vector<unsigned>& indices = guideDependency2Indices_.Read();
    const std::vector<GuideDependency2>& table = guideDependency2Guides_.Read();
    if (!IsRange(first, count, indices.size()))
    {
        return false;
    }
    const std::size_t end = std::size_t(first + count);
    const std::size_t begin = std::min<std::size_t>(indices[std::size_t(first)], table.size());
    const std::size_t last =
        std::max(begin, end < indices.size() ? std::min<std::size_t>(indices[end], table.size()) : table.size());
    if (last - begin > capacity || (last > begin && pairs == nullptr))
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        offsets[i] = int(indices[std::size_t(first + i)]) - int(begin);
    }
    std::copy(table.begin() + std::ptrdiff_t(begin), table.begin() + std::ptrdiff_t(last), pairs);
    return true;
}

bool CommonHairSA::SetGuideDependencyEntries(int first, int count, const unsigned* offsets, int pairCount,
                                             const GuideDependency2* pairs)
{
    if (first < 0 || !IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))))
    {
        return false;
    }
    if (count == 0)
    {
        return true;
    }
    if (offsets == nullptr || pairCount < 0 || (pairCount > 0 && pairs == nullptr) || offsets[0] != 0)
    {
        return false;
    }
    for (int i = 1; i < count; ++i)
    {
        if (offsets[i] < offsets[i - 1])
        {
            return false;
        }
    }
    if (offsets[count - 1] > unsigned(pairCount))
    {
        return false;
    }
    std::vector<unsigned> entryCounts(static_cast<std::size_t>(count), 0u);
    for (int i = 0; i < count; ++i)
    {
        const unsigned next = i + 1 < count ? offsets[i + 1] : unsigned(pairCount);
        entryCounts[std::size_t(i)] = next - offsets[i];
    }
    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    std::vector<unsigned>& indices = guideDependency2Indices_.Write();
    if (indices.size() < std::size_t(first + count))
    {
        indices.resize(std::size_t(first + count), unsigned(guideDependency2Guides_.Read().size()));
    }
    const unsigned start = ReplaceGuideEntries(first, count, entryCounts);
    std::copy_n(pairs, pairCount, guideDependency2Guides_.Write().begin() + start);
    return true;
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
        const std::vector<StrandTopology>& topologies = strandTopologies_.Read();
        if (!IsRange(first, count, topologies.size()))
        {
            return false;
        }
        std::copy_n(topologies.begin() + first, count, out);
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
    std::copy_n(records, count, strandTopologies_.Write().begin() + firstIndex);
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
    const std::vector<StrandTransform>& transforms = strandToObjectTransforms_.Read();
    const std::int64_t lastElementExclusiveIndex = std::int64_t(first) + count;
    ZANTIV_REQUIRE(first >= 0 && count >= 0 &&
                       lastElementExclusiveIndex <= std::int64_t(strandToObjectTransforms_.Read().size()) &&
                       HasStrandToObjectTransforms(),
                   std::out_of_range);
    std::copy_n(transforms.begin() + first, count, result);
    return true;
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
    std::copy_n(values, count, strandToObjectTransforms_.Write().begin() + first);
    // Transforms written from outside carry no rotation applied by an update.
    if (!appliedRotationAngles_.Read().empty())
    {
        std::vector<float>& applied = appliedRotationAngles_.Write();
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
            perStrandRotationAngles_.Write().resize(size, 0.0f);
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
    const std::vector<float>& angles = perStrandRotationAngles_.Read();
    if (!IsRange(first, count, angles.size()))
    {
        return false;
    }
    std::copy_n(angles.begin() + first, count, out);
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
        std::copy_n(angles, count, perStrandRotationAngles_.Write().begin() + first);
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
            vertexWidths_.Write().resize(size, 1.0f);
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
    const std::vector<float>& widths = vertexWidths_.Read();
    if (!IsRange(firstVertex, count, widths.size()))
    {
        return false;
    }
    std::copy_n(widths.begin() + firstVertex, count, out);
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
        std::copy_n(widths, count, vertexWidths_.Write().begin() + firstVertex);
    }
    return true;
}

// Texture coordinates --------------------------------------------------------------------------------------------

void CommonHairSA::SetTextureCoordinateChannelCount(int count)
{
    const std::size_t size = std::size_t(std::max(count, 0));
    if (textureCoordinates_.Read().size() != size)
    {
        textureCoordinates_.Write().resize(size);
    }
}

IHair::StrandDataType CommonHairSA::GetTextureCoordinateChannelDataType(int channel) const
{
    const std::vector<TextureCoordinatesChannel>& channels = textureCoordinates_.Read();
    if (!ZANTIV_CHECK(channel >= 0 && std::size_t(channel) < channels.size()))
    {
        return StrandDataType::PerStrand;
    }
    return StrandDataType(channels[std::size_t(channel)].dataType);
}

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
        if (!IsRange(first, count, source.data.size()))
        {
            return false;
        }
        std::copy_n(source.data.begin() + first, count, out);
        return true;
    }
    if (requested == int(StrandDataType::PerVertex) && source.dataType == int(StrandDataType::PerStrand))
    {
        if (!IsRange(first, count, vertices_.Read().size()))
        {
            return false;
        }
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
            if (strand < 0 || std::size_t(strand) >= source.data.size())
            {
                out[i] = Zero;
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
            out[i] = Vector3(value[0], value[1], along);
        }
        return true;
    }
    if (requested == int(StrandDataType::PerStrand) && source.dataType == int(StrandDataType::PerVertex))
    {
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
                         : Zero;
        }
        return true;
    }
    return false;
}

bool CommonHairSA::SetTextureCoordinates(int channel, int first, int count, const Vector3* values, StrandDataType type)
{
    if (channel < 0 || std::size_t(channel) >= textureCoordinates_.Read().size() || (count > 0 && values == nullptr))
    {
        return false;
    }
    const bool perStrand = IsPerStrand(type);
    const std::size_t size = std::size_t(std::max(perStrand ? GetStrandCount() : GetVertexCount(), 0));
    if (!IsRange(first, count, size))
    {
        return false;
    }
    TextureCoordinatesChannel& target = textureCoordinates_.Write()[std::size_t(channel)];
    target.data.resize(size, Zero);
    std::copy_n(values, count, target.data.begin() + first);
    target.dataType = perStrand ? int(StrandDataType::PerStrand) : int(StrandDataType::PerVertex);
    return true;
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

Core::Shared<std::vector<float>>& CommonHairSA::ChannelData(StrandDataType type)
{
    return IsPerStrand(type) ? perStrandData_ : perVertexData_;
}

const Core::Shared<std::vector<float>>& CommonHairSA::ChannelData(StrandDataType type) const
{
    return IsPerStrand(type) ? perStrandData_ : perVertexData_;
}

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
    const std::uint64_t start = std::uint64_t(channel) * std::uint64_t(elementCount) + std::uint64_t(firstElement);
    if (start + std::uint64_t(count) > data.size())
    {
        return false;
    }
    std::copy_n(data.begin() + std::ptrdiff_t(start), count, out);
    return true;
}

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
    if (start + std::uint64_t(count) > ChannelData(type).Read().size())
    {
        return false;
    }
    std::copy_n(values, count, ChannelData(type).Write().begin() + std::ptrdiff_t(start));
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
    std::sort(removed.begin(), removed.end());
    removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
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
        const std::size_t begin = std::min(std::size_t(channel) * elementCount, values.size());
        const std::size_t end = std::min(begin + elementCount, values.size());
        kept.insert(kept.end(), values.begin() + std::ptrdiff_t(begin), values.begin() + std::ptrdiff_t(end));
    }
    descriptions->swap(keptDescriptions);
    data->Write().swap(kept);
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
    std::copy_n(ids.begin() + first, count, out);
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
            strandGroups_.Write().resize(size, 0);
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
    const std::vector<int>& groups = strandGroups_.Read();
    if (!IsRange(first, count, groups.size()))
    {
        return false;
    }
    std::copy_n(groups.begin() + first, count, out);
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
        std::copy_n(groups, count, strandGroups_.Write().begin() + first);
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
