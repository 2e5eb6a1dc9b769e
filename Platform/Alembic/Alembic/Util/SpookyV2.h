// SpookyHash V2 (128-bit), which Alembic uses for the hashes of properties and objects, and its four-word
// finalising mix used to combine sample digests.
#pragma once

#include <cstddef>
#include <string>

#include "Alembic/Util/Digest.h"

namespace Alembic
{
namespace Util
{

class SpookyHash
{
public:
    // One-shot 128-bit hash of length bytes with the two seeds; returns (h1, h2) as a digest.
    static Digest Hash128(const void* message, std::size_t length, uint64_t seed1 = 0, uint64_t seed2 = 0);

    // The short finalising mix over four words, in place.
    static void ShortEnd(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3);
};

// Incremental hashing of a byte sequence built piece by piece (hashes the concatenation with seeds 0, 0).
class SpookyHasher
{
public:
    void update(const void* data, std::size_t n) { bytes_.append(static_cast<const char*>(data), n); }
    void update(const std::string& s) { bytes_.append(s); }
    void update(const Digest& d) { update(d.d, 16); }
    Digest final() const { return SpookyHash::Hash128(bytes_.data(), bytes_.size()); }

private:
    std::string bytes_;
};

// "Combine A with B": ShortEnd over (A.h1, A.h2, B.h1, B.h2), keeping the first two words.
Digest CombineDigests(const Digest& a, const Digest& b);

} // namespace Util
} // namespace Alembic
