// Copies and fills of whole per-strand or per-vertex arrays of a hair: large ones go in parallel blocks, small ones
// on the calling thread. Elements are trivially copyable, so the result is the same whichever thread moves which
// block, and the first touch of fresh memory is spread over the threads.
#pragma once

#include "Private/Hair/UnsetVector.h"
#include "Private/ParallelFor.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace Zantiv
{
namespace Hirsuvel
{

// Bytes of one block of a parallel copy: 64 KB (a few microseconds of copying, well above the cost of handing out
// a task), so that the per-strand arrays of four-byte values of a hair of a hundred thousand strands (400 KB) are
// filled and copied on several threads rather than by the one that grows them.
constexpr std::size_t ParallelCopyBlockBytes = std::size_t(1) << 16;

namespace ParallelCopyDetail
{

// Elements of one block of T.
template <typename T>
constexpr std::size_t BlockElements = std::max<std::size_t>(ParallelCopyBlockBytes / sizeof(T), 1);

// Runs blockBody(first, last) over [0, count) in blocks of T's block size, isolated from outer work. The caller
// handles counts below two blocks itself. blockBody must not throw.
template <typename T, typename BlockBody>
void RunBlocks(std::size_t count, const BlockBody& blockBody)
{
    constexpr std::size_t block = BlockElements<T>;
    const int blockCount = int((count + block - 1) / block);
    const auto run = [&](int firstBlock, int lastBlock)
    { blockBody(std::size_t(firstBlock) * block, std::min(count, std::size_t(lastBlock) * block)); };
    // A block of plain memory cannot throw: the loop's result is always true.
    tbb::this_task_arena::isolate([&] { static_cast<void>(ParallelFor(0, blockCount, run)); });
}

} // namespace ParallelCopyDetail

// Copies count elements from source to target (ranges that do not overlap). The blocks run isolated: a caller that
// holds a lock takes up no outer work that may want it while it waits for them. Cannot fail.
template <typename T>
void ParallelCopy(const T* source, std::size_t count, T* target)
{
    static_assert(std::is_trivially_copyable<T>::value, "blocks are copied as plain memory");
    if (count == 1)
    {
        *target = *source; // one record (a strand's transform or id): no call into the library copy
        return;
    }
    if (count < 2 * ParallelCopyDetail::BlockElements<T>)
    {
        std::copy_n(source, count, target);
        return;
    }
    ParallelCopyDetail::RunBlocks<T>(count, [&](std::size_t first, std::size_t last)
                                     { std::copy(source + first, source + last, target + first); });
}

// Sets count elements from target on to value, in blocks as ParallelCopy. Cannot fail.
template <typename T>
void ParallelFill(T* target, std::size_t count, const T& value)
{
    static_assert(std::is_trivially_copyable<T>::value, "blocks are filled as plain memory");
    if (count < 2 * ParallelCopyDetail::BlockElements<T>)
    {
        std::fill_n(target, count, value);
        return;
    }
    ParallelCopyDetail::RunBlocks<T>(count, [&](std::size_t first, std::size_t last)
                                     { std::fill(target + first, target + last, value); });
}

// Resizes values to size, old elements kept and new ones left unset, for a caller that writes them next. Storage
// grows as by resize (at least doubling); growth that moves the array copies the old elements by ParallelCopy into
// storage nothing wrote first. Propagates allocation failures, leaving values as they were.
template <typename T>
void ResizeUnset(UnsetVector<T>& values, std::size_t size)
{
    static_assert(std::is_trivially_copyable<T>::value, "only plain records may be left unset");
    const std::size_t oldSize = values.size();
    if (size <= values.capacity())
    {
        values.resize(size); // shrinks, or grows into storage already touched
        return;
    }
    UnsetVector<T> grown = MakeUnsetVector<T>(std::max(size, 2 * oldSize));
    grown.resize(size); // shrinking keeps the storage
    ParallelCopy(values.data(), oldSize, grown.data());
    values.swap(grown);
}

// Resizes values to size, new elements set to value by ParallelFill and old ones kept, as ResizeUnset grows it.
// Propagates allocation failures, leaving values as they were.
template <typename T>
void ResizeFilled(UnsetVector<T>& values, std::size_t size, const T& value)
{
    const std::size_t oldSize = values.size();
    ResizeUnset(values, size);
    if (size > oldSize)
    {
        ParallelFill(values.data() + oldSize, size - oldSize, value);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
