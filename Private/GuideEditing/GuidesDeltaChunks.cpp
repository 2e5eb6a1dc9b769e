// The older binary form of a guide delta: the child chunks of one chunk, read only. Every count is checked against
// the bytes its chunk holds before anything is allocated; a damaged form leaves the delta as it was.
#include "Private/GuideEditing/GuidesDelta.h"
#include "Private/GuideEditing/GuidesDeltaChunkIds.h"

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/Log.h"

#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

using namespace GuidesDeltaChunks;

namespace
{

struct BadChunk : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The body of one chunk, read in order with every size checked against the bytes left.
class Body
{
public:
    explicit Body(IInputChunk& chunk)
        : chunk_(chunk)
        , left_(std::int64_t(chunk.GetSize()))
    {
    }

    void Bytes(void* out, std::int64_t count)
    {
        if (count < 0 || count > left_ || chunk_.Read(out, int(count)) != int(count))
        {
            throw BadChunk("a chunk ends early");
        }
        left_ -= count;
    }
    std::int32_t Int()
    {
        std::int32_t value = 0;
        Bytes(&value, 4);
        return value;
    }
    float Float()
    {
        float value = 0.0f;
        Bytes(&value, 4);
        return value;
    }
    bool Flag()
    {
        unsigned char value = 0;
        Bytes(&value, 1);
        return value != 0;
    }
    Vector3 Vector()
    {
        float values[3];
        Bytes(values, 12);
        return Vector3(values[0], values[1], values[2]);
    }
    // A count of records of recordSize bytes each that the rest of the chunk can hold.
    int Count(int recordSize)
    {
        const std::int32_t n = Int();
        if (n < 0 || std::int64_t(n) * recordSize > left_)
        {
            throw BadChunk("a count does not fit its chunk");
        }
        return n;
    }
    std::int64_t Left() const { return left_; }

private:
    IInputChunk& chunk_;
    std::int64_t left_;
};

GuidesDelta::BitSet ReadBits(Body& body)
{
    const std::int32_t count = body.Int();
    if (count < 0 || (std::int64_t(count) + 7) / 8 > body.Left())
    {
        throw BadChunk("a bit set does not fit its chunk");
    }
    std::vector<unsigned char> bytes(std::size_t((count + 7) / 8));
    body.Bytes(bytes.data(), std::int64_t(bytes.size()));
    GuidesDelta::BitSet bits(std::size_t(count), false);
    for (std::int32_t j = 0; j < count; ++j)
    {
        bits[std::size_t(j)] = (bytes[std::size_t(j / 8)] & (1u << (j % 8))) != 0;
    }
    return bits;
}

std::vector<Vector3> ReadVectors(Body& body)
{
    const int n = body.Count(12);
    std::vector<Vector3> values;
    values.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
    {
        values.push_back(body.Vector());
    }
    return values;
}

std::vector<float> ReadFloats(Body& body)
{
    const int n = body.Count(4);
    std::vector<float> values(static_cast<std::size_t>(n));
    body.Bytes(values.data(), std::int64_t(n) * 4);
    return values;
}

// A stored name as the units up to its terminator (which every name keeps): what follows the terminator in the
// stored record is no part of the name.
StrandChannelName Terminated(const StrandChannelName& stored)
{
    StrandChannelName name = StrandChannelName::Empty();
    for (int k = 0; k < StrandChannelName::MaximumNameLength - 1 && stored.characters[k] != 0; ++k)
    {
        name.characters[k] = stored.characters[k];
    }
    return name;
}

std::vector<StrandChannelName> ReadChunkChannelNames(Body& body, int version)
{
    const int n = body.Count(32);
    std::vector<StrandChannelName> names;
    const bool wide = version > 2 && body.Left() == std::int64_t(n) * 64;
    for (int i = 0; i < n; ++i)
    {
        StrandChannelName name = StrandChannelName::Empty();
        if (version <= 2)
        {
            unsigned char record[36];
            body.Bytes(record, 36);
            std::memcpy(name.characters, record, sizeof(name.characters));
        }
        else if (wide)
        {
            std::uint32_t units[16];
            body.Bytes(units, 64);
            for (int k = 0; k < 16; ++k)
            {
                name.characters[k] = char16_t(units[k]);
            }
        }
        else
        {
            body.Bytes(name.characters, 32);
        }
        names.push_back(Terminated(name));
    }
    return names;
}

// Renamed channels as (index, name) pairs; applied once the channel counts are known.
std::vector<std::pair<int, StrandChannelName>> ReadRenames(Body& body)
{
    const int n = body.Count(4 + 32);
    std::vector<std::pair<int, StrandChannelName>> renames;
    for (int i = 0; i < n; ++i)
    {
        const int index = body.Int();
        StrandChannelName name = StrandChannelName::Empty();
        body.Bytes(name.characters, 32);
        renames.emplace_back(index, Terminated(name));
    }
    return renames;
}

void ApplyRenames(const std::vector<std::pair<int, StrandChannelName>>& renames,
                  std::vector<GuidesDelta::ChannelRename>& out)
{
    for (const auto& [index, name] : renames)
    {
        if (index < 0 || std::size_t(index) >= out.size())
        {
            throw BadChunk("a renamed channel does not exist");
        }
        out[std::size_t(index)] = GuidesDelta::ChannelRename{name, true};
    }
}

} // namespace

// Reads the child chunks of one chunk into a delta: one reader per chunk kind, then the checks and tables that
// need every chunk read. Throws BadChunk on a damaged form.
class GuidesDeltaChunkListReader
{
public:
    GuidesDeltaChunkListReader(GuidesDelta& delta, GuidesDelta::LegacyBitSetReader bitSetReader,
                               GuidesDelta::LegacyVector3Reader vector3Reader,
                               GuidesDelta::LegacyCreatedRootReader createdRootReader)
        : delta_(delta)
        , bitSetReader_(bitSetReader)
        , vector3Reader_(vector3Reader)
        , createdRootReader_(createdRootReader)
    {
    }

    void Read(IInputChunk& parent)
    {
        delta_.version_ = 1;
        ReadChunks(parent.GetStream());
        delta_.editsVersion_ = editsVersion_.value_or(delta_.version_);
        CheckInitialCounts();
        SizeChannelTables();
        CheckCreatedRoots();
        delta_.UpgradeCreatedRootIds();
        delta_.RebuildIndices();
        delta_.cacheDirty_ = true;
    }

private:
    using Renames = std::vector<std::pair<int, StrandChannelName>>;

    void ReadChunks(IChunkInputStream& stream)
    {
        for (;;)
        {
            const std::shared_ptr<IInputChunk> chunk = stream.BeginChunk();
            if (!chunk)
            {
                if (stream.HasError())
                {
                    throw BadChunk("the chunk stream is damaged");
                }
                break;
            }
            Body body(*chunk);
            ReadChunk(*chunk, body);
            if (stream.HasError())
            {
                throw BadChunk("the chunk stream is damaged");
            }
        }
    }

    void ReadChunk(IInputChunk& chunk, Body& body)
    {
        GuidesDelta& d = delta_;
        switch (chunk.GetId())
        {
        case Chunk_Version:
            d.version_ = body.Int();
            break;
        case Chunk_EditsVersion:
            editsVersion_ = body.Int();
            if (*editsVersion_ > GuidesDelta::LastIndexedVersion)
            {
                throw BadChunk("the edits version is not one of an older edit");
            }
            d.strandIdsConverted_ = body.Flag();
            break;
        case Chunk_InitialStrandCount:
            d.initialStrandCount_ = body.Int();
            break;
        case Chunk_InitialVertexCount:
            d.initialVertexCount_ = body.Int();
            break;
        case Chunk_InitialVertexChannelCount:
            d.initialVertexChannelCount_ = body.Int();
            break;
        case Chunk_InitialStrandChannelCount:
            d.initialStrandChannelCount_ = body.Int();
            break;
        case Chunk_SelectionChanged:
            d.selectionChanged_ = body.Flag();
            break;
        case Chunk_HiddenChanged:
            d.hiddenChanged_ = body.Flag();
            break;
        case Chunk_FrozenChanged:
            d.frozenChanged_ = body.Flag();
            break;
        case Chunk_Selected:
            ReadIdSet(chunk, body, d.selectedStrandIds_, false);
            break;
        case Chunk_Hidden:
            ReadIdSet(chunk, body, d.hiddenStrandIds_, true);
            break;
        case Chunk_Frozen:
            ReadIdSet(chunk, body, d.frozenStrandIds_, true);
            break;
        case Chunk_Deleted:
            ReadIdSet(chunk, body, d.deletedStrandIds_, false);
            break;
        case Chunk_DeletedStrandChannels:
            ReadBitSet(chunk, body, d.deletedStrandChannels_);
            break;
        case Chunk_DeletedVertexChannels:
            ReadBitSet(chunk, body, d.deletedVertexChannels_);
            break;
        case Chunk_CreatedRoots:
            ReadCreatedRoots(body);
            break;
        case Chunk_LegacyCreatedRoots:
            if (createdRootReader_ != nullptr && !createdRootReader_(chunk, d.createdRoots_))
            {
                throw BadChunk("older created guides cannot be read");
            }
            break;
        case Chunk_CreatedVertices:
            d.createdVertices_ = ReadVectors(body);
            break;
        case Chunk_LegacyCreatedVertices:
            ReadLegacyVectors(chunk, body, d.createdVertices_, "older created vertices cannot be read");
            break;
        case Chunk_CreatedStrandChannels:
            ReadCreatedChannels(body, d.createdStrandChannels_);
            break;
        case Chunk_CreatedVertexChannels:
            ReadCreatedChannels(body, d.createdVertexChannels_);
            break;
        case Chunk_ShapeChanges:
            ReadShapeChanges(chunk, body);
            break;
        case Chunk_ShapeRoots:
            ReadShapeRoots(body);
            break;
        case Chunk_VertexData:
            d.vertexDataChanges_.clear();
            if (d.version_ >= 6)
            {
                ReadVertexDataByChannel(body);
            }
            else
            {
                ReadInterleavedVertexData(body);
            }
            break;
        case Chunk_LegacyStrandData:
            d.legacyStrandData_ = ReadFloats(body);
            break;
        case Chunk_RootModifications:
            ReadRootModifications(body);
            break;
        case Chunk_RotationChanges:
            ReadRotationChanges(body);
            break;
        case Chunk_StrandData:
            ReadStrandData(body);
            break;
        case Chunk_StrandGroups:
            ReadStrandGroups(body);
            break;
        case Chunk_StrandChannelRenames:
            strandRenames_ = ReadRenames(body);
            break;
        case Chunk_VertexChannelRenames:
            vertexRenames_ = ReadRenames(body);
            break;
        default:
            break;
        }
    }

    // A bit set: through the legacy reader up to version 3 (when there is one), in the current form after.
    void ReadBitSet(IInputChunk& chunk, Body& body, GuidesDelta::BitSet& out)
    {
        if (delta_.version_ <= 3 && bitSetReader_ != nullptr)
        {
            if (!bitSetReader_(chunk, out))
            {
                throw BadChunk("an older bit set cannot be read");
            }
            return;
        }
        out = ReadBits(body);
    }

    // A set of strand ids; up to version 3 a bit set over strand indices, whose bits version 3 stored inverted for
    // the hidden and frozen sets.
    void ReadIdSet(IInputChunk& chunk, Body& body, GuidesDelta::IdSet& out, bool invertOldBits)
    {
        out.clear();
        if (delta_.version_ <= 3)
        {
            GuidesDelta::BitSet bits;
            ReadBitSet(chunk, body, bits);
            for (std::size_t j = 0; j < bits.size(); ++j)
            {
                if (bits[j] != (invertOldBits && delta_.version_ == 3))
                {
                    out.insert(int(j));
                }
            }
            return;
        }
        const int n = body.Count(4);
        for (int i = 0; i < n; ++i)
        {
            out.insert(body.Int());
        }
    }

    // Vectors through the legacy reader up to version 8 (when there is one), in the current form after.
    void ReadLegacyVectors(IInputChunk& chunk, Body& body, std::vector<Vector3>& out, const char* failure)
    {
        if (delta_.version_ <= 8 && vector3Reader_ != nullptr)
        {
            if (!vector3Reader_(chunk, out))
            {
                throw BadChunk(failure);
            }
            return;
        }
        out = ReadVectors(body);
    }

    void ReadCreatedRoots(Body& body)
    {
        const int n = body.Count(24);
        delta_.createdRoots_.clear();
        for (int i = 0; i < n; ++i)
        {
            GuidesDelta::CreatedRoot root;
            root.position.faceIndex = body.Int();
            root.position.barycentricCoordinate = body.Vector();
            root.firstVertex = body.Int();
            root.pointCount = body.Int();
            delta_.createdRoots_.push_back(root);
        }
    }

    void ReadCreatedChannels(Body& body, std::vector<GuidesDelta::CreatedChannel>& created)
    {
        created.clear();
        for (const StrandChannelName& name : ReadChunkChannelNames(body, delta_.version_))
        {
            created.push_back(GuidesDelta::CreatedChannel{name});
        }
    }

    // The shape change records (strand id, unused, point count), then every change's offsets in one array.
    void ReadShapeChanges(IInputChunk& chunk, Body& body)
    {
        std::vector<GuidesDelta::GuideShapeChange>& changes = delta_.shapeChanges_;
        const int n = body.Count(12);
        changes.clear();
        std::vector<std::int32_t> pointCounts;
        std::int64_t total = 0;
        for (int i = 0; i < n; ++i)
        {
            GuidesDelta::GuideShapeChange change;
            change.strandId = body.Int();
            body.Int();
            const std::int32_t count = body.Int();
            if (count < 0)
            {
                throw BadChunk("a shape change has a negative point count");
            }
            total += count;
            pointCounts.push_back(count);
            changes.push_back(change);
        }
        std::vector<Vector3> offsets;
        ReadLegacyVectors(chunk, body, offsets, "older shape offsets cannot be read");
        if (total > std::int64_t(offsets.size()))
        {
            throw BadChunk("shape changes hold fewer offsets than their point counts");
        }
        std::size_t next = 0;
        for (std::size_t k = 0; k < changes.size(); ++k)
        {
            changes[k].offsets.assign(offsets.begin() + std::ptrdiff_t(next),
                                      offsets.begin() + std::ptrdiff_t(next + std::size_t(pointCounts[k])));
            next += std::size_t(pointCounts[k]);
        }
    }

    // Root positions of the shape changes read before, in their order; extra records are skipped.
    void ReadShapeRoots(Body& body)
    {
        const int n = body.Count(16);
        for (int i = 0; i < n; ++i)
        {
            const int face = body.Int();
            const Vector3 barycentric = body.Vector();
            if (std::size_t(i) < delta_.shapeChanges_.size())
            {
                delta_.shapeChanges_[std::size_t(i)].rootPosition = MeshSurfacePosition{face, barycentric};
            }
        }
    }

    // Version 6 on: per strand, (channel, values) pairs.
    void ReadVertexDataByChannel(Body& body)
    {
        const int n = body.Count(8);
        for (int i = 0; i < n; ++i)
        {
            GuidesDelta::VertexDataChange change;
            change.strandId = body.Int();
            const int m = body.Count(8);
            for (int c = 0; c < m; ++c)
            {
                const int channel = body.Int();
                change.channels[channel] = ReadFloats(body);
            }
            delta_.vertexDataChanges_.push_back(std::move(change));
        }
    }

    // Before version 6: records (strand id, unused, points, channels), then all values interleaved by channel.
    // Every channel entry holds values read from the chunk: a record without points makes none, so that the
    // entries made are bounded by the bytes the chunk holds.
    void ReadInterleavedVertexData(Body& body)
    {
        std::vector<GuidesDelta::VertexDataChange>& changes = delta_.vertexDataChanges_;
        const int n = body.Count(16);
        std::vector<std::array<std::int32_t, 2>> shapes;
        for (int i = 0; i < n; ++i)
        {
            GuidesDelta::VertexDataChange change;
            change.strandId = body.Int();
            body.Int();
            const std::int32_t points = body.Int();
            const std::int32_t channels = body.Int();
            if (points < 0 || channels < 0)
            {
                throw BadChunk("vertex data has a negative size");
            }
            shapes.push_back({points, channels});
            changes.push_back(std::move(change));
        }
        const std::vector<float> values = ReadFloats(body);
        std::size_t next = 0;
        for (std::size_t k = 0; k < changes.size(); ++k)
        {
            const std::size_t points = std::size_t(shapes[k][0]);
            const std::size_t channels = std::size_t(shapes[k][1]);
            if (next + points * channels > values.size())
            {
                throw BadChunk("vertex data holds fewer values than its sizes");
            }
            for (std::size_t c = 0; points > 0 && c < channels; ++c)
            {
                std::vector<float>& out = changes[k].channels[int(c)];
                for (std::size_t p = 0; p < points; ++p)
                {
                    out.push_back(values[next + p * channels + c]);
                }
            }
            next += points * channels;
        }
    }

    // Records of 28 bytes, 32 from version 8 on (the rotation change).
    void ReadRootModifications(Body& body)
    {
        const int version = delta_.version_;
        const int n = body.Count(version >= 8 ? 32 : 28);
        delta_.rootModifications_.clear();
        for (int i = 0; i < n; ++i)
        {
            GuidesDelta::RootModification m;
            unsigned char padding[3];
            m.strandId = body.Int();
            m.hasBarycentricCoordinate = body.Flag();
            body.Bytes(padding, 3);
            m.barycentricCoordinate = body.Vector();
            m.hasFaceIndex = body.Flag();
            body.Bytes(padding, 3);
            m.faceIndex = body.Int();
            m.rotationChange = version >= 8 ? body.Float() : 0.0f;
            delta_.rootModifications_.push_back(m);
        }
    }

    // (strand id, change) pairs from version 5 on; before, one change per strand index.
    void ReadRotationChanges(Body& body)
    {
        std::unordered_map<int, float>& changes = delta_.strandRotationChanges_;
        changes.clear();
        if (delta_.version_ >= 5)
        {
            const int n = body.Count(8);
            for (int i = 0; i < n; ++i)
            {
                const int id = body.Int();
                changes[id] = body.Float();
            }
            return;
        }
        const std::vector<float> values = ReadFloats(body);
        for (std::size_t k = 0; k < values.size(); ++k)
        {
            changes[int(k)] = values[k];
        }
    }

    void ReadStrandData(Body& body)
    {
        const int n = body.Count(8);
        delta_.strandData_.clear();
        for (int i = 0; i < n; ++i)
        {
            const int id = body.Int();
            const int m = body.Count(8);
            for (int c = 0; c < m; ++c)
            {
                const int channel = body.Int();
                delta_.strandData_[id][channel] = body.Float();
            }
        }
    }

    void ReadStrandGroups(Body& body)
    {
        const int n = body.Count(8);
        delta_.strandGroupChanges_.clear();
        for (int i = 0; i < n; ++i)
        {
            const int id = body.Int();
            delta_.strandGroupChanges_[id] = body.Int();
        }
    }

    void CheckInitialCounts() const
    {
        const GuidesDelta& d = delta_;
        if (d.initialStrandChannelCount_ < 0 || d.initialVertexChannelCount_ < 0 || d.initialStrandCount_ < 0 ||
            d.initialStrandChannelCount_ > 65536 || d.initialVertexChannelCount_ > 65536)
        {
            throw BadChunk("the initial counts are not counts");
        }
    }

    // The deleted-channel bit sets and rename tables follow the initial channel counts.
    void SizeChannelTables()
    {
        GuidesDelta& d = delta_;
        d.deletedStrandChannels_.resize(std::size_t(d.initialStrandChannelCount_), false);
        d.deletedVertexChannels_.resize(std::size_t(d.initialVertexChannelCount_), false);
        d.strandChannelRenames_.resize(std::size_t(d.initialStrandChannelCount_) + d.createdStrandChannels_.size());
        d.vertexChannelRenames_.resize(std::size_t(d.initialVertexChannelCount_) + d.createdVertexChannels_.size());
        ApplyRenames(strandRenames_, d.strandChannelRenames_);
        ApplyRenames(vertexRenames_, d.vertexChannelRenames_);
    }

    void CheckCreatedRoots() const
    {
        for (const GuidesDelta::CreatedRoot& root : delta_.createdRoots_)
        {
            if (root.firstVertex < 0 || root.pointCount < 0 ||
                std::int64_t(root.firstVertex) + root.pointCount > std::int64_t(delta_.createdVertices_.size()))
            {
                throw BadChunk("a created guide names vertices that were not stored");
            }
        }
    }

    GuidesDelta& delta_;
    // The edits version an older edit written in the current form carries, when the stream holds one.
    std::optional<int> editsVersion_;
    GuidesDelta::LegacyBitSetReader bitSetReader_;
    GuidesDelta::LegacyVector3Reader vector3Reader_;
    GuidesDelta::LegacyCreatedRootReader createdRootReader_;
    Renames strandRenames_;
    Renames vertexRenames_;
};

bool GuidesDelta::LoadChunks(IInputChunk& chunk, LegacyBitSetReader bitSetReader, LegacyVector3Reader vector3Reader,
                             LegacyCreatedRootReader createdRootReader)
{
    GuidesDelta loaded(*this);
    try
    {
        GuidesDeltaChunkListReader(loaded, bitSetReader, vector3Reader, createdRootReader).Read(chunk);
    }
    catch (const std::exception& exception)
    {
        ZANTIV_LOG_WARNING("A stored guide edit could not be read ({}); it is left as it was", exception.what());
        return false;
    }
    *this = std::move(loaded);
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
