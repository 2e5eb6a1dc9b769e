// Chunk streams over byte streams.
#include "NativeTools/ChunkStreamStl.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"

#include <algorithm>
#include <climits>

namespace Zantiv
{

namespace
{
void EncodeLittleEndian(std::uint32_t value, unsigned char* out, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// When the chunk is still open, closes it with every chunk opened inside it, the innermost first.
template <typename Chunk, typename CloseTop>
void CloseThrough(const std::vector<Chunk*>& open, const Chunk* chunk, CloseTop&& closeTop)
{
    const auto found = std::find(open.rbegin(), open.rend(), chunk);
    if (found != open.rend())
    {
        const std::size_t depth = static_cast<std::size_t>(open.rend() - found) - 1;
        while (open.size() > depth)
        {
            closeTop();
        }
    }
}

std::uint32_t DecodeLittleEndian(const unsigned char* in, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
    {
        value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    }
    return value;
}
} // namespace

std::shared_ptr<IOutputChunk> IChunkOutputStream::BeginChunk(std::uint16_t chunkId)
{
    IOutputChunk* chunk = BeginChunkRaw(chunkId);
    if (chunk == nullptr)
    {
        return nullptr;
    }
    return std::shared_ptr<IOutputChunk>(chunk, [this](IOutputChunk* c) { EndChunk(c); });
}

std::shared_ptr<IInputChunk> IChunkInputStream::BeginChunk()
{
    IInputChunk* chunk = BeginChunkRaw();
    if (chunk == nullptr)
    {
        return nullptr;
    }
    return std::shared_ptr<IInputChunk>(chunk, [this](IInputChunk* c) { EndChunk(c); });
}

std::shared_ptr<IChunkOutputStream> CreateChunkOutputStream(IOutputStream& stream)
{
    return ChunkOutputStreamStl::Create(stream);
}

std::shared_ptr<IChunkInputStream> CreateChunkInputStream(IInputStream& stream, std::int32_t maxLength)
{
    return ChunkInputStreamStl::Create(stream, maxLength);
}

// Writing -------------------------------------------------------------------------------------------------------

ChunkOutputStreamStl::OutputChunkStl::OutputChunkStl(std::shared_ptr<ChunkOutputStreamStl> stream, std::uint16_t id,
                                                     std::int32_t startPosition)
    : stream_(std::move(stream))
    , id_(id)
    , startPosition_(startPosition)
{
}

bool ChunkOutputStreamStl::OutputChunkStl::Write(const void* data, int count)
{
    if (stream_->hasError_)
    {
        return false;
    }
    if (!ZANTIV_CHECK(!stream_->chunks_.empty()) || !ZANTIV_CHECK(stream_->chunks_.back() == this))
    {
        return false;
    }
    if (count <= 0)
    {
        return true;
    }
    return stream_->WriteBytes(data, count);
}

ChunkOutputStreamStl::ChunkOutputStreamStl(IOutputStream& byteStream)
    : byteStream_(&byteStream)
{
}

std::shared_ptr<ChunkOutputStreamStl> ChunkOutputStreamStl::Create(IOutputStream& byteStream)
{
    std::shared_ptr<ChunkOutputStreamStl> stream(new ChunkOutputStreamStl(byteStream));
    stream->self_ = stream;
    return stream;
}

bool ChunkOutputStreamStl::WriteBytes(const void* data, int count)
{
    byteStream_->Write(static_cast<const char*>(data), count);
    if (!byteStream_->IsGood())
    {
        hasError_ = true;
        return false;
    }
    return true;
}

IOutputChunk* ChunkOutputStreamStl::BeginChunkRaw(std::uint16_t chunkId)
{
    if (!ZANTIV_CHECK(chunkId != ChunkIdEnd))
    {
        return nullptr;
    }
    unsigned char header[6];
    EncodeLittleEndian(chunkId, header, 2);
    EncodeLittleEndian(0, header + 2, 4);
    if (!WriteBytes(header, 2) || !WriteBytes(header + 2, 4))
    {
        return nullptr;
    }
    auto* chunk = new OutputChunkStl(self_.lock(), chunkId, byteStream_->GetPosition());
    chunks_.push_back(chunk);
    return chunk;
}

void ChunkOutputStreamStl::CloseTopChunk()
{
    if (!ZANTIV_CHECK(!chunks_.empty()))
    {
        return;
    }
    const std::int32_t end = byteStream_->GetPosition();
    const OutputChunkStl* chunk = chunks_.back();
    if (end > chunk->startPosition_)
    {
        unsigned char size[4];
        EncodeLittleEndian(static_cast<std::uint32_t>(end - chunk->startPosition_), size, 4);
        byteStream_->SetPosition(chunk->startPosition_ - 4);
        byteStream_->Write(reinterpret_cast<const char*>(size), 4);
        byteStream_->SetPosition(end);
        if (!byteStream_->IsGood())
        {
            // A size that could not be patched leaves a corrupt chunk: the writer must learn of it.
            hasError_ = true;
        }
    }
    chunks_.pop_back();
}

void ChunkOutputStreamStl::EndChunk(IOutputChunk* chunk)
{
    auto* own = dynamic_cast<OutputChunkStl*>(chunk);
    if (own == nullptr)
    {
        return;
    }
    // The chunk may hold the last reference to this stream: keep it alive until the end of this call.
    const std::shared_ptr<ChunkOutputStreamStl> keepAlive = own->stream_;
    CloseThrough(chunks_, own, [this]() { CloseTopChunk(); });
    delete own;
}

// Reading -------------------------------------------------------------------------------------------------------

ChunkInputStreamStl::InputChunkStl::InputChunkStl(std::shared_ptr<ChunkInputStreamStl> stream, std::uint16_t id,
                                                  std::int32_t startPosition, std::int32_t size)
    : stream_(std::move(stream))
    , id_(id)
    , startPosition_(startPosition)
    , size_(size)
{
}

std::int32_t ChunkInputStreamStl::InputChunkStl::CurrentPosition() const
{
    if (stream_->byteStream_->IsEndOfStream())
    {
        return InvalidPosition;
    }
    const std::int32_t current = stream_->byteStream_->GetPosition();
    ZANTIV_CHECK(current >= startPosition_);
    return current - startPosition_;
}

std::int32_t ChunkInputStreamStl::InputChunkStl::Read(void* data, int count)
{
    if (!ZANTIV_CHECK(!stream_->chunks_.empty()) || !ZANTIV_CHECK(stream_->chunks_.back() == this))
    {
        return -1;
    }
    const std::int32_t position = CurrentPosition();
    if (position == InvalidPosition)
    {
        return 0;
    }
    const std::int64_t remaining = static_cast<std::int64_t>(size_) - position;
    const auto clipped = static_cast<std::int32_t>(std::min<std::int64_t>(count, remaining));
    if (clipped <= 0)
    {
        return 0;
    }
    stream_->byteStream_->Read(static_cast<char*>(data), clipped);
    if (!stream_->byteStream_->IsGood())
    {
        stream_->hasError_ = true;
        return 0;
    }
    return clipped;
}

ChunkInputStreamStl::ChunkInputStreamStl(IInputStream& byteStream, std::int32_t maxLength)
    : byteStream_(&byteStream)
    , startPosition_(byteStream.GetPosition())
    , maxLength_(maxLength)
{
}

std::shared_ptr<ChunkInputStreamStl> ChunkInputStreamStl::Create(IInputStream& byteStream, std::int32_t maxLength)
{
    std::shared_ptr<ChunkInputStreamStl> stream(new ChunkInputStreamStl(byteStream, maxLength));
    stream->self_ = stream;
    return stream;
}

std::int32_t ChunkInputStreamStl::CurrentPosition() const
{
    if (byteStream_->IsEndOfStream())
    {
        return InvalidPosition;
    }
    const std::int32_t current = byteStream_->GetPosition();
    if (current == -1)
    {
        return InvalidPosition;
    }
    if (!ZANTIV_CHECK(current >= startPosition_))
    {
        return 0;
    }
    return current - startPosition_;
}

std::uint16_t ChunkInputStreamStl::ReadChunkHeader(std::int32_t& size)
{
    // The end of the data or of the stream's length before a header's first byte ends the sequence; a header cut
    // short by either means the data were truncated, which is a read error.
    const std::int32_t position = CurrentPosition();
    if (position == InvalidPosition)
    {
        return ChunkIdEnd;
    }
    if (maxLength_ > 0 && static_cast<std::int64_t>(position) + 6 > maxLength_)
    {
        if (position < maxLength_)
        {
            hasError_ = true;
        }
        return ChunkIdEnd;
    }
    unsigned char header[6];
    byteStream_->Read(reinterpret_cast<char*>(header), 1);
    if (!byteStream_->IsGood())
    {
        if (!byteStream_->IsEndOfStream())
        {
            hasError_ = true;
        }
        return ChunkIdEnd;
    }
    byteStream_->Read(reinterpret_cast<char*>(header + 1), 5);
    if (!byteStream_->IsGood())
    {
        hasError_ = true;
        return ChunkIdEnd;
    }
    size = static_cast<std::int32_t>(DecodeLittleEndian(header + 2, 4));
    return static_cast<std::uint16_t>(DecodeLittleEndian(header, 2));
}

std::uint16_t ChunkInputStreamStl::PeekChunkId(std::int32_t* size)
{
    const std::int32_t remembered = byteStream_->GetPosition();
    std::int32_t headerSize = 0;
    const std::uint16_t id = ReadChunkHeader(headerSize);
    if (size != nullptr)
    {
        *size = headerSize;
    }
    byteStream_->SetPosition(remembered);
    return id;
}

bool ChunkInputStreamStl::HoldsByteBefore(std::int32_t end)
{
    const std::int32_t resume = byteStream_->GetPosition();
    byteStream_->SetPosition(end - 1);
    char last = 0;
    byteStream_->Read(&last, 1);
    const bool there = byteStream_->IsGood();
    byteStream_->SetPosition(resume);
    return there;
}

void ChunkInputStreamStl::Refuse(std::uint16_t chunkId, std::int32_t size, const char* reason)
{
    hasError_ = true;
    ZANTIV_LOG_ERROR("Bad chunk data: chunk {} declares {} bytes, {}", chunkId, size, reason);
}

IInputChunk* ChunkInputStreamStl::BeginChunkRaw()
{
    std::int64_t parentEnd = -1;
    if (!chunks_.empty())
    {
        const InputChunkStl* parent = chunks_.back();
        const std::int32_t position = parent->CurrentPosition();
        if (position == InvalidPosition)
        {
            return nullptr;
        }
        const std::int32_t size = parent->size_;
        ZANTIV_CHECK(position <= size);
        if (position >= size)
        {
            return nullptr;
        }
        parentEnd = static_cast<std::int64_t>(parent->startPosition_) + parent->size_;
    }
    const std::int32_t remembered = byteStream_->GetPosition();
    std::int32_t size = 0;
    const std::uint16_t id = ReadChunkHeader(size);
    if (id == ChunkIdEnd)
    {
        byteStream_->SetPosition(remembered);
        return nullptr;
    }
    const std::int32_t payloadStart = byteStream_->GetPosition();
    const std::int64_t payloadEnd = static_cast<std::int64_t>(payloadStart) + size;
    const char* refusal = nullptr;
    if (size < 0)
    {
        refusal = "a negative size";
    }
    else if (parentEnd >= 0 && payloadEnd > parentEnd)
    {
        refusal = "running past the end of its parent chunk";
    }
    else if (maxLength_ > 0 &&
             static_cast<std::int64_t>(payloadStart) - startPosition_ + size > static_cast<std::int64_t>(maxLength_))
    {
        refusal = "running past the end of the data";
    }
    else if (payloadEnd > INT32_MAX)
    {
        refusal = "running past the largest stream position";
    }
    else if (chunks_.empty() && size > 0 && !HoldsByteBefore(static_cast<std::int32_t>(payloadEnd)))
    {
        // Chunks inside this one are bounded by it, so their sizes need no such check.
        refusal = "running past the end of the data";
    }
    if (refusal != nullptr)
    {
        Refuse(id, size, refusal);
        byteStream_->SetPosition(remembered);
        return nullptr;
    }
    auto* chunk = new InputChunkStl(self_.lock(), id, payloadStart, size);
    chunks_.push_back(chunk);
    return chunk;
}

void ChunkInputStreamStl::CloseTopChunk()
{
    if (!ZANTIV_CHECK(!chunks_.empty()))
    {
        return;
    }
    const InputChunkStl* chunk = chunks_.back();
    chunks_.pop_back();
    const std::int32_t end = chunk->startPosition_ + chunk->size_;
    const std::int32_t position = byteStream_->GetPosition();
    if (position < end)
    {
        byteStream_->SetPosition(end);
    }
}

void ChunkInputStreamStl::EndChunk(IInputChunk* chunk)
{
    auto* own = dynamic_cast<InputChunkStl*>(chunk);
    if (own == nullptr)
    {
        return;
    }
    const std::shared_ptr<ChunkInputStreamStl> keepAlive = own->stream_;
    CloseThrough(chunks_, own, [this]() { CloseTopChunk(); });
    delete own;
}

} // namespace Zantiv
