// Byte streams over memory: a growable output buffer and a read-only view, for chunk data kept in memory.
#pragma once

#include "NativeTools/IStream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Zantiv
{

/// Writes into a growable buffer; SetPosition may move anywhere from 0 to the current size (chunk sizes are
/// patched this way). A write that would pass 2^31 - 1 bytes, or a seek outside the data, fails the stream.
class MemoryOutputStream : public IOutputStream
{
public:
    bool IsGood() const override { return good_; }
    bool IsEndOfStream() const override { return false; }
    std::int32_t GetPosition() const override { return good_ ? position_ : -1; }
    void SetPosition(std::int32_t position) override;
    void Write(const char* data, int count) override;

    /// The bytes written so far.
    const std::string& GetData() const { return data_; }
    /// Hands the bytes over and starts afresh.
    std::string TakeData();
    /// Empties the stream and clears its failure, keeping the buffer's memory for the next writes.
    void Clear();

private:
    std::string data_;
    std::int32_t position_ = 0;
    bool good_ = true;
};

/// Reads from bytes that it does not own; they must outlive the stream. Reading past the end reads what is
/// there and sets the end-of-stream and failure states; SetPosition clears them before moving (a position
/// outside the data fails the stream).
class MemoryInputStream : public IInputStream
{
public:
    explicit MemoryInputStream(std::string_view data);

    bool IsGood() const override { return !failed_ && !endOfStream_; }
    bool IsEndOfStream() const override { return endOfStream_; }
    std::int32_t GetPosition() const override { return failed_ ? -1 : position_; }
    void SetPosition(std::int32_t position) override;
    void Read(char* data, int count) override;

private:
    std::string_view data_;
    std::int32_t position_ = 0;
    bool failed_ = false;
    bool endOfStream_ = false;
};

} // namespace Zantiv
