// Persistent objects: objects that save themselves as chunks under a registered 32-bit type id and are created
// again from those chunks through this library's registry of factories.
#pragma once

#include "NativeTools/ChunkStreams.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv
{

/// Saved layout: chunk 0 holding the 4-byte persistent id, followed at the same level by the object's own
/// chunks. Objects live in the shared pointers their factories return, which destroy the concrete class.
class IPersistent
{
public:
    /// Makes a new object of one registered class.
    using Factory = std::shared_ptr<IPersistent> (*)();

    /// The registered type id of the object's class.
    virtual std::uint32_t GetPersistentId() const = 0;
    /// Writes the object's own chunks; false on failure.
    virtual bool SaveChunks(IChunkOutputStream& stream) = 0;
    /// Reads chunks at the current level until there is none, passing each to LoadChunk and releasing it (which
    /// skips its unread rest); false when LoadChunk fails or the stream has an error.
    virtual bool Load(IChunkInputStream& stream);
    /// Handles one chunk; the default skips it and returns true.
    virtual bool LoadChunk(IInputChunk& chunk);

    /// Registers a factory; a second registration of an id is reported as
    /// "Registry().count( persistentId ) == 0" and returns false, keeping the first. Thread-safe.
    static bool Register(std::uint32_t persistentId, Factory factory);
    /// The registered factory, or null. Thread-safe.
    static Factory GetFactory(std::uint32_t persistentId);

    /// Writes chunk 0 with the id, then SaveChunks. An unregistered id is reported as
    /// "GetFactory( GetPersistentId() )" and nothing is written. False on any failure.
    bool Save(IChunkOutputStream& stream);
    /// The same inside a chunk of its own with the given id.
    bool Save(IChunkOutputStream& stream, std::uint16_t chunkId);

    /// Reads chunk 0 and makes the object with its registered factory (or with the given factory, reading no id
    /// chunk), then loads it from the chunks that follow at the same level. Empty on a missing or malformed id
    /// chunk, an unknown id, a failed Load or a stream error; consumed chunks stay consumed.
    static std::shared_ptr<IPersistent> Create(IChunkInputStream& stream, Factory factory = nullptr);

protected:
    ~IPersistent() = default;
};

/// Writes, as children of chunk: chunk 0 with the element count, then per element a chunk 1 holding the saved
/// object, or a chunk 2 with the 4-byte value 0 for an empty element. False at the first failure.
bool WritePersistentArray(IOutputChunk& chunk, const std::vector<std::shared_ptr<IPersistent>>& objects);

/// Reads what WritePersistentArray wrote into objects (replacing its content). False when the count chunk does
/// not hold 4 bytes, an element chunk is missing or an element cannot be created; a count larger than the
/// elements present fails without reserving room for it.
bool ReadPersistentArray(IInputChunk& chunk, std::vector<std::shared_ptr<IPersistent>>& objects);

} // namespace Zantiv
