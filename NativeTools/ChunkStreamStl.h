// The chunk-stream implementation over byte streams: headers and payloads go straight to the byte stream and
// sizes are patched in place when a chunk closes.
#pragma once

#include "NativeTools/ChunkStreams.h"

#include <memory>
#include <vector>

namespace Zantiv
{

class ChunkOutputStreamStl final : public IChunkOutputStream
{
public:
    class OutputChunkStl final : public IOutputChunk
    {
    public:
        OutputChunkStl(std::shared_ptr<ChunkOutputStreamStl> stream, std::uint16_t id, std::int32_t startPosition);
        std::uint16_t GetId() const override { return id_; }
        IChunkOutputStream& GetStream() override { return *stream_; }
        bool Write(const void* data, int count) override;

    private:
        friend class ChunkOutputStreamStl;
        std::shared_ptr<ChunkOutputStreamStl> stream_;
        std::uint16_t id_;
        /// Absolute position of the first payload byte.
        std::int32_t startPosition_;
    };

    /// Use CreateChunkOutputStream.
    static std::shared_ptr<ChunkOutputStreamStl> Create(IOutputStream& byteStream);

    int GetDepth() const override { return static_cast<int>(chunks_.size()); }
    bool HasError() const override { return hasError_; }
    IOutputChunk* BeginChunkRaw(std::uint16_t chunkId) override;
    void EndChunk(IOutputChunk* chunk) override;

private:
    explicit ChunkOutputStreamStl(IOutputStream& byteStream);
    void CloseTopChunk();
    bool WriteBytes(const void* data, int count);

    std::weak_ptr<ChunkOutputStreamStl> self_;
    IOutputStream* byteStream_;
    std::vector<OutputChunkStl*> chunks_;
    bool hasError_ = false;
};

class ChunkInputStreamStl final : public IChunkInputStream
{
public:
    class InputChunkStl final : public IInputChunk
    {
    public:
        InputChunkStl(std::shared_ptr<ChunkInputStreamStl> stream, std::uint16_t id, std::int32_t startPosition,
                      std::int32_t size);
        std::uint16_t GetId() const override { return id_; }
        IChunkInputStream& GetStream() override { return *stream_; }
        std::int32_t GetSize() const override { return size_; }
        std::int32_t Read(void* data, int count) override;

    private:
        friend class ChunkInputStreamStl;
        /// Position inside the payload, or InvalidPosition.
        std::int32_t CurrentPosition() const;

        std::shared_ptr<ChunkInputStreamStl> stream_;
        std::uint16_t id_;
        std::int32_t startPosition_;
        std::int32_t size_;
    };

    /// Use CreateChunkInputStream.
    static std::shared_ptr<ChunkInputStreamStl> Create(IInputStream& byteStream, std::int32_t maxLength);

    int GetDepth() const override { return static_cast<int>(chunks_.size()); }
    std::uint16_t PeekChunkId(std::int32_t* size) override;
    bool HasError() const override { return hasError_; }
    IInputChunk* BeginChunkRaw() override;
    void EndChunk(IInputChunk* chunk) override;

    /// The mark of a position that cannot be told.
    static constexpr std::int32_t InvalidPosition = INT32_MIN;

private:
    ChunkInputStreamStl(IInputStream& byteStream, std::int32_t maxLength);
    /// Position relative to the start of this chunk stream, or InvalidPosition.
    std::int32_t CurrentPosition() const;
    std::uint16_t ReadChunkHeader(std::int32_t& size);
    /// Whether the byte stream holds the byte at end - 1, so that a chunk's declared size is trusted only once its
    /// bytes are known to be there, whatever the stream's length. Keeps the stream's position.
    bool HoldsByteBefore(std::int32_t end);
    void CloseTopChunk();
    /// Marks the data as malformed.
    void Refuse(std::uint16_t chunkId, std::int32_t size, const char* reason);

    std::weak_ptr<ChunkInputStreamStl> self_;
    IInputStream* byteStream_;
    std::vector<InputChunkStl*> chunks_;
    std::int32_t startPosition_;
    std::int32_t maxLength_;
    bool hasError_ = false;
};

} // namespace Zantiv
