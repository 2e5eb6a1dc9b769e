// MurmurHash3 (x64, 128-bit), the digest Alembic stores in front of every sample.
#pragma once

#include <cstddef>

#include "Alembic/Util/Digest.h"

namespace Alembic
{
namespace Util
{

// Hashes len bytes with seed 0; the two 64-bit halves are the digest's words. Never fails.
Digest MurmurHash3_x64_128(const void* key, std::size_t len);

} // namespace Util
} // namespace Alembic
