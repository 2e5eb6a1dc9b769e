// MurmurHash3 (x64, 128-bit), the digest Alembic stores in front of every sample.
#pragma once

#include <cstddef>

#include "Alembic/Util/Digest.h"
#include "Alembic/Util/PlainOldDataType.h"

namespace Alembic
{
namespace Util
{

// Hashes len bytes with seed 0; the two 64-bit halves are the digest's words. Never fails.
Digest MurmurHash3_x64_128(const void* key, std::size_t len);

// The digest stored with a sample whose file bytes (the values; strings with their terminators) are bytes[0, size):
// their MurmurHash3, except for wide strings, where the Alembic library hashes only the first size / 4 bytes (as
// many bytes as the sample has 32-bit code units), so files written here compare equal to its own. Never fails.
Digest SampleDigest(const void* bytes, std::size_t size, PlainOldDataType pod);

} // namespace Util
} // namespace Alembic
