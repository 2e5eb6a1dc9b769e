// The ids of the child chunks of a guide delta's binary form, shared by its reader and its writer.
#pragma once

#include <cstdint>

namespace Zantiv::Hirsuvel::GuidesDeltaChunks
{

enum ChunkId : std::uint16_t
{
    Chunk_Version = 10313,
    Chunk_InitialStrandCount = 10256,
    Chunk_InitialVertexCount = 10272,
    Chunk_InitialVertexChannelCount = 10288,
    Chunk_InitialStrandChannelCount = 10309,
    Chunk_SelectionChanged = 10316,
    Chunk_HiddenChanged = 10317,
    Chunk_FrozenChanged = 10318,
    Chunk_Selected = 10064,
    Chunk_Hidden = 10081,
    Chunk_Frozen = 10304,
    Chunk_Deleted = 10240,
    Chunk_DeletedStrandChannels = 10098,
    Chunk_DeletedVertexChannels = 10102,
    Chunk_Ignored = 10128,
    Chunk_CreatedRoots = 10319,
    Chunk_LegacyCreatedRoots = 10101,
    Chunk_CreatedVertices = 10330,
    Chunk_LegacyCreatedVertices = 10096,
    Chunk_CreatedStrandChannels = 10097,
    Chunk_CreatedVertexChannels = 10085,
    Chunk_ShapeChanges = 10080,
    Chunk_ShapeRoots = 10315,
    Chunk_VertexData = 10310,
    Chunk_LegacyStrandData = 10311,
    Chunk_RootModifications = 10312,
    Chunk_RotationChanges = 10314,
    Chunk_StrandData = 10331,
    Chunk_StrandGroups = 10332,
    // Renamed channels: a count, then (index, name) records.
    Chunk_StrandChannelRenames = 10333,
    Chunk_VertexChannelRenames = 10334,
    // The edits version of an older edit written in the current form: int32 version, flag ids converted.
    Chunk_EditsVersion = 10335
};

} // namespace Zantiv::Hirsuvel::GuidesDeltaChunks
