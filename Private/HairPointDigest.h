// A digest of hair points, so that two builds or two versions of the code can show that a groom came out the same
// point for point: the groom example prints it for what it writes, the groom stack benchmark for its output.
#pragma once

#include "Private/Hair/IHair.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Zantiv
{
namespace Hirsuvel
{

// The digest of no points; PointDigest continues from it.
constexpr std::uint64_t EmptyPointDigest = 14695981039346656037ull;

// The 64-bit FNV-1a hash of the points' coordinates as stored (x, y, z floats, in order), continued from digest:
// the digest of a whole array equals that of its halves, the second continued from the first. Equal points give
// equal digests on any machine of one byte order; a change of any coordinate's bits changes the digest, but for
// collisions.
std::uint64_t PointDigest(const Vector3* points, std::size_t count, std::uint64_t digest = EmptyPointDigest);

// The digest of all the hair's vertices in the space (a CoordinateSpace), read a block at a time; nullopt when the
// hair cannot give them in that space.
std::optional<std::uint64_t> HairPointDigest(const IHair& hair, int space);

} // namespace Hirsuvel
} // namespace Zantiv
