// The older binary form of a guide delta: the child chunks of one chunk, read only. Every count is checked against
// the bytes its chunk holds before anything is allocated; a damaged form leaves the delta as it was.
#include "Private/GuidesDelta.h"
#include "Private/GuidesDeltaChunkIds.h"

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/Log.h"

#include <array>
#include <cstring>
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

std::vector<StrandChannelName> ReadChannelNames(Body& body, int version)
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
        // Every name keeps its terminator.
        name.characters[StrandChannelName::MaximumNameLength - 1] = 0;
        names.push_back(name);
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
        name.characters[StrandChannelName::MaximumNameLength - 1] = 0;
        renames.emplace_back(index, name);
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

bool GuidesDelta::LoadChunks(IInputChunk& chunk, LegacyBitSetReader bitSetReader, LegacyVector3Reader vector3Reader,
                             LegacyCreatedRootReader createdRootReader)
{
    GuidesDelta loaded(*this);
    try
    {
        loaded.LoadChunkList(chunk, bitSetReader, vector3Reader, createdRootReader);
    }
    catch (const std::exception& exception)
    {
        ZANTIV_LOG_WARNING("A stored guide edit could not be read ({}); it is left as it was", exception.what());
        return false;
    }
    *this = std::move(loaded);
    return true;
}

void GuidesDelta::LoadChunkList(IInputChunk& parent, LegacyBitSetReader bitSetReader, LegacyVector3Reader vector3Reader,
                                LegacyCreatedRootReader createdRootReader)
{
    version_ = 1;
    IChunkInputStream& stream = parent.GetStream();
    std::vector<std::int32_t> shapePointCounts;
    std::vector<std::pair<int, StrandChannelName>> strandRenames;
    std::vector<std::pair<int, StrandChannelName>> vertexRenames;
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
        auto legacyBits = [&](BitSet& out)
        {
            if (version_ <= 3 && bitSetReader != nullptr)
            {
                if (!bitSetReader(*chunk, out))
                {
                    throw BadChunk("an older bit set cannot be read");
                }
                return;
            }
            out = ReadBits(body);
        };
        auto idSet = [&](IdSet& out, bool invertOldBits)
        {
            out.clear();
            if (version_ <= 3)
            {
                BitSet bits;
                legacyBits(bits);
                for (std::size_t j = 0; j < bits.size(); ++j)
                {
                    if (bits[j] != (invertOldBits && version_ == 3))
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
        };
        switch (chunk->GetId())
        {
        case Chunk_Version:
            version_ = body.Int();
            break;
        case Chunk_InitialStrandCount:
            initialStrandCount_ = body.Int();
            break;
        case Chunk_InitialVertexCount:
            initialVertexCount_ = body.Int();
            break;
        case Chunk_InitialVertexChannelCount:
            initialVertexChannelCount_ = body.Int();
            break;
        case Chunk_InitialStrandChannelCount:
            initialStrandChannelCount_ = body.Int();
            break;
        case Chunk_SelectionChanged:
            selectionChanged_ = body.Flag();
            break;
        case Chunk_HiddenChanged:
            hiddenChanged_ = body.Flag();
            break;
        case Chunk_FrozenChanged:
            frozenChanged_ = body.Flag();
            break;
        case Chunk_Selected:
            idSet(selectedStrandIds_, false);
            break;
        case Chunk_Hidden:
            idSet(hiddenStrandIds_, true);
            break;
        case Chunk_Frozen:
            idSet(frozenStrandIds_, true);
            break;
        case Chunk_Deleted:
            idSet(deletedStrandIds_, false);
            break;
        case Chunk_DeletedStrandChannels:
            legacyBits(deletedStrandChannels_);
            break;
        case Chunk_DeletedVertexChannels:
            legacyBits(deletedVertexChannels_);
            break;
        case Chunk_CreatedRoots:
        {
            const int n = body.Count(24);
            createdRoots_.clear();
            for (int i = 0; i < n; ++i)
            {
                CreatedRoot root;
                root.position.faceIndex = body.Int();
                root.position.barycentricCoordinate = body.Vector();
                root.firstVertex = body.Int();
                root.pointCount = body.Int();
                createdRoots_.push_back(root);
            }
            break;
        }
        case Chunk_LegacyCreatedRoots:
            if (createdRootReader != nullptr && !createdRootReader(*chunk, createdRoots_))
            {
                throw BadChunk("older created guides cannot be read");
            }
            break;
        case Chunk_CreatedVertices:
            createdVertices_ = ReadVectors(body);
            break;
        case Chunk_LegacyCreatedVertices:
            if (version_ <= 8 && vector3Reader != nullptr)
            {
                if (!vector3Reader(*chunk, createdVertices_))
                {
                    throw BadChunk("older created vertices cannot be read");
                }
            }
            else
            {
                createdVertices_ = ReadVectors(body);
            }
            break;
        case Chunk_CreatedStrandChannels:
        case Chunk_CreatedVertexChannels:
        {
            std::vector<CreatedChannel>& created =
                chunk->GetId() == Chunk_CreatedStrandChannels ? createdStrandChannels_ : createdVertexChannels_;
            created.clear();
            for (const StrandChannelName& name : ReadChannelNames(body, version_))
            {
                created.push_back(CreatedChannel{name});
            }
            break;
        }
        case Chunk_ShapeChanges:
        {
            const int n = body.Count(12);
            shapeChanges_.clear();
            shapePointCounts.clear();
            std::int64_t total = 0;
            for (int i = 0; i < n; ++i)
            {
                GuideShapeChange change;
                change.strandId = body.Int();
                body.Int();
                const std::int32_t count = body.Int();
                if (count < 0)
                {
                    throw BadChunk("a shape change has a negative point count");
                }
                total += count;
                shapePointCounts.push_back(count);
                shapeChanges_.push_back(change);
            }
            std::vector<Vector3> offsets;
            if (version_ <= 8 && vector3Reader != nullptr)
            {
                if (!vector3Reader(*chunk, offsets))
                {
                    throw BadChunk("older shape offsets cannot be read");
                }
            }
            else
            {
                offsets = ReadVectors(body);
            }
            if (total > std::int64_t(offsets.size()))
            {
                throw BadChunk("shape changes hold fewer offsets than their point counts");
            }
            std::size_t next = 0;
            for (std::size_t k = 0; k < shapeChanges_.size(); ++k)
            {
                shapeChanges_[k].offsets.assign(offsets.begin() + std::ptrdiff_t(next),
                                                offsets.begin() +
                                                    std::ptrdiff_t(next + std::size_t(shapePointCounts[k])));
                next += std::size_t(shapePointCounts[k]);
            }
            break;
        }
        case Chunk_ShapeRoots:
        {
            const int n = body.Count(16);
            for (int i = 0; i < n; ++i)
            {
                const int face = body.Int();
                const Vector3 barycentric = body.Vector();
                if (std::size_t(i) < shapeChanges_.size())
                {
                    shapeChanges_[std::size_t(i)].rootPosition = MeshSurfacePosition{face, barycentric};
                }
            }
            break;
        }
        case Chunk_VertexData:
        {
            vertexDataChanges_.clear();
            if (version_ >= 6)
            {
                const int n = body.Count(8);
                for (int i = 0; i < n; ++i)
                {
                    VertexDataChange change;
                    change.strandId = body.Int();
                    const int m = body.Count(8);
                    for (int c = 0; c < m; ++c)
                    {
                        const int channel = body.Int();
                        change.channels[channel] = ReadFloats(body);
                    }
                    vertexDataChanges_.push_back(std::move(change));
                }
            }
            else
            {
                const int n = body.Count(16);
                std::vector<std::array<std::int32_t, 2>> shapes;
                for (int i = 0; i < n; ++i)
                {
                    VertexDataChange change;
                    change.strandId = body.Int();
                    body.Int();
                    const std::int32_t points = body.Int();
                    const std::int32_t channels = body.Int();
                    if (points < 0 || channels < 0)
                    {
                        throw BadChunk("vertex data has a negative size");
                    }
                    shapes.push_back({points, channels});
                    vertexDataChanges_.push_back(std::move(change));
                }
                const std::vector<float> values = ReadFloats(body);
                std::size_t next = 0;
                for (std::size_t k = 0; k < vertexDataChanges_.size(); ++k)
                {
                    const std::size_t points = std::size_t(shapes[k][0]);
                    const std::size_t channels = std::size_t(shapes[k][1]);
                    if (next + points * channels > values.size())
                    {
                        throw BadChunk("vertex data holds fewer values than its sizes");
                    }
                    for (std::size_t c = 0; c < channels; ++c)
                    {
                        std::vector<float>& out = vertexDataChanges_[k].channels[int(c)];
                        for (std::size_t p = 0; p < points; ++p)
                        {
                            out.push_back(values[next + p * channels + c]);
                        }
                    }
                    next += points * channels;
                }
            }
            break;
        }
        case Chunk_LegacyStrandData:
            legacyStrandData_ = ReadFloats(body);
            break;
        case Chunk_RootModifications:
        {
            const int recordSize = version_ >= 8 ? 32 : 28;
            const int n = body.Count(recordSize);
            rootModifications_.clear();
            for (int i = 0; i < n; ++i)
            {
                RootModification m;
                unsigned char padding[3];
                m.strandId = body.Int();
                m.hasBarycentricCoordinate = body.Flag();
                body.Bytes(padding, 3);
                m.barycentricCoordinate = body.Vector();
                m.hasFaceIndex = body.Flag();
                body.Bytes(padding, 3);
                m.faceIndex = body.Int();
                m.rotationChange = version_ >= 8 ? body.Float() : 0.0f;
                rootModifications_.push_back(m);
            }
            break;
        }
        case Chunk_RotationChanges:
            strandRotationChanges_.clear();
            if (version_ >= 5)
            {
                const int n = body.Count(8);
                for (int i = 0; i < n; ++i)
                {
                    const int id = body.Int();
                    strandRotationChanges_[id] = body.Float();
                }
            }
            else
            {
                const std::vector<float> changes = ReadFloats(body);
                for (std::size_t k = 0; k < changes.size(); ++k)
                {
                    strandRotationChanges_[int(k)] = changes[k];
                }
            }
            break;
        case Chunk_StrandData:
        {
            const int n = body.Count(8);
            strandData_.clear();
            for (int i = 0; i < n; ++i)
            {
                const int id = body.Int();
                const int m = body.Count(8);
                for (int c = 0; c < m; ++c)
                {
                    const int channel = body.Int();
                    strandData_[id][channel] = body.Float();
                }
            }
            break;
        }
        case Chunk_StrandGroups:
        {
            const int n = body.Count(8);
            strandGroupChanges_.clear();
            for (int i = 0; i < n; ++i)
            {
                const int id = body.Int();
                strandGroupChanges_[id] = body.Int();
            }
            break;
        }
        case Chunk_StrandChannelRenames:
            strandRenames = ReadRenames(body);
            break;
        case Chunk_VertexChannelRenames:
            vertexRenames = ReadRenames(body);
            break;
        default:
            break;
        }
        if (stream.HasError())
        {
            throw BadChunk("the chunk stream is damaged");
        }
    }
    if (initialStrandChannelCount_ < 0 || initialVertexChannelCount_ < 0 || initialStrandCount_ < 0 ||
        initialStrandChannelCount_ > 65536 || initialVertexChannelCount_ > 65536)
    {
        throw BadChunk("the initial counts are not counts");
    }
    // The deleted-channel bit sets and rename tables follow the initial channel counts.
    deletedStrandChannels_.resize(std::size_t(initialStrandChannelCount_), false);
    deletedVertexChannels_.resize(std::size_t(initialVertexChannelCount_), false);
    strandChannelRenames_.resize(std::size_t(initialStrandChannelCount_) + createdStrandChannels_.size());
    vertexChannelRenames_.resize(std::size_t(initialVertexChannelCount_) + createdVertexChannels_.size());
    ApplyRenames(strandRenames, strandChannelRenames_);
    ApplyRenames(vertexRenames, vertexChannelRenames_);
    for (const CreatedRoot& root : createdRoots_)
    {
        if (root.firstVertex < 0 || root.pointCount < 0 ||
            std::int64_t(root.firstVertex) + root.pointCount > std::int64_t(createdVertices_.size()))
        {
            throw BadChunk("a created guide names vertices that were not stored");
        }
    }
    UpgradeCreatedRootIds();
    RebuildIndices();
    cacheDirty_ = true;
}

} // namespace Hirsuvel
} // namespace Zantiv
