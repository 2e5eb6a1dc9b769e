// Reading and writing little-endian values and arrays inside chunks, with the byte accounting that lets readers
// refuse counts their chunk cannot hold.
#pragma once

#include "NativeTools/ChunkStreams.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "chunk payloads are read and written as little-endian host values"
#endif

namespace Zantiv::Geometry
{

/// Reads values from one chunk, counting the payload bytes left. Every read succeeds only when all its bytes are
/// there; a failed read leaves the reader failed.
class ChunkValueReader
{
public:
    explicit ChunkValueReader(IInputChunk& chunk)
        : chunk_(chunk)
        , remaining_(chunk.GetSize() > 0 ? chunk.GetSize() : 0)
    {
    }

    /// Payload bytes not read yet.
    std::int64_t Remaining() const { return remaining_; }

    bool ReadBytes(void* data, std::int64_t count)
    {
        if (count < 0 || count > remaining_ || count > INT_MAX)
        {
            return false;
        }
        if (count == 0)
        {
            return true;
        }
        if (chunk_.Read(data, static_cast<int>(count)) != count)
        {
            remaining_ = 0;
            return false;
        }
        remaining_ -= count;
        return true;
    }

    template <typename T>
    bool Read(T& value)
    {
        return ReadBytes(&value, static_cast<std::int64_t>(sizeof(T)));
    }

    /// Reads a uint32 element count followed by that many elements of T, refusing a count whose elements would
    /// not fit in the rest of the chunk (so no allocation is made for it).
    template <typename T>
    bool ReadArray(std::vector<T>& values)
    {
        std::uint32_t count = 0;
        if (!Read(count))
        {
            return false;
        }
        const std::int64_t bytes = static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(T));
        if (bytes > remaining_)
        {
            return false;
        }
        values.resize(count);
        return ReadBytes(values.data(), bytes);
    }

    /// Reads a uint32 array count followed by that many arrays (each as ReadArray reads it), refusing a count
    /// whose arrays could not each hold their 4-byte count in the rest of the chunk. On failure arrays holds the
    /// arrays read so far followed by empty ones.
    template <typename T>
    bool ReadArrays(std::vector<std::vector<T>>& arrays)
    {
        std::uint32_t count = 0;
        if (!Read(count) || static_cast<std::int64_t>(count) * 4 > remaining_)
        {
            return false;
        }
        arrays.assign(count, {});
        for (std::vector<T>& array : arrays)
        {
            if (!ReadArray(array))
            {
                return false;
            }
        }
        return true;
    }

private:
    IInputChunk& chunk_;
    std::int64_t remaining_;
};

/// Writes a uint32 element count followed by the elements; false when the array is too large for a chunk or the
/// write failed.
template <typename T>
bool WriteArray(IOutputChunk& chunk, const T* values, std::size_t count)
{
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * sizeof(T);
    if (count > UINT32_MAX || bytes > static_cast<std::uint64_t>(INT_MAX) - 4u)
    {
        return false;
    }
    const auto count32 = static_cast<std::uint32_t>(count);
    return chunk.Write(&count32, 4) && chunk.Write(values, static_cast<int>(bytes));
}

/// Writes a uint32 array count followed by every array as WriteArray writes it; false when there are too many
/// arrays or a write failed.
template <typename T>
bool WriteArrays(IOutputChunk& chunk, const std::vector<std::vector<T>>& arrays)
{
    const auto count = static_cast<std::uint32_t>(arrays.size());
    bool ok = arrays.size() <= UINT32_MAX && chunk.Write(&count, 4);
    for (const std::vector<T>& array : arrays)
    {
        ok = ok && WriteArray(chunk, array.data(), array.size());
    }
    return ok;
}

} // namespace Zantiv::Geometry
