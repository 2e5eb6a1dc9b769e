// Memory byte streams for the chunk-stream tests.
#pragma once

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/StlStream.h"

#include <memory>
#include <sstream>
#include <string>

namespace TestSupport
{

/// A chunk writer over a memory stream.
struct MemoryChunkWriter
{
    std::stringstream buffer{std::ios::in | std::ios::out | std::ios::binary};
    Zantiv::StlOutputStream bytes{buffer};
    std::shared_ptr<Zantiv::IChunkOutputStream> chunks = Zantiv::CreateChunkOutputStream(bytes);

    std::string Bytes() const { return buffer.str(); }
};

/// A chunk reader over a copy of some bytes, optionally preceded by padding so that the chunk stream starts at
/// an offset.
struct MemoryChunkReader
{
    explicit MemoryChunkReader(const std::string& data, std::int32_t maxLength = 0, std::size_t offset = 0)
        : buffer(std::string(offset, '\xAA') + data, std::ios::in | std::ios::binary)
    {
        bytes.SetPosition(static_cast<std::int32_t>(offset));
        chunks = Zantiv::CreateChunkInputStream(bytes, maxLength);
    }

    std::istringstream buffer;
    Zantiv::StlInputStream bytes{buffer};
    std::shared_ptr<Zantiv::IChunkInputStream> chunks;
};

/// Hex text of bytes with no separators, for exact layout checks.
inline std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes)
    {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

} // namespace TestSupport
