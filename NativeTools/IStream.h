// The byte-stream interfaces that chunk streams run over: positions are signed 32-bit absolute offsets, and
// success of a read or write is asked afterwards with IsGood.
#pragma once

#include <cstdint>

namespace Zantiv
{

class IStream
{
public:
    virtual ~IStream() = default;
    /// No failure and no end-of-stream state is set.
    virtual bool IsGood() const = 0;
    /// The end of the data has been met.
    virtual bool IsEndOfStream() const = 0;
    /// The absolute position, or -1 when the underlying stream cannot tell.
    virtual std::int32_t GetPosition() const = 0;
    /// Moves to an absolute position.
    virtual void SetPosition(std::int32_t position) = 0;
};

class IInputStream : public IStream
{
public:
    virtual void Read(char* data, int count) = 0;
};

class IOutputStream : public IStream
{
public:
    virtual void Write(const char* data, int count) = 0;
};

} // namespace Zantiv
