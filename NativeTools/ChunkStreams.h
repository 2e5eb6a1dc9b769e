// Chunk streams: trees of chunks, each a 16-bit id, a 32-bit payload size and the payload (raw bytes and/or
// child chunks), all little-endian. The interfaces below are implemented over byte streams here and over host
// argument lists elsewhere; every reader and writer of chunks is written against them.
#pragma once

#include "NativeTools/IStream.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace Zantiv
{

/// Reserved: never written; readers take it as "no chunk".
constexpr std::uint16_t ChunkIdEnd = 0xFFFF;

class IChunkOutputStream;
class IChunkInputStream;

/// An open chunk being written.
class IOutputChunk
{
public:
    virtual std::uint16_t GetId() const = 0;
    virtual IChunkOutputStream& GetStream() = 0;
    /// Appends payload bytes; false when the stream failed before or now, or this chunk is not the innermost
    /// open one. A count of zero or less writes nothing and succeeds.
    virtual bool Write(const void* data, int count) = 0;

protected:
    ~IOutputChunk() = default;
};

/// An open chunk being read.
class IInputChunk
{
public:
    virtual std::uint16_t GetId() const = 0;
    virtual IChunkInputStream& GetStream() = 0;
    /// Declared payload size.
    virtual std::int32_t GetSize() const = 0;
    /// Reads up to count payload bytes (never past the chunk's end); returns the bytes read, 0 at the end or on
    /// a failed read (which sets the stream's error), -1 when this chunk is not the innermost open one.
    virtual std::int32_t Read(void* data, int count) = 0;

protected:
    ~IInputChunk() = default;
};

class IChunkOutputStream
{
public:
    /// Number of open chunks.
    virtual int GetDepth() const = 0;
    /// The sticky error flag: a byte write failed once.
    virtual bool HasError() const = 0;
    /// Writes a chunk header and opens the chunk; null (nothing written) for ChunkIdEnd or a failed write.
    virtual IOutputChunk* BeginChunkRaw(std::uint16_t chunkId) = 0;
    /// Closes the chunk and every chunk opened inside it, innermost first, patching their sizes; frees it.
    virtual void EndChunk(IOutputChunk* chunk) = 0;

    /// Opens a chunk whose release closes it; empty when it could not be opened.
    std::shared_ptr<IOutputChunk> BeginChunk(std::uint16_t chunkId);

protected:
    ~IChunkOutputStream() = default;
};

class IChunkInputStream
{
public:
    virtual int GetDepth() const = 0;
    /// The id of the next chunk without consuming it (its size through size when not null); ChunkIdEnd when
    /// there is none.
    virtual std::uint16_t PeekChunkId(std::int32_t* size) = 0;
    /// The sticky error flag: a read failed, or the data were found malformed (a negative size, a chunk running
    /// past its parent, the stream's length or the end of the data, a header cut short).
    virtual bool HasError() const = 0;
    /// Opens the next chunk at this level; null at the end of the enclosing chunk or of the data, or on bad data.
    virtual IInputChunk* BeginChunkRaw() = 0;
    /// Closes the chunk and every chunk opened inside it, skipping their unread rest; frees it.
    virtual void EndChunk(IInputChunk* chunk) = 0;

    /// Opens the next chunk; its release closes it (skipping what was not read). Empty when there is none.
    std::shared_ptr<IInputChunk> BeginChunk();

protected:
    ~IChunkInputStream() = default;
};

/// A chunk writer over a seekable byte stream, which it keeps but does not own.
std::shared_ptr<IChunkOutputStream> CreateChunkOutputStream(IOutputStream& stream);

/// A chunk reader over a byte stream, starting at its current position; maxLength > 0 limits the bytes that
/// belong to this chunk stream. Chunks reaching past that limit or past the end of the data are refused as bad
/// data, with or without a limit, so a declared size never has to be trusted; a chunk header cut short by either
/// is a read error, while either end met before a header ends the sequence.
std::shared_ptr<IChunkInputStream> CreateChunkInputStream(IInputStream& stream, std::int32_t maxLength);

/// Writes value's bytes as one chunk; true when the chunk began and the write succeeded.
template <class T>
bool WriteChunk(IChunkOutputStream& stream, std::uint16_t chunkId, const T& value)
{
    static_assert(std::is_trivially_copyable<T>::value, "WriteChunk writes raw bytes");
    const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(chunkId);
    return chunk != nullptr && chunk->Write(&value, static_cast<int>(sizeof(T)));
}

} // namespace Zantiv
