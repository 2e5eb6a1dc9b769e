// Objects that save and load their state as chunks inside a chunk that their owner opened (the material and
// the world geometry of the simulation library).
#pragma once

#include "NativeTools/ChunkStreams.h"

namespace Zantiv
{

/// Slot order fixed: the host calls it across the library boundary. No virtual destructor.
class IChunkable
{
public:
    /// Writes the state as children of the open chunk; false when it could not be written completely.
    virtual bool Save(IChunkOutputStream& stream) = 0;
    /// Reads the children of the open chunk; false when they are not a state of this object.
    virtual bool Load(IChunkInputStream& stream) = 0;

protected:
    ~IChunkable() = default;
};

} // namespace Zantiv
