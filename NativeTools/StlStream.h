// Byte-stream adapters over standard streams that they do not own (memory streams, file streams).
#pragma once

#include "NativeTools/IStream.h"

#include <istream>
#include <ostream>

namespace Zantiv
{

/// The state queries shared by both adapters. The standard stream must outlive the adapter.
template <class Stream, class Interface>
class StlStream : public Interface
{
public:
    explicit StlStream(Stream& stream)
        : stream_(&stream)
    {
    }

    bool IsGood() const override { return stream_->rdstate() == std::ios::goodbit; }
    bool IsEndOfStream() const override { return stream_->eof(); }

protected:
    Stream* stream_;
};

/// Reads from a standard input stream. SetPosition clears the stream's failure state before seeking, so a reader
/// that met the end of the data can move back and go on.
class StlInputStream : public StlStream<std::istream, IInputStream>
{
public:
    using StlStream::StlStream;

    std::int32_t GetPosition() const override { return static_cast<std::int32_t>(stream_->tellg()); }
    void SetPosition(std::int32_t position) override
    {
        stream_->clear();
        stream_->seekg(position);
    }
    void Read(char* data, int count) override { stream_->read(data, count); }
};

/// Writes to a standard output stream, which must be seekable for chunk streams.
class StlOutputStream : public StlStream<std::ostream, IOutputStream>
{
public:
    using StlStream::StlStream;

    std::int32_t GetPosition() const override { return static_cast<std::int32_t>(stream_->tellp()); }
    void SetPosition(std::int32_t position) override { stream_->seekp(position); }
    void Write(const char* data, int count) override { stream_->write(data, count); }
};

} // namespace Zantiv
