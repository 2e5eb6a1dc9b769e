// CommonHair: the host-side hair class over the arrays of CommonHairSA. It answers the older-interface operations
// that need those arrays (topology, surface and guide dependency of one strand, appending vertices, the
// vertex-to-strand look-up, clearing), copies by groups, and saves and loads every array as chunks. Host hair classes
// derive from it; it stays abstract (CreateNew and the host operations of the older interfaces).
#pragma once

#include "Plugins/Hirsuvel/Private/HairBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

class CommonHair : public HairBase
{
public:
    // Chunk ids of the arrays. The ids marked legacy are read (and converted) but never written.
    enum ArrayChunkId : std::uint16_t
    {
        // Legacy content is skipped; a payload that starts with TextureCoordinatesSignature holds the texture
        // coordinates (written by this version; readers that predate it skip the chunk).
        ChunkId_TextureCoordinates = 102,
        ChunkId_StrandTopologies = 103,
        ChunkId_SurfaceDependenciesLegacy = 105,
        ChunkId_GuideDependenciesLegacy = 106,
        ChunkId_PerStrandRotationAngles = 108,
        ChunkId_StrandIds = 109,
        ChunkId_Vertices = 110,
        ChunkId_StrandToObjectTransforms = 111,
        ChunkId_PerStrandDataDescriptionsLegacy = 112,
        ChunkId_PerStrandData = 113,
        ChunkId_PerVertexDataDescriptionsLegacy = 114,
        ChunkId_PerVertexData = 115,
        ChunkId_SelectedStrandIds = 116,
        ChunkId_HiddenStrandIds = 117,
        ChunkId_FrozenStrandIds = 118,
        ChunkId_SurfaceDependencies = 119,
        ChunkId_StrandGroups = 120,
        ChunkId_PerStrandDataDescriptions = 121,
        ChunkId_PerVertexDataDescriptions = 122,
        ChunkId_VertexWidths = 123,
        ChunkId_GuideDependencyIndices = 124,
        ChunkId_GuideDependencyEntries = 125,
    };

    // The first eight bytes of a texture-coordinate chunk: "HvTxCrd" and the layout version 1. Then: u32 channel
    // count, and per channel an i32 data type (0 per strand, 1 per vertex) and a counted array of (u, v, w).
    static constexpr char TextureCoordinatesSignature[8] = {'H', 'v', 'T', 'x', 'C', 'r', 'd', 1};

    ~CommonHair() override;

    // Shares the arrays of the chosen groups with the source. A source that is not a CommonHair raises
    // std::bad_cast before anything changes.
    void CopyFrom(const IHair& source, bool copyVertices, bool copyTopology, bool copySelection,
                  bool copyTextureCoordinates, bool copyChannels) override;
    using HairBase::CopyFrom;

    // Writes HairBase's chunks, then every array (empty arrays as a bare count) and the texture coordinates. False
    // when a chunk could not be written or the stream is in error.
    bool Save(IChunkOutputStream& stream) const override;
    // HairBase's chunk loop, then a consistency pass over what was loaded: arrays that a switched-on flag needs
    // but whose size does not match the strand or vertex count are resized (new entries take the defaults of
    // SetStrandCount and SetVertexCount), topologies reaching outside the vertices get no points, guide entry
    // offsets are made non-decreasing within the entries, and a global point count too large for the strands of
    // the surface dependencies is cut. Any such repair is logged at Warning level and gives false, as does a
    // failure of the chunk loop; the hair is safe to use in either case.
    bool Load(IChunkInputStream& stream) override;
    // Reads one array chunk into its holder (hairs sharing the old array keep it); other ids go to HairBase. A
    // count that the chunk cannot hold, a short read, a strand-id list longer than the strands or a malformed
    // channel-description or texture chunk gives false with the array unchanged.
    bool LoadChunk(IInputChunk& chunk, std::uint32_t version) override;

    // Older interface ------------------------------------------------------------------------------------------

    // Empties every array (and the vertex look-up table); flags, settings and channel descriptions stay.
    void Clear() override;
    const Zantiv::Hirsuvel::StrandTopology& GetStrandTopology(int strandIndex) const override;
    void SetStrandTopology(int strandIndex, const Zantiv::Hirsuvel::StrandTopology& topology) override;
    const SurfaceDependency* GetSurfaceDependency__deprecated(int strandIndex) const override;
    void SetSurfaceDependency__deprecated(int strandIndex, const SurfaceDependency& dependency) override;
    // Converts count records into the surface dependencies from destinationStartIndex on; the dependencies before
    // and after the written range stay. A null source or a range beyond the dependencies is reported and changes
    // nothing; nothing happens when the hair keeps no surface dependency or count is 0.
    void SetSurfaceDependencies(const SurfaceDependency* source, int count, int destinationStartIndex) override;
    using HairBase::SetSurfaceDependencies;
    const Zantiv::Hirsuvel::GuideDependency* GetGuideDependency__deprecated(int strandIndex) override;
    void SetGuideDependency__deprecated(int strandIndex, const Zantiv::Hirsuvel::GuideDependency& dependency) override;
    // Appends count vertices given in Strand space (per-vertex data grows with them; vertices that no strand owns
    // yet are stored as given), then rebuilds the vertex look-up table when it is in use and the bounding box. A
    // null array with a count above 0, a negative count or a total beyond the vertex index range is reported and
    // changes nothing.
    void AddVertices(const MPoint* points, int count) override;
    bool UpdateVertexLookupTable() override;
    unsigned GetFirstVertexIndex(int strandIndex) const override;
    bool BuildVertexLookupTable() override;
    // With the look-up table in use: the validated table's entry (false when the table cannot be built or the
    // vertex is outside it); else with a global point count above 0: vertex / count; else false.
    bool TryGetVertexStrandIndex(int vertexIndex, int& strandIndex) const override;
    // With a global point count in use: vertex / count (0xFFFFFFFF for a count of 0); else the validated look-up
    // table's entry, 0xFFFFFFFF when the table is not in use, cannot be built or does not hold the vertex.
    unsigned GetVertexStrandIndex(int vertexIndex) const override;

protected:
    CommonHair();

private:
    // The repairs of Load; returns the names of what had to be repaired.
    std::vector<std::string> ConformLoadedArrays();
    bool SaveArrays(IChunkOutputStream& stream) const;
    bool LoadStrandIds(IInputChunk& chunk);
    bool LoadChannelDescriptions(IInputChunk& chunk, StrandDataType type);
    bool LoadLegacyChannelDescriptions(IInputChunk& chunk, StrandDataType type);
    bool LoadLegacySurfaceDependencies(IInputChunk& chunk);
    bool LoadLegacyGuideDependencies(IInputChunk& chunk);
    bool SaveTextureCoordinates(IChunkOutputStream& stream) const;
    bool LoadTextureCoordinates(IInputChunk& chunk);
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
