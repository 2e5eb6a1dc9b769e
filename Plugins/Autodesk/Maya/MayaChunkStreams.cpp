// Chunk streams over argument lists.
#include "Plugins/Autodesk/Maya/MayaChunkStreams.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Base64.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya
{
namespace
{
const MString BeginFlag("-b");
const MString EndFlag("-e");

/// Payload pieces up to this size are one integer argument.
constexpr int MaxIntegerPiece = 4;

std::int32_t PackInteger(const void* data, int count)
{
    std::uint32_t value = 0;
    std::memcpy(&value, data, static_cast<std::size_t>(count));
    std::int32_t result;
    std::memcpy(&result, &value, sizeof(result));
    return result;
}
} // namespace

// ---- Writing -----------------------------------------------------------------------------------------------------

struct ChunkOutputStreamMArgList::OutputChunk final : IOutputChunk
{
    OutputChunk(ChunkOutputStreamMArgList* stream, std::uint16_t id)
        : stream_(stream)
        , owner_(stream->shared_from_this())
        , id_(id)
    {
    }
    ~OutputChunk()
    {
        auto& chunks = stream_->chunks_;
        auto it = std::find(chunks.rbegin(), chunks.rend(), this);
        if (it != chunks.rend())
        {
            const auto toClose = std::distance(chunks.rbegin(), it) + 1;
            for (std::ptrdiff_t i = 0; i < toClose; ++i)
            {
                stream_->CloseTopChunk();
            }
        }
    }
    std::uint16_t GetId() const override { return id_; }
    IChunkOutputStream& GetStream() override { return *stream_; }
    bool Write(const void* data, int count) override;

    ChunkOutputStreamMArgList* stream_;
    std::shared_ptr<ChunkOutputStreamMArgList> owner_;
    std::uint16_t id_;
};

bool ChunkOutputStreamMArgList::OutputChunk::Write(const void* data, int count)
{
    if (stream_->error_)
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
    const unsigned before = stream_->arguments_.length();
    if (count <= MaxIntegerPiece)
    {
        stream_->arguments_.addArg(static_cast<int>(PackInteger(data, count)));
    }
    else
    {
        std::string text(Base64Length(static_cast<std::uint32_t>(count)) + 2, '"');
        ToBase64(data, static_cast<std::uint32_t>(count), &text[1]);
        stream_->arguments_.addArg(MString(std::move(text)));
    }
    if (stream_->arguments_.length() != before + 1)
    {
        stream_->error_ = true;
        return false;
    }
    return true;
}

ChunkOutputStreamMArgList::ChunkOutputStreamMArgList(MArgList& arguments)
    : arguments_(arguments)
{
}

std::shared_ptr<ChunkOutputStreamMArgList> ChunkOutputStreamMArgList::Create(MArgList& arguments)
{
    return std::shared_ptr<ChunkOutputStreamMArgList>(new ChunkOutputStreamMArgList(arguments));
}

IOutputChunk* ChunkOutputStreamMArgList::BeginChunkRaw(std::uint16_t chunkId)
{
    if (!ZANTIV_CHECK(chunkId != ChunkIdEnd))
    {
        return nullptr;
    }
    const unsigned before = arguments_.length();
    arguments_.addArg(BeginFlag);
    arguments_.addArg(static_cast<int>(chunkId));
    if (arguments_.length() != before + 2)
    {
        error_ = true;
        return nullptr;
    }
    auto* chunk = new OutputChunk(this, chunkId);
    chunks_.push_back(chunk);
    return chunk;
}

void ChunkOutputStreamMArgList::EndChunk(IOutputChunk* chunk)
{
    delete dynamic_cast<OutputChunk*>(chunk);
}

void ChunkOutputStreamMArgList::CloseTopChunk()
{
    if (!ZANTIV_CHECK(!chunks_.empty()))
    {
        return;
    }
    arguments_.addArg(EndFlag);
    chunks_.pop_back();
}

// ---- Reading -----------------------------------------------------------------------------------------------------

struct ChunkInputStreamMArgList::InputChunk final : IInputChunk
{
    InputChunk(ChunkInputStreamMArgList* stream, std::uint16_t id, std::int32_t sizeBound)
        : stream_(stream)
        , owner_(stream->shared_from_this())
        , id_(id)
        , sizeBound_(sizeBound)
    {
    }
    std::uint16_t GetId() const override { return id_; }
    IChunkInputStream& GetStream() override { return *stream_; }
    /// Payload pieces carry no size in this form: an upper bound of the payload before the first child chunk
    /// (four bytes per integer piece, the decoded length of each string), so that readers can refuse counts that
    /// the text cannot hold.
    std::int32_t GetSize() const override { return sizeBound_; }
    std::int32_t Read(void* data, int count) override;

    ChunkInputStreamMArgList* stream_;
    std::shared_ptr<ChunkInputStreamMArgList> owner_;
    std::uint16_t id_;
    std::int32_t sizeBound_;
    bool ended_ = false;
};

std::int32_t ChunkInputStreamMArgList::PayloadSizeBound(std::int32_t index) const
{
    std::int64_t bound = 0;
    MString text;
    for (; index < count_ && ReadString(index, text) && text != BeginFlag && text != EndFlag; ++index)
    {
        bound += std::max<std::int64_t>(MaxIntegerPiece, std::int64_t(text.length()) * 3 / 4);
    }
    return std::int32_t(std::min<std::int64_t>(bound, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t ChunkInputStreamMArgList::InputChunk::Read(void* data, int count)
{
    if (!ZANTIV_CHECK(!stream_->chunks_.empty()) || !ZANTIV_CHECK(stream_->chunks_.back() == this))
    {
        return -1;
    }
    if (count <= 0)
    {
        return count;
    }
    MStatus status;
    if (count <= MaxIntegerPiece)
    {
        const int value = stream_->arguments_.asInt(static_cast<unsigned>(stream_->position_), &status);
        if (!status)
        {
            stream_->error_ = true;
            return -1;
        }
        ++stream_->position_;
        std::memcpy(data, &value, static_cast<std::size_t>(count));
        return count;
    }
    MString text;
    if (!stream_->ReadString(stream_->position_, text))
    {
        stream_->error_ = true;
        return -1;
    }
    ++stream_->position_;
    if (text == EndFlag)
    {
        ended_ = true;
        return 0;
    }
    const int bytesRead = FromBase64(std::string_view(text.asChar(), text.length()), data, count);
    const int length = count;
    if (!ZANTIV_CHECK(bytesRead <= length))
    {
        return length;
    }
    return bytesRead;
}

ChunkInputStreamMArgList::ChunkInputStreamMArgList(const MArgList& arguments, std::int32_t startIndex)
    : arguments_(arguments)
    , position_(startIndex)
    , count_(static_cast<std::int32_t>(arguments.length()))
{
}

std::shared_ptr<ChunkInputStreamMArgList> ChunkInputStreamMArgList::Create(const MArgList& arguments,
                                                                           std::int32_t startIndex)
{
    return std::shared_ptr<ChunkInputStreamMArgList>(new ChunkInputStreamMArgList(arguments, startIndex));
}

bool ChunkInputStreamMArgList::ReadString(std::int32_t index, MString& text) const
{
    if (index < 0 || index >= count_)
    {
        return false;
    }
    MStatus status;
    text = arguments_.asString(static_cast<unsigned>(index), &status);
    return static_cast<bool>(status);
}

std::uint16_t ChunkInputStreamMArgList::PeekChunkId(std::int32_t* size)
{
    if (size != nullptr)
    {
        *size = 0;
    }
    MString text;
    if (!ReadString(position_, text) || text != BeginFlag || position_ + 1 >= count_)
    {
        return ChunkIdEnd;
    }
    MStatus status;
    const int id = arguments_.asInt(static_cast<unsigned>(position_ + 1), &status);
    return status ? static_cast<std::uint16_t>(id & 0xFFFF) : ChunkIdEnd;
}

IInputChunk* ChunkInputStreamMArgList::BeginChunkRaw()
{
    if (position_ >= count_ && chunks_.empty())
    {
        // The end of the list after the last top-level chunk is the end of the data, as in a byte stream.
        return nullptr;
    }
    MString text;
    const bool read = ReadString(position_, text);
    ++position_;
    if (read && text == BeginFlag)
    {
        MStatus status;
        const int id = position_ < count_ ? arguments_.asInt(static_cast<unsigned>(position_), &status) : 0;
        const bool idRead = position_ < count_ && status;
        ++position_;
        if (idRead && static_cast<unsigned>(id) <= 0xFFFEu)
        {
            auto* chunk = new InputChunk(this, static_cast<std::uint16_t>(id), PayloadSizeBound(position_));
            chunks_.push_back(chunk);
            return chunk;
        }
        error_ = true;
        return nullptr;
    }
    if (read && text == EndFlag)
    {
        if (!chunks_.empty())
        {
            chunks_.back()->ended_ = true;
        }
        return nullptr;
    }
    error_ = true;
    return nullptr;
}

void ChunkInputStreamMArgList::EndChunk(IInputChunk* raw)
{
    auto* chunk = dynamic_cast<InputChunk*>(raw);
    if (chunk == nullptr)
    {
        return;
    }
    auto it = std::find(chunks_.rbegin(), chunks_.rend(), chunk);
    if (it != chunks_.rend())
    {
        const auto toClose = std::distance(chunks_.rbegin(), it) + 1;
        for (std::ptrdiff_t i = 0; i < toClose; ++i)
        {
            CloseTopChunk();
        }
    }
    delete chunk;
}

void ChunkInputStreamMArgList::CloseTopChunk()
{
    if (!ZANTIV_CHECK(!chunks_.empty()))
    {
        return;
    }
    InputChunk* top = chunks_.back();
    int depth = 0;
    while (!top->ended_ && position_ < count_)
    {
        MString text;
        const bool read = ReadString(position_, text);
        ++position_;
        if (!read)
        {
            continue;
        }
        if (text == BeginFlag)
        {
            ++depth;
        }
        else if (text == EndFlag)
        {
            if (depth == 0)
            {
                top->ended_ = true;
            }
            else
            {
                --depth;
            }
        }
    }
    if (!top->ended_)
    {
        error_ = true;
    }
    chunks_.pop_back();
}

} // namespace Zantiv::Plugins::Autodesk::Maya
