// The binary form of a guide delta as child chunks of the chunk the caller opened: the current version's layout,
// which LoadChunks reads back. Ids of sets and maps are written in ascending order so equal deltas give equal
// bytes.
#include "NativeTools/ChunkStreams.h"
#include "Private/GuideEditing/GuidesDelta.h"
#include "Private/GuideEditing/GuidesDeltaChunkIds.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace Zantiv::Hirsuvel
{

using namespace GuidesDeltaChunks;

namespace
{

// One chunk's body, gathered and then written at once.
class WrittenBody
{
public:
    void Bytes(const void* data, std::size_t count)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), bytes, bytes + count);
    }
    void Int(std::int32_t value) { Bytes(&value, 4); }
    void Float(float value) { Bytes(&value, 4); }
    void Flag(bool value)
    {
        const unsigned char byte = value ? 1 : 0;
        Bytes(&byte, 1);
    }
    void Padding() { Bytes("\0\0\0", 3); }
    void Vector(const Vector3& value)
    {
        const float values[3] = {value[0], value[1], value[2]};
        Bytes(values, 12);
    }
    void Vectors(const std::vector<Vector3>& values)
    {
        Int(std::int32_t(values.size()));
        for (const Vector3& value : values)
        {
            Vector(value);
        }
    }
    void Floats(const std::vector<float>& values)
    {
        Int(std::int32_t(values.size()));
        Bytes(values.data(), values.size() * sizeof(float));
    }
    void Name(const StrandChannelName& name) { Bytes(name.characters, sizeof(name.characters)); }
    void Bits(const GuidesDelta::BitSet& bits)
    {
        Int(std::int32_t(bits.size()));
        std::vector<unsigned char> packed((bits.size() + 7) / 8, 0);
        for (std::size_t j = 0; j < bits.size(); ++j)
        {
            if (bits[j])
            {
                packed[j / 8] = static_cast<unsigned char>(packed[j / 8] | (1u << (j % 8)));
            }
        }
        Bytes(packed.data(), packed.size());
    }
    void Ids(const GuidesDelta::IdSet& ids)
    {
        std::vector<int> sorted(ids.begin(), ids.end());
        std::sort(sorted.begin(), sorted.end());
        Int(std::int32_t(sorted.size()));
        for (int id : sorted)
        {
            Int(id);
        }
    }

    bool WriteTo(IChunkOutputStream& stream, std::uint16_t id) const
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(id);
        return chunk != nullptr && (bytes_.empty() || chunk->Write(bytes_.data(), int(bytes_.size())));
    }

private:
    std::vector<unsigned char> bytes_;
};

template <class Map>
std::map<typename Map::key_type, typename Map::mapped_type> Sorted(const Map& map)
{
    return {map.begin(), map.end()};
}

WrittenBody Renames(const std::vector<GuidesDelta::ChannelRename>& renames)
{
    WrittenBody body;
    const auto set = std::count_if(renames.begin(), renames.end(),
                                   [](const GuidesDelta::ChannelRename& rename) { return rename.isSet; });
    body.Int(std::int32_t(set));
    for (std::size_t i = 0; i < renames.size(); ++i)
    {
        if (renames[i].isSet)
        {
            body.Int(std::int32_t(i));
            body.Name(renames[i].name);
        }
    }
    return body;
}

WrittenBody Channels(const std::vector<GuidesDelta::CreatedChannel>& channels)
{
    WrittenBody body;
    body.Int(std::int32_t(channels.size()));
    for (const GuidesDelta::CreatedChannel& channel : channels)
    {
        body.Name(channel.name);
    }
    return body;
}

WrittenBody Single(std::int32_t value)
{
    WrittenBody body;
    body.Int(value);
    return body;
}

WrittenBody SingleFlag(bool value)
{
    WrittenBody body;
    body.Flag(value);
    return body;
}

WrittenBody IdBody(const GuidesDelta::IdSet& ids)
{
    WrittenBody body;
    body.Ids(ids);
    return body;
}

WrittenBody BitBody(const GuidesDelta::BitSet& bits)
{
    WrittenBody body;
    body.Bits(bits);
    return body;
}

WrittenBody VectorsBody(const std::vector<Vector3>& values)
{
    WrittenBody body;
    body.Vectors(values);
    return body;
}

WrittenBody CreatedRootsBody(const std::vector<GuidesDelta::CreatedRoot>& roots)
{
    WrittenBody body;
    body.Int(std::int32_t(roots.size()));
    for (const GuidesDelta::CreatedRoot& root : roots)
    {
        body.Int(root.position.faceIndex);
        body.Vector(root.position.barycentricCoordinate);
        body.Int(root.firstVertex);
        body.Int(root.pointCount);
    }
    return body;
}

// The shape changes' ids and offset counts with all their offsets after them, and their root positions apart.
std::pair<WrittenBody, WrittenBody> ShapeChangeBodies(const std::vector<GuidesDelta::GuideShapeChange>& changes)
{
    WrittenBody shapes;
    WrittenBody roots;
    std::vector<Vector3> offsets;
    shapes.Int(std::int32_t(changes.size()));
    roots.Int(std::int32_t(changes.size()));
    for (const GuidesDelta::GuideShapeChange& change : changes)
    {
        shapes.Int(change.strandId);
        shapes.Int(0);
        shapes.Int(std::int32_t(change.offsets.size()));
        offsets.insert(offsets.end(), change.offsets.begin(), change.offsets.end());
        roots.Int(change.rootPosition.faceIndex);
        roots.Vector(change.rootPosition.barycentricCoordinate);
    }
    shapes.Vectors(offsets);
    return {std::move(shapes), std::move(roots)};
}

WrittenBody VertexDataBody(const std::vector<GuidesDelta::VertexDataChange>& changes)
{
    WrittenBody body;
    body.Int(std::int32_t(changes.size()));
    for (const GuidesDelta::VertexDataChange& change : changes)
    {
        body.Int(change.strandId);
        body.Int(std::int32_t(change.channels.size()));
        for (const auto& [channel, values] : Sorted(change.channels))
        {
            body.Int(channel);
            body.Floats(values);
        }
    }
    return body;
}

WrittenBody RootModificationsBody(const std::vector<GuidesDelta::RootModification>& modifications)
{
    WrittenBody body;
    body.Int(std::int32_t(modifications.size()));
    for (const GuidesDelta::RootModification& m : modifications)
    {
        body.Int(m.strandId);
        body.Flag(m.hasBarycentricCoordinate);
        body.Padding();
        body.Vector(m.barycentricCoordinate);
        body.Flag(m.hasFaceIndex);
        body.Padding();
        body.Int(m.faceIndex);
        body.Float(m.rotationChange);
    }
    return body;
}

WrittenBody RotationChangesBody(const std::unordered_map<int, float>& changes)
{
    WrittenBody body;
    body.Int(std::int32_t(changes.size()));
    for (const auto& [id, change] : Sorted(changes))
    {
        body.Int(id);
        body.Float(change);
    }
    return body;
}

WrittenBody StrandDataBody(const std::unordered_map<int, std::unordered_map<int, float>>& strandData)
{
    WrittenBody body;
    body.Int(std::int32_t(strandData.size()));
    for (const auto& [id, values] : Sorted(strandData))
    {
        body.Int(id);
        body.Int(std::int32_t(values.size()));
        for (const auto& [channel, value] : Sorted(values))
        {
            body.Int(channel);
            body.Float(value);
        }
    }
    return body;
}

WrittenBody StrandGroupsBody(const std::unordered_map<int, int>& groups)
{
    WrittenBody body;
    body.Int(std::int32_t(groups.size()));
    for (const auto& [id, group] : Sorted(groups))
    {
        body.Int(id);
        body.Int(group);
    }
    return body;
}

} // namespace

bool GuidesDelta::SaveChunks(IChunkOutputStream& stream) const
{
    std::vector<std::pair<std::uint16_t, WrittenBody>> chunks;
    auto add = [&chunks](std::uint16_t id, WrittenBody body) { chunks.emplace_back(id, std::move(body)); };
    add(Chunk_Version, Single(CurrentVersion));
    if (editsVersion_ <= LastIndexedVersion)
    {
        WrittenBody edits;
        edits.Int(editsVersion_);
        edits.Flag(strandIdsConverted_);
        add(Chunk_EditsVersion, std::move(edits));
    }
    add(Chunk_InitialStrandCount, Single(initialStrandCount_));
    add(Chunk_InitialVertexCount, Single(initialVertexCount_));
    add(Chunk_InitialVertexChannelCount, Single(initialVertexChannelCount_));
    add(Chunk_InitialStrandChannelCount, Single(initialStrandChannelCount_));
    add(Chunk_SelectionChanged, SingleFlag(selectionChanged_));
    add(Chunk_HiddenChanged, SingleFlag(hiddenChanged_));
    add(Chunk_FrozenChanged, SingleFlag(frozenChanged_));
    add(Chunk_Selected, IdBody(selectedStrandIds_));
    add(Chunk_Hidden, IdBody(hiddenStrandIds_));
    add(Chunk_Frozen, IdBody(frozenStrandIds_));
    add(Chunk_Deleted, IdBody(deletedStrandIds_));
    add(Chunk_DeletedStrandChannels, BitBody(deletedStrandChannels_));
    add(Chunk_DeletedVertexChannels, BitBody(deletedVertexChannels_));
    // Created vertices come before the created roots that name them.
    add(Chunk_CreatedVertices, VectorsBody(createdVertices_));
    add(Chunk_CreatedRoots, CreatedRootsBody(createdRoots_));
    add(Chunk_CreatedStrandChannels, Channels(createdStrandChannels_));
    add(Chunk_CreatedVertexChannels, Channels(createdVertexChannels_));
    auto [shapes, shapeRoots] = ShapeChangeBodies(shapeChanges_);
    add(Chunk_ShapeChanges, std::move(shapes));
    add(Chunk_ShapeRoots, std::move(shapeRoots));
    add(Chunk_VertexData, VertexDataBody(vertexDataChanges_));
    if (!legacyStrandData_.empty())
    {
        WrittenBody legacy;
        legacy.Floats(legacyStrandData_);
        add(Chunk_LegacyStrandData, std::move(legacy));
    }
    add(Chunk_RootModifications, RootModificationsBody(rootModifications_));
    add(Chunk_RotationChanges, RotationChangesBody(strandRotationChanges_));
    add(Chunk_StrandData, StrandDataBody(strandData_));
    add(Chunk_StrandGroups, StrandGroupsBody(strandGroupChanges_));
    add(Chunk_StrandChannelRenames, Renames(strandChannelRenames_));
    add(Chunk_VertexChannelRenames, Renames(vertexChannelRenames_));

    for (const auto& [id, body] : chunks)
    {
        if (!body.WriteTo(stream, id))
        {
            return false;
        }
    }
    return !stream.HasError();
}

} // namespace Zantiv::Hirsuvel
