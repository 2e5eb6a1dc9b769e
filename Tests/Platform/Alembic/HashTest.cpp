/*
 * Compares the library's SpookyHash and MurmurHash3 with fixed results, and checks that hashing in
 * pieces equals hashing in one go. Longer inputs come from Pattern, so the expected values hold
 * only for its exact formula.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Alembic/Util/All.h"

namespace HashTest
{

using namespace Alembic::Util;

namespace
{
// Gives 3, 10, 17 and so on, wrapping at 256: index 36 gives 255 and index 37 gives 262 - 256 = 6.
std::vector<uint8_t> Pattern(std::size_t n)
{
    std::vector<uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        b[i] = static_cast<uint8_t>((7 * i + 3) % 256);
    }
    return b;
}
} // namespace

TEST(AlembicHash, SpookyHashMatchesReferenceVectors)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        uint64_t h1;
        uint64_t h2;
    };
    const std::string abc = "abc";
    const std::vector<uint8_t> p100(Pattern(100));
    const std::vector<uint8_t> p250(Pattern(250));
    // SpookyHash treats inputs under 192 bytes with a separate short method. The first three cases
    // use it, and the 250 bytes use the long one.
    const Case cases[] = {
        {{}, 0x232706fc6bf50919ULL, 0x8b72ee65b4e851c7ULL},
        {std::vector<uint8_t>(abc.begin(), abc.end()), 0x8aab15f77537c967ULL, 0xc61367f8ca7811b0ULL},
        {p100, 0x9c6d47f3223495a7ULL, 0x0a9a967ba851da93ULL},
        {p250, 0xc9cf63b8b3453217ULL, 0x2e5cf90dffd151ffULL},
    };
    for (const Case& c : cases)
    {
        const Digest d = SpookyHash::Hash128(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(d.words[0], c.h1) << c.bytes.size() << " bytes";
        EXPECT_EQ(d.words[1], c.h2) << c.bytes.size() << " bytes";
    }
}

TEST(AlembicHash, SpookyShortEndMatchesReference)
{
    uint64_t h[4] = {1, 2, 3, 4};
    // Changes all four words in place.
    SpookyHash::ShortEnd(h[0], h[1], h[2], h[3]);
    EXPECT_EQ(h[0], 0xd05bc6ce4c6b2efeULL);
    EXPECT_EQ(h[1], 0x8616ffe259af1463ULL);
    EXPECT_EQ(h[2], 0xcc8d19644d5efeddULL);
    EXPECT_EQ(h[3], 0x6491d728a1b49620ULL);
}

TEST(AlembicHash, SpookyHasherHashesTheConcatenation)
{
    const std::vector<uint8_t> p(Pattern(400));
    SpookyHasher hasher;
    // The pieces of 150 and 250 bytes make up the 400 hashed at once below.
    hasher.update(p.data(), 150);
    hasher.update(p.data() + 150, 250);
    EXPECT_EQ(hasher.final(), SpookyHash::Hash128(p.data(), p.size()));
}

TEST(AlembicHash, MurmurMatchesReferenceVectors)
{
    EXPECT_EQ(MurmurHash3_x64_128("abc", 3).str(), "6778ad3f3f3f96b4522dca264174a23b");
    const int32_t threes[2] = {3, 3};
    EXPECT_EQ(MurmurHash3_x64_128(threes, 8).str(), "1171dea6747ab509fdaefbe74f7195af");
    const std::vector<uint8_t> p(Pattern(100));
    const Digest d = MurmurHash3_x64_128(p.data(), p.size());
    EXPECT_EQ(d.words[0], 0x176a52a2b675a4d3ULL);
    EXPECT_EQ(d.words[1], 0xa2ac0b70381c282aULL);
    // With length 0 the null pointer is not read, and the result equals a default digest.
    EXPECT_EQ(MurmurHash3_x64_128(nullptr, 0), Digest());
}

} // namespace HashTest
