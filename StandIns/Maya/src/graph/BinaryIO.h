// Little-endian binary writing and bounds-checked reading of the primitive values that scene files and data
// values store.
#pragma once

#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace MayaHost
{

class BinaryWriter
{
public:
    explicit BinaryWriter(std::ostream& out)
        : out_(out)
    {
    }
    void u8(std::uint8_t v) { out_.put(static_cast<char>(v)); }
    void u32(std::uint32_t v)
    {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        out_.write(reinterpret_cast<const char*>(b), 4);
    }
    void u64(std::uint64_t v)
    {
        u32(static_cast<std::uint32_t>(v));
        u32(static_cast<std::uint32_t>(v >> 32));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f64(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u64(bits);
    }
    void f32(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void str(const std::string& s)
    {
        u32(static_cast<std::uint32_t>(s.size()));
        out_.write(s.data(), static_cast<std::streamsize>(s.size()));
    }
    void bytes(const std::string& s) { out_.write(s.data(), static_cast<std::streamsize>(s.size())); }
    bool good() const { return static_cast<bool>(out_); }

private:
    std::ostream& out_;
};

/// Reads from a byte range; every read checks the remaining size and sets a sticky failure flag.
class BinaryReader
{
public:
    BinaryReader(const char* data, std::size_t size)
        : data_(data)
        , size_(size)
    {
    }
    bool ok() const { return ok_; }
    std::size_t remaining() const { return ok_ ? size_ - pos_ : 0; }
    std::size_t position() const { return pos_; }
    bool need(std::size_t n)
    {
        if (!ok_ || size_ - pos_ < n)
        {
            ok_ = false;
            return false;
        }
        return true;
    }
    std::uint8_t u8()
    {
        if (!need(1))
            return 0;
        return static_cast<std::uint8_t>(data_[pos_++]);
    }
    std::uint32_t u32()
    {
        if (!need(4))
            return 0;
        const auto* b = reinterpret_cast<const unsigned char*>(data_ + pos_);
        pos_ += 4;
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::uint64_t u64()
    {
        std::uint64_t lo = u32();
        std::uint64_t hi = u32();
        return lo | (hi << 32);
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    double f64()
    {
        std::uint64_t bits = u64();
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    float f32()
    {
        std::uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    std::string str()
    {
        std::uint32_t n = u32();
        if (!need(n))
            return std::string();
        std::string s(data_ + pos_, n);
        pos_ += n;
        return s;
    }
    /// A count of items each at least `itemSize` bytes long; fails when the data cannot hold them.
    std::uint32_t count(std::size_t itemSize)
    {
        std::uint32_t n = u32();
        if (itemSize > 0 && static_cast<std::uint64_t>(n) * itemSize > remaining())
        {
            ok_ = false;
            return 0;
        }
        return n;
    }
    const char* take(std::size_t n)
    {
        if (!need(n))
            return nullptr;
        const char* p = data_ + pos_;
        pos_ += n;
        return p;
    }

private:
    const char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

/// Reads exactly `length` bytes of a stream into a buffer; false when the stream is shorter.
inline bool ReadAll(std::istream& in, unsigned length, std::string& buffer)
{
    buffer.resize(length);
    if (length == 0)
        return true;
    in.read(&buffer[0], length);
    return static_cast<unsigned>(in.gcount()) == length;
}

} // namespace MayaHost
