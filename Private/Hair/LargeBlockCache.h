// Large blocks of the hair's per-vertex and per-strand arrays, kept for reuse when freed. The C library hands
// blocks this large back to the system, so a hair made anew (a first evaluation, a new scalp) would touch every page
// of its arrays afresh; a block kept here is handed to the next array of the same size with its pages still mapped.
#pragma once

#include <cstddef>

namespace Zantiv
{
namespace Hirsuvel
{
namespace LargeBlockCache
{

// Blocks below this size are never kept: 256 KB, so that the per-strand arrays of four-byte values of a hair of a
// hundred thousand strands (400 KB) are kept too.
constexpr std::size_t SmallestBlockBytes = std::size_t(1) << 18;
// At most this many bytes are kept in all; a block that does not fit is freed.
constexpr std::size_t MostBytesKept = std::size_t(256) << 20;
// At most this many blocks are kept at once: enough for every array of a few large hairs and the operators' own
// arrays between two evaluations; a block beyond them is freed.
constexpr std::size_t MostBlocksKept = 128;

// A kept block of exactly bytes bytes, taken out of the cache, or nullptr when there is none; then the blocks kept
// longest are freed, at least bytes of them (or all), as the caller will allocate anew.
void* Take(std::size_t bytes) noexcept;
// Keeps a block of bytes bytes allocated with ::operator new for a later Take; false (the block untouched) when
// it is too small or the cache is full, and the caller frees it.
bool Keep(void* block, std::size_t bytes) noexcept;
// Frees every kept block; the number of bytes kept before.
std::size_t Release() noexcept;

} // namespace LargeBlockCache
} // namespace Hirsuvel
} // namespace Zantiv
