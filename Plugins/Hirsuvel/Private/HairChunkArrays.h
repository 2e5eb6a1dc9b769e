// The chunk encodings of hair data: single values as chunks of their own, and counted arrays (an unsigned 32-bit
// count, then the elements packed as they are laid out in memory). Readers check every count against the bytes
// the chunk still holds before they allocate anything.
#pragma once

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/Span.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

// Reads a chunk's payload from its start while keeping count of what is left of it.
class ChunkPayloadReader
{
public:
    // The chunk must not have been read from yet.
    explicit ChunkPayloadReader(IInputChunk& chunk)
        : chunk_(chunk)
        , remaining_(std::max<std::int32_t>(chunk.GetSize(), 0))
    {
    }

    // Bytes of the payload not read yet.
    std::int32_t GetRemaining() const { return remaining_; }

    // Reads up to count bytes; returns how many arrived (0 on a failed read, which sets the stream's error).
    std::int32_t ReadSome(void* data, std::int32_t count)
    {
        if (count <= 0)
        {
            return 0;
        }
        const std::int32_t read = chunk_.Read(data, count);
        if (read <= 0)
        {
            return 0;
        }
        remaining_ -= std::min(read, remaining_);
        return read;
    }

    // Reads exactly count bytes; false when fewer arrived.
    bool ReadExactly(void* data, std::int32_t count) { return count <= 0 || ReadSome(data, count) == count; }

    // Reads one value of a plain type; false (value unchanged) when the chunk does not hold it.
    template <class T>
    bool ReadValue(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>, "values are read as bytes");
        T read;
        if (!ReadExactly(&read, std::int32_t(sizeof(T))))
        {
            return false;
        }
        value = read;
        return true;
    }

private:
    IInputChunk& chunk_;
    std::int32_t remaining_;
};

// Writes a counted array into an open chunk. False when a write fails or the array does not fit a chunk.
template <class T>
bool WriteChunkArray(IOutputChunk& chunk, Span<const T> elements)
{
    static_assert(std::is_trivially_copyable_v<T>, "array elements are written as bytes");
    const std::uint32_t count = std::uint32_t(elements.size());
    if (!chunk.Write(&count, 4))
    {
        return false;
    }
    if (count == 0)
    {
        return true;
    }
    const std::uint64_t byteCount = std::uint64_t(count) * sizeof(T);
    if (byteCount > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
    {
        return false;
    }
    return chunk.Write(&elements[0], int(byteCount));
}

// The same from a vector. An array of more than 2^31 - 1 elements is refused (false, nothing written).
template <class T, class A>
bool WriteChunkArray(IOutputChunk& chunk, const std::vector<T, A>& elements)
{
    if (elements.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
    {
        return false;
    }
    return WriteChunkArray(chunk, Span<const T>(elements.data(), std::int32_t(elements.size())));
}

// Opens a chunk with the id, writes the counted array and closes the chunk. False when the chunk cannot be opened
// or a write fails.
template <class T, class A>
bool SaveArrayChunk(IChunkOutputStream& stream, std::uint16_t chunkId, const std::vector<T, A>& elements)
{
    const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(chunkId);
    return chunk != nullptr && WriteChunkArray(*chunk, elements);
}

// Reads a counted array. False, with out unchanged, when the count is not there, when the chunk cannot hold that
// many elements (checked before anything is allocated) or when the elements do not all arrive.
template <class T, class A>
bool ReadChunkArray(ChunkPayloadReader& reader, std::vector<T, A>& out)
{
    static_assert(std::is_trivially_copyable_v<T>, "array elements are read as bytes");
    std::uint32_t count = 0;
    if (!reader.ReadValue(count))
    {
        return false;
    }
    if (std::uint64_t(count) * sizeof(T) > std::uint64_t(reader.GetRemaining()))
    {
        return false;
    }
    std::vector<T, A> elements(count);
    if (count > 0 && !reader.ReadExactly(elements.data(), std::int32_t(std::uint64_t(count) * sizeof(T))))
    {
        return false;
    }
    out.swap(elements);
    return true;
}

// The same from the start of an unread chunk.
template <class T, class A>
bool ReadChunkArray(IInputChunk& chunk, std::vector<T, A>& out)
{
    ChunkPayloadReader reader(chunk);
    return ReadChunkArray(reader, out);
}

// Opens a chunk with the id, writes the value's bytes and closes the chunk. False when the chunk cannot be opened
// or the write fails.
template <class T>
bool WriteValueChunk(IChunkOutputStream& stream, std::uint16_t chunkId, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) == 4, "single values are 32-bit");
    return WriteChunk(stream, chunkId, value);
}

// A flag as one byte: 1 for true, 0 for false.
inline bool WriteValueChunk(IChunkOutputStream& stream, std::uint16_t chunkId, bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    return WriteChunk(stream, chunkId, byte);
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
