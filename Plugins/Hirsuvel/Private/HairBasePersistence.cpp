// HairBase: the chunks of the hair's flags and scalar settings, and the chunk loop of loading.
#include "Plugins/Hirsuvel/Private/HairBase.h"

#include "NativeTools/Log.h"
#include "Plugins/Hirsuvel/Private/HairChunkArrays.h"

#include <exception>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

namespace
{
// Reads a flag byte into value; an empty payload leaves the value as it was.
void ReadFlag(IInputChunk& chunk, bool& value)
{
    std::uint8_t byte = 0;
    if (chunk.Read(&byte, 1) == 1)
    {
        value = byte != 0;
    }
}

// Reads a 32-bit value; a payload of fewer than four bytes leaves the value as it was.
template <class T>
void ReadWord(IInputChunk& chunk, T& value)
{
    static_assert(sizeof(T) == 4, "a 32-bit value");
    T read;
    if (chunk.Read(&read, 4) == 4)
    {
        value = read;
    }
}
} // namespace

bool HairBase::Save(IChunkOutputStream& stream) const
{
    bool written = WriteValueChunk(stream, ChunkId_Version, FormatVersion);
    written &= WriteValueChunk(stream, ChunkId_UsesStrandTopology, usesStrandTopology_);
    written &= WriteValueChunk(stream, ChunkId_UsesVertexLookupTable, usesVertexLookupTable_);
    written &= WriteValueChunk(stream, ChunkId_HasStrandToObjectTransforms, hasStrandToObjectTransforms_);
    written &= WriteValueChunk(stream, ChunkId_HasSurfaceDependency, hasSurfaceDependency_);
    written &= WriteValueChunk(stream, ChunkId_HasGuideDependency, hasGuideDependency_);
    written &= WriteValueChunk(stream, ChunkId_UsesTopologyOrientation, usesTopologyOrientation_);
    written &= WriteValueChunk(stream, ChunkId_UsesGlobalStrandPointCount, usesGlobalStrandPointCount_);
    written &= WriteValueChunk(stream, ChunkId_GlobalStrandPointCount, std::uint32_t(globalStrandPointCount_));
    written &= WriteValueChunk(stream, ChunkId_UsesPerStrandRotationAngles, usesPerStrandRotationAngles_);
    written &= WriteValueChunk(stream, ChunkId_RootOffsetChannel, std::uint32_t(rootOffsetChannel_));
    written &= WriteValueChunk(stream, ChunkId_RootOffsetInvert, rootOffsetInvert_);
    written &= WriteValueChunk(stream, ChunkId_RootOffsetScale, rootOffsetScale_);
    written &= WriteValueChunk(stream, ChunkId_CoordinateSpace, std::uint32_t(coordinateSpace_));
    return written && !stream.HasError();
}

bool HairBase::Load(IChunkInputStream& stream)
{
    std::uint32_t version = 0;
    bool loaded = true;
    for (;;)
    {
        std::shared_ptr<IInputChunk> chunk = stream.BeginChunk();
        if (chunk == nullptr)
        {
            break;
        }
        bool chunkLoaded = false;
        try
        {
            if (chunk->GetId() == ChunkId_Version)
            {
                std::uint32_t value = 0;
                chunkLoaded = chunk->Read(&value, 4) == 4;
                if (chunkLoaded)
                {
                    version = value;
                }
            }
            else
            {
                chunkLoaded = LoadChunk(*chunk, version);
            }
        }
        catch (const std::exception& exception)
        {
            ZANTIV_LOG_ERROR("Hair chunk {} could not be loaded: {}", chunk->GetId(), exception.what());
            chunkLoaded = false;
        }
        if (!chunkLoaded || stream.HasError())
        {
            loaded = false;
            break;
        }
    }
    // A chunk that could not be opened because the data are malformed ends the loop as the end of the data does.
    if (stream.HasError())
    {
        loaded = false;
    }
    InvalidateVertexStrandIndices();
    vertexLookupTableValid_.store(false);
    InvalidateCaches();
    return loaded;
}

bool HairBase::LoadChunk(IInputChunk& chunk, std::uint32_t /*version*/)
{
    switch (chunk.GetId())
    {
    case ChunkId_UsesStrandTopology:
        ReadFlag(chunk, usesStrandTopology_);
        return true;
    case ChunkId_UsesVertexLookupTable:
        ReadFlag(chunk, usesVertexLookupTable_);
        return true;
    case ChunkId_HasStrandToObjectTransforms:
        ReadFlag(chunk, hasStrandToObjectTransforms_);
        return true;
    case ChunkId_HasSurfaceDependency:
        ReadFlag(chunk, hasSurfaceDependency_);
        return true;
    case ChunkId_HasGuideDependency:
        ReadFlag(chunk, hasGuideDependency_);
        return true;
    case ChunkId_UsesTopologyOrientation:
        ReadFlag(chunk, usesTopologyOrientation_);
        return true;
    case ChunkId_UsesGlobalStrandPointCount:
        ReadFlag(chunk, usesGlobalStrandPointCount_);
        return true;
    case ChunkId_UsesPerStrandRotationAngles:
        ReadFlag(chunk, usesPerStrandRotationAngles_);
        return true;
    case ChunkId_RootOffsetInvert:
        ReadFlag(chunk, rootOffsetInvert_);
        return true;
    case ChunkId_HasTextureCoordinatesLegacy:
    {
        std::uint8_t byte = 0;
        if (chunk.Read(&byte, 1) == 1)
        {
            SetTextureCoordinateChannelCount(byte != 0 ? 1 : 0);
        }
        return true;
    }
    case ChunkId_GlobalStrandPointCount:
        ReadWord(chunk, globalStrandPointCount_);
        return true;
    case ChunkId_RootOffsetChannel:
        ReadWord(chunk, rootOffsetChannel_);
        return true;
    case ChunkId_RootOffsetScale:
        ReadWord(chunk, rootOffsetScale_);
        return true;
    case ChunkId_CoordinateSpace:
    {
        std::uint32_t space = 0;
        if (chunk.Read(&space, 4) != 4)
        {
            return true;
        }
        // Only the three spaces exist; another value would make every later vertex access fail.
        if (space > std::uint32_t(Zantiv::Hirsuvel::CoordinateSpace_World))
        {
            ZANTIV_LOG_WARNING("Unknown coordinate space {}", space);
            return false;
        }
        SetCoordinateSpaceValue(int(space));
        return true;
    }
    case ChunkId_Legacy16:
        return true;
    default:
        ZANTIV_LOG_WARNING("Unknown chunk id {}", chunk.GetId());
        return false;
    }
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
