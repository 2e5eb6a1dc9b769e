// Chunk streams over Maya argument lists: how the plug-in's data types store their chunks in ASCII scenes. A chunk
// is the string "-b" and its id, its payload pieces and child chunks, then "-e"; a payload piece of 1 to 4 bytes
// is one integer (little-endian, the first byte least significant), a longer piece one string holding its bytes
// in standard Base64 between double quotes. No sizes are stored, so a reader must read each chunk's payload in the
// pieces the writer wrote.
//
// Both streams must be owned by a shared pointer (Create) before a chunk opens; each open chunk keeps its stream
// alive. Neither owns its argument list, which must outlive it. Failed checks are reported to the assertion
// manager; nothing here throws except opening a chunk on a stream no shared pointer owns (std::bad_weak_ptr).
#pragma once

#include "NativeTools/ChunkStreams.h"

#include <maya/MArgList.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya
{

class ChunkOutputStreamMArgList final : public IChunkOutputStream,
                                        public std::enable_shared_from_this<ChunkOutputStreamMArgList>
{
public:
    static std::shared_ptr<ChunkOutputStreamMArgList> Create(MArgList& arguments);

    int GetDepth() const override { return static_cast<int>(chunks_.size()); }
    bool HasError() const override { return error_; }
    /// Appends "-b" and the id; null for ChunkIdEnd (reported "chunkId != ChunkIdEnd") or a failed append (which
    /// sets the error).
    IOutputChunk* BeginChunkRaw(std::uint16_t chunkId) override;
    /// Closes the chunk and every chunk opened inside it, appending "-e" for each.
    void EndChunk(IOutputChunk* chunk) override;

private:
    struct OutputChunk;
    explicit ChunkOutputStreamMArgList(MArgList& arguments);
    void CloseTopChunk();

    MArgList& arguments_;
    std::vector<OutputChunk*> chunks_;
    bool error_ = false;
};

class ChunkInputStreamMArgList final : public IChunkInputStream,
                                       public std::enable_shared_from_this<ChunkInputStreamMArgList>
{
public:
    /// Reads from the argument at startIndex on.
    static std::shared_ptr<ChunkInputStreamMArgList> Create(const MArgList& arguments, std::int32_t startIndex);

    int GetDepth() const override { return static_cast<int>(chunks_.size()); }
    /// The id after a "-b" at the read position, without moving it (size, when given, is 0); ChunkIdEnd else.
    std::uint16_t PeekChunkId(std::int32_t* size) override;
    bool HasError() const override { return error_; }
    /// Reads "-b" and an id of at most 65534 and opens the chunk. At an "-e" marks the enclosing chunk ended and
    /// returns null without an error, as at the end of the list outside every chunk; anything else sets the error
    /// and returns null.
    IInputChunk* BeginChunkRaw() override;
    /// Closes the chunk and every chunk opened inside it, skipping to each one's "-e"; a list that ends first
    /// sets the error.
    void EndChunk(IInputChunk* chunk) override;
    /// The index of the next argument to read.
    std::int32_t GetPosition() const { return position_; }

private:
    struct InputChunk;
    ChunkInputStreamMArgList(const MArgList& arguments, std::int32_t startIndex);
    void CloseTopChunk();
    bool ReadString(std::int32_t index, MString& text) const;
    /// The largest payload the pieces from index up to the next "-b" or "-e" can hold.
    std::int32_t PayloadSizeBound(std::int32_t index) const;

    const MArgList& arguments_;
    std::vector<InputChunk*> chunks_;
    std::int32_t position_;
    std::int32_t count_;
    bool error_ = false;
};

} // namespace Zantiv::Plugins::Autodesk::Maya
