#include "Alembic/Util/SpookyV2.h"

#include <cstring>

namespace Alembic
{
namespace Util
{

namespace
{
const uint64_t kConst = 0xdeadbeefdeadbeefULL;
const std::size_t kNumVars = 12;
const std::size_t kBlockSize = kNumVars * 8;
const std::size_t kBufSize = 2 * kBlockSize;

inline uint64_t Rot64(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

// clang-format off
inline void Mix(const uint64_t* data, uint64_t& s0, uint64_t& s1, uint64_t& s2, uint64_t& s3, uint64_t& s4,
                uint64_t& s5, uint64_t& s6, uint64_t& s7, uint64_t& s8, uint64_t& s9, uint64_t& s10, uint64_t& s11)
{
    s0 += data[0];    s2 ^= s10;   s11 ^= s0;   s0 = Rot64(s0, 11);   s11 += s1;
    s1 += data[1];    s3 ^= s11;   s0 ^= s1;    s1 = Rot64(s1, 32);   s0 += s2;
    s2 += data[2];    s4 ^= s0;    s1 ^= s2;    s2 = Rot64(s2, 43);   s1 += s3;
    s3 += data[3];    s5 ^= s1;    s2 ^= s3;    s3 = Rot64(s3, 31);   s2 += s4;
    s4 += data[4];    s6 ^= s2;    s3 ^= s4;    s4 = Rot64(s4, 17);   s3 += s5;
    s5 += data[5];    s7 ^= s3;    s4 ^= s5;    s5 = Rot64(s5, 28);   s4 += s6;
    s6 += data[6];    s8 ^= s4;    s5 ^= s6;    s6 = Rot64(s6, 39);   s5 += s7;
    s7 += data[7];    s9 ^= s5;    s6 ^= s7;    s7 = Rot64(s7, 57);   s6 += s8;
    s8 += data[8];    s10 ^= s6;   s7 ^= s8;    s8 = Rot64(s8, 55);   s7 += s9;
    s9 += data[9];    s11 ^= s7;   s8 ^= s9;    s9 = Rot64(s9, 54);   s8 += s10;
    s10 += data[10];  s0 ^= s8;    s9 ^= s10;   s10 = Rot64(s10, 22); s9 += s11;
    s11 += data[11];  s1 ^= s9;    s10 ^= s11;  s11 = Rot64(s11, 46); s10 += s0;
}

inline void EndPartial(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3, uint64_t& h4, uint64_t& h5,
                       uint64_t& h6, uint64_t& h7, uint64_t& h8, uint64_t& h9, uint64_t& h10, uint64_t& h11)
{
    h11 += h1;  h2 ^= h11;  h1 = Rot64(h1, 44);
    h0 += h2;   h3 ^= h0;   h2 = Rot64(h2, 15);
    h1 += h3;   h4 ^= h1;   h3 = Rot64(h3, 34);
    h2 += h4;   h5 ^= h2;   h4 = Rot64(h4, 21);
    h3 += h5;   h6 ^= h3;   h5 = Rot64(h5, 38);
    h4 += h6;   h7 ^= h4;   h6 = Rot64(h6, 33);
    h5 += h7;   h8 ^= h5;   h7 = Rot64(h7, 10);
    h6 += h8;   h9 ^= h6;   h8 = Rot64(h8, 13);
    h7 += h9;   h10 ^= h7;  h9 = Rot64(h9, 38);
    h8 += h10;  h11 ^= h8;  h10 = Rot64(h10, 53);
    h9 += h11;  h0 ^= h9;   h11 = Rot64(h11, 42);
    h10 += h0;  h1 ^= h10;  h0 = Rot64(h0, 54);
}

inline void End(const uint64_t* data, uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3, uint64_t& h4,
                uint64_t& h5, uint64_t& h6, uint64_t& h7, uint64_t& h8, uint64_t& h9, uint64_t& h10, uint64_t& h11)
{
    h0 += data[0];  h1 += data[1];  h2 += data[2];   h3 += data[3];
    h4 += data[4];  h5 += data[5];  h6 += data[6];   h7 += data[7];
    h8 += data[8];  h9 += data[9];  h10 += data[10]; h11 += data[11];
    EndPartial(h0, h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11);
    EndPartial(h0, h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11);
    EndPartial(h0, h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11);
}

inline void ShortMix(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    h2 = Rot64(h2, 50);  h2 += h3;  h0 ^= h2;
    h3 = Rot64(h3, 52);  h3 += h0;  h1 ^= h3;
    h0 = Rot64(h0, 30);  h0 += h1;  h2 ^= h0;
    h1 = Rot64(h1, 41);  h1 += h2;  h3 ^= h1;
    h2 = Rot64(h2, 54);  h2 += h3;  h0 ^= h2;
    h3 = Rot64(h3, 48);  h3 += h0;  h1 ^= h3;
    h0 = Rot64(h0, 38);  h0 += h1;  h2 ^= h0;
    h1 = Rot64(h1, 37);  h1 += h2;  h3 ^= h1;
    h2 = Rot64(h2, 62);  h2 += h3;  h0 ^= h2;
    h3 = Rot64(h3, 34);  h3 += h0;  h1 ^= h3;
    h0 = Rot64(h0, 5);   h0 += h1;  h2 ^= h0;
    h1 = Rot64(h1, 36);  h1 += h2;  h3 ^= h1;
}

// clang-format on

inline uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline uint64_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

Digest Short(const uint8_t* p, std::size_t length, uint64_t seed1, uint64_t seed2)
{
    std::size_t remainder = length % 32;
    uint64_t a = seed1;
    uint64_t b = seed2;
    uint64_t c = kConst;
    uint64_t d = kConst;

    if (length > 15)
    {
        const uint8_t* end = p + (length / 32) * 32;
        for (; p < end; p += 32)
        {
            c += Load64(p);
            d += Load64(p + 8);
            ShortMix(a, b, c, d);
            a += Load64(p + 16);
            b += Load64(p + 24);
        }
        if (remainder >= 16)
        {
            c += Load64(p);
            d += Load64(p + 8);
            ShortMix(a, b, c, d);
            p += 16;
            remainder -= 16;
        }
    }

    d += uint64_t(length) << 56;
    switch (remainder)
    {
    case 15:
        d += uint64_t(p[14]) << 48;
        [[fallthrough]];
    case 14:
        d += uint64_t(p[13]) << 40;
        [[fallthrough]];
    case 13:
        d += uint64_t(p[12]) << 32;
        [[fallthrough]];
    case 12:
        d += Load32(p + 8);
        c += Load64(p);
        break;
    case 11:
        d += uint64_t(p[10]) << 16;
        [[fallthrough]];
    case 10:
        d += uint64_t(p[9]) << 8;
        [[fallthrough]];
    case 9:
        d += uint64_t(p[8]);
        [[fallthrough]];
    case 8:
        c += Load64(p);
        break;
    case 7:
        c += uint64_t(p[6]) << 48;
        [[fallthrough]];
    case 6:
        c += uint64_t(p[5]) << 40;
        [[fallthrough]];
    case 5:
        c += uint64_t(p[4]) << 32;
        [[fallthrough]];
    case 4:
        c += Load32(p);
        break;
    case 3:
        c += uint64_t(p[2]) << 16;
        [[fallthrough]];
    case 2:
        c += uint64_t(p[1]) << 8;
        [[fallthrough]];
    case 1:
        c += uint64_t(p[0]);
        break;
    case 0:
        c += kConst;
        d += kConst;
        break;
    }
    SpookyHash::ShortEnd(a, b, c, d);
    return Digest(a, b);
}
} // namespace

// clang-format off
void SpookyHash::ShortEnd(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    h3 ^= h2;  h2 = Rot64(h2, 15);  h3 += h2;
    h0 ^= h3;  h3 = Rot64(h3, 52);  h0 += h3;
    h1 ^= h0;  h0 = Rot64(h0, 26);  h1 += h0;
    h2 ^= h1;  h1 = Rot64(h1, 51);  h2 += h1;
    h3 ^= h2;  h2 = Rot64(h2, 28);  h3 += h2;
    h0 ^= h3;  h3 = Rot64(h3, 9);   h0 += h3;
    h1 ^= h0;  h0 = Rot64(h0, 47);  h1 += h0;
    h2 ^= h1;  h1 = Rot64(h1, 54);  h2 += h1;
    h3 ^= h2;  h2 = Rot64(h2, 32);  h3 += h2;
    h0 ^= h3;  h3 = Rot64(h3, 25);  h0 += h3;
    h1 ^= h0;  h0 = Rot64(h0, 63);  h1 += h0;
}

// clang-format on

Digest SpookyHash::Hash128(const void* message, std::size_t length, uint64_t seed1, uint64_t seed2)
{
    const uint8_t* p = static_cast<const uint8_t*>(message);
    if (length < kBufSize)
    {
        return Short(p, length, seed1, seed2);
    }

    uint64_t h0, h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11;
    h0 = h3 = h6 = h9 = seed1;
    h1 = h4 = h7 = h10 = seed2;
    h2 = h5 = h8 = h11 = kConst;

    uint64_t buf[kNumVars];
    const std::size_t wholeBlocks = length / kBlockSize;
    for (std::size_t i = 0; i < wholeBlocks; ++i)
    {
        std::memcpy(buf, p + i * kBlockSize, kBlockSize);
        Mix(buf, h0, h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11);
    }

    const std::size_t remainder = length - wholeBlocks * kBlockSize;
    std::memset(buf, 0, kBlockSize);
    std::memcpy(buf, p + wholeBlocks * kBlockSize, remainder);
    reinterpret_cast<uint8_t*>(buf)[kBlockSize - 1] = static_cast<uint8_t>(remainder);
    End(buf, h0, h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11);
    return Digest(h0, h1);
}

Digest CombineDigests(const Digest& a, const Digest& b)
{
    uint64_t h0 = a.words[0];
    uint64_t h1 = a.words[1];
    uint64_t h2 = b.words[0];
    uint64_t h3 = b.words[1];
    SpookyHash::ShortEnd(h0, h1, h2, h3);
    return Digest(h0, h1);
}

} // namespace Util
} // namespace Alembic
