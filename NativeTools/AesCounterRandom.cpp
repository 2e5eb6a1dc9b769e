// AES-128 block encryption on two paths: the FIPS 197 table-based form and the processor's AES instructions.
#include "NativeTools/AesCounterRandom.h"

#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define HV_AES_X86 1
#endif

namespace Zantiv
{

namespace
{

const std::uint8_t SBox[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76, 0xca, 0x82, 0xc9,
    0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0, 0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f,
    0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15, 0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07,
    0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75, 0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3,
    0x29, 0xe3, 0x2f, 0x84, 0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58,
    0xcf, 0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8, 0x51, 0xa3,
    0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2, 0xcd, 0x0c, 0x13, 0xec, 0x5f,
    0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73, 0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88,
    0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb, 0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac,
    0x62, 0x91, 0x95, 0xe4, 0x79, 0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a,
    0xae, 0x08, 0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a, 0x70,
    0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e, 0xe1, 0xf8, 0x98, 0x11,
    0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf, 0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42,
    0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16};

const std::uint8_t RoundConstants[10] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1b, 0x36};

inline std::uint8_t XTime(std::uint8_t x)
{
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1b : 0x00));
}

bool DetectAes()
{
#ifdef HV_AES_X86
    if (__get_cpuid_max(0, nullptr) < 1)
    {
        return false;
    }
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    __get_cpuid(1, &eax, &ebx, &ecx, &edx);
    return (ecx & (1u << 25)) != 0;
#else
    return false;
#endif
}

// -1 until first read; set from the processor when the library loads (see the initialiser below).
std::atomic<int> s_aesFlag{-1};

} // namespace

bool CpuSupportsAes()
{
    static const bool supported = DetectAes();
    return supported;
}

bool GetAesFlag()
{
    int flag = s_aesFlag.load(std::memory_order_relaxed);
    if (flag < 0)
    {
        int unset = -1;
        s_aesFlag.compare_exchange_strong(unset, CpuSupportsAes() ? 1 : 0, std::memory_order_relaxed);
        flag = s_aesFlag.load(std::memory_order_relaxed);
    }
    return flag == 1;
}

void SetAesFlag(bool enabled)
{
    s_aesFlag.store(enabled && CpuSupportsAes() ? 1 : 0, std::memory_order_relaxed);
}

namespace
{
// Sets the flag while the library loads, before any engine is made.
const bool s_aesFlagInitialised = GetAesFlag() || true;
} // namespace

void ExpandAesKeyTable(const std::uint8_t key[16], AesRoundKeys& keys)
{
    std::uint8_t* w = &keys.bytes[0][0];
    std::memcpy(w, key, 16);
    for (int i = 4; i < 44; ++i)
    {
        std::uint8_t t[4] = {w[4 * (i - 1)], w[4 * (i - 1) + 1], w[4 * (i - 1) + 2], w[4 * (i - 1) + 3]};
        if (i % 4 == 0)
        {
            const std::uint8_t first = t[0];
            t[0] = static_cast<std::uint8_t>(SBox[t[1]] ^ RoundConstants[i / 4 - 1]);
            t[1] = SBox[t[2]];
            t[2] = SBox[t[3]];
            t[3] = SBox[first];
        }
        for (int k = 0; k < 4; ++k)
        {
            w[4 * i + k] = static_cast<std::uint8_t>(w[4 * (i - 4) + k] ^ t[k]);
        }
    }
}

void EncryptAesBlockTable(const AesRoundKeys& keys, const std::uint8_t in[16], std::uint8_t out[16])
{
    // The state is column-major: byte r + 4c is row r of column c.
    std::uint8_t s[16];
    for (int i = 0; i < 16; ++i)
    {
        s[i] = static_cast<std::uint8_t>(in[i] ^ keys.bytes[0][i]);
    }
    for (int round = 1; round <= 10; ++round)
    {
        std::uint8_t t[16];
        // SubBytes and ShiftRows: row r moves left by r columns.
        for (int c = 0; c < 4; ++c)
        {
            for (int r = 0; r < 4; ++r)
            {
                t[r + 4 * c] = SBox[s[r + 4 * ((c + r) % 4)]];
            }
        }
        if (round < 10)
        {
            // MixColumns.
            for (int c = 0; c < 4; ++c)
            {
                const std::uint8_t a0 = t[4 * c], a1 = t[4 * c + 1], a2 = t[4 * c + 2], a3 = t[4 * c + 3];
                const std::uint8_t all = static_cast<std::uint8_t>(a0 ^ a1 ^ a2 ^ a3);
                t[4 * c] = static_cast<std::uint8_t>(a0 ^ all ^ XTime(static_cast<std::uint8_t>(a0 ^ a1)));
                t[4 * c + 1] = static_cast<std::uint8_t>(a1 ^ all ^ XTime(static_cast<std::uint8_t>(a1 ^ a2)));
                t[4 * c + 2] = static_cast<std::uint8_t>(a2 ^ all ^ XTime(static_cast<std::uint8_t>(a2 ^ a3)));
                t[4 * c + 3] = static_cast<std::uint8_t>(a3 ^ all ^ XTime(static_cast<std::uint8_t>(a3 ^ a0)));
            }
        }
        for (int i = 0; i < 16; ++i)
        {
            s[i] = static_cast<std::uint8_t>(t[i] ^ keys.bytes[round][i]);
        }
    }
    std::memcpy(out, s, 16);
}

void EncryptAesFirstBlocksTable(const AesRoundKeys& keys, const std::uint64_t* positions, int count,
                                std::uint32_t (*words)[4])
{
    for (int k = 0; k < count; ++k)
    {
        std::uint8_t counter[16] = {};
        for (int i = 0; i < 8; ++i)
        {
            counter[8 + i] = static_cast<std::uint8_t>(positions[k] >> (8 * i));
        }
        std::uint8_t cipher[16];
        EncryptAesBlockTable(keys, counter, cipher);
        for (int w = 0; w < 4; ++w)
        {
            words[k][w] = static_cast<std::uint32_t>(cipher[4 * w]) |
                          (static_cast<std::uint32_t>(cipher[4 * w + 1]) << 8) |
                          (static_cast<std::uint32_t>(cipher[4 * w + 2]) << 16) |
                          (static_cast<std::uint32_t>(cipher[4 * w + 3]) << 24);
        }
    }
}

#ifdef HV_AES_X86

namespace
{
// How many blocks go through the rounds together: enough independent encryptions to keep the AES unit busy
// while each round waits for the one before.
constexpr int aesPipelineBlocks = 8;

// Encrypts the first blocks of count <= aesPipelineBlocks positions, round by round across the blocks. On this
// little-endian processor the counter block is the position in its upper half and the four output words are the
// register's four 32-bit lanes.
template <int Count>
__attribute__((target("aes,sse4.1"), always_inline)) inline void
EncryptAesFirstBlockGroup(const __m128i* roundKeys, const std::uint64_t* positions, std::uint32_t (*words)[4])
{
    __m128i state[Count];
    for (int b = 0; b < Count; ++b)
    {
        state[b] = _mm_xor_si128(_mm_set_epi64x(static_cast<long long>(positions[b]), 0), _mm_load_si128(roundKeys));
    }
    for (int round = 1; round < 10; ++round)
    {
        const __m128i key = _mm_load_si128(roundKeys + round);
        for (int b = 0; b < Count; ++b)
        {
            state[b] = _mm_aesenc_si128(state[b], key);
        }
    }
    const __m128i last = _mm_load_si128(roundKeys + 10);
    for (int b = 0; b < Count; ++b)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(words[b]), _mm_aesenclast_si128(state[b], last));
    }
}
} // namespace

__attribute__((target("aes,sse4.1"))) void EncryptAesFirstBlocksInstructions(const AesRoundKeys& keys,
                                                                             const std::uint64_t* positions, int count,
                                                                             std::uint32_t (*words)[4])
{
    const auto* roundKeys = reinterpret_cast<const __m128i*>(&keys.bytes[0][0]);
    int k = 0;
    for (; k + aesPipelineBlocks <= count; k += aesPipelineBlocks)
    {
        EncryptAesFirstBlockGroup<aesPipelineBlocks>(roundKeys, positions + k, words + k);
    }
    if (count - k >= 4)
    {
        EncryptAesFirstBlockGroup<4>(roundKeys, positions + k, words + k);
        k += 4;
    }
    for (; k < count; ++k)
    {
        EncryptAesFirstBlockGroup<1>(roundKeys, positions + k, words + k);
    }
}

namespace
{
__attribute__((target("aes,sse4.1"))) inline __m128i ExpandStep(__m128i key, __m128i assist)
{
    // Each word of the new key is the xor of the old words up to it (written on the words themselves: the
    // byte-shift intrinsic does not compile unoptimised with a precompiled header).
    alignas(16) std::uint32_t words[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(words), key);
    words[1] ^= words[0];
    words[2] ^= words[1];
    words[3] ^= words[2];
    key = _mm_load_si128(reinterpret_cast<const __m128i*>(words));
    return _mm_xor_si128(key, _mm_shuffle_epi32(assist, 0xff));
}
} // namespace

__attribute__((target("aes,sse4.1"))) void ExpandAesKeyInstructions(const std::uint8_t key[16], AesRoundKeys& keys)
{
    __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
    auto* out = reinterpret_cast<__m128i*>(&keys.bytes[0][0]);
    _mm_store_si128(out, k);
#define HV_AES_EXPAND(round, rcon)                                                                                     \
    k = ExpandStep(k, _mm_aeskeygenassist_si128(k, rcon));                                                             \
    _mm_store_si128(out + (round), k)
    HV_AES_EXPAND(1, 0x01);
    HV_AES_EXPAND(2, 0x02);
    HV_AES_EXPAND(3, 0x04);
    HV_AES_EXPAND(4, 0x08);
    HV_AES_EXPAND(5, 0x10);
    HV_AES_EXPAND(6, 0x20);
    HV_AES_EXPAND(7, 0x40);
    HV_AES_EXPAND(8, 0x80);
    HV_AES_EXPAND(9, 0x1b);
    HV_AES_EXPAND(10, 0x36);
#undef HV_AES_EXPAND
}

__attribute__((target("aes,sse4.1"))) void EncryptAesBlockInstructions(const AesRoundKeys& keys,
                                                                       const std::uint8_t in[16], std::uint8_t out[16])
{
    const auto* k = reinterpret_cast<const __m128i*>(&keys.bytes[0][0]);
    __m128i state = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), _mm_load_si128(k));
    for (int round = 1; round < 10; ++round)
    {
        state = _mm_aesenc_si128(state, _mm_load_si128(k + round));
    }
    state = _mm_aesenclast_si128(state, _mm_load_si128(k + 10));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), state);
}

#else

void EncryptAesFirstBlocksInstructions(const AesRoundKeys& keys, const std::uint64_t* positions, int count,
                                       std::uint32_t (*words)[4])
{
    EncryptAesFirstBlocksTable(keys, positions, count, words);
}

void ExpandAesKeyInstructions(const std::uint8_t key[16], AesRoundKeys& keys)
{
    ExpandAesKeyTable(key, keys);
}

void EncryptAesBlockInstructions(const AesRoundKeys& keys, const std::uint8_t in[16], std::uint8_t out[16])
{
    EncryptAesBlockTable(keys, in, out);
}

#endif

} // namespace Zantiv
