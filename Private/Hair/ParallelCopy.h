// Copies of whole per-strand or per-vertex arrays of a hair: large ones go in parallel blocks, small ones on the
// calling thread. Elements are trivially copyable, so the copy is the same whichever thread moves which block.
#pragma once

#include "Private/ParallelFor.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace Zantiv
{
namespace Hirsuvel
{

// Bytes of one block of a parallel copy.
constexpr std::size_t ParallelCopyBlockBytes = std::size_t(1) << 18;

// Copies count elements from source to target (ranges that do not overlap). The blocks run isolated: a caller that
// holds a lock takes up no outer work that may want it while it waits for them. Cannot fail.
template <typename T>
void ParallelCopy(const T* source, std::size_t count, T* target)
{
    static_assert(std::is_trivially_copyable<T>::value, "blocks are copied as plain memory");
    constexpr std::size_t block = std::max<std::size_t>(ParallelCopyBlockBytes / sizeof(T), 1);
    if (count == 1)
    {
        *target = *source; // one record (a strand's transform or id): no call into the library copy
        return;
    }
    if (count < 2 * block)
    {
        std::copy_n(source, count, target);
        return;
    }
    const int blockCount = int((count + block - 1) / block);
    const auto copyBlocks = [&](int firstBlock, int lastBlock)
    {
        const std::size_t first = std::size_t(firstBlock) * block;
        const std::size_t last = std::min(count, std::size_t(lastBlock) * block);
        std::copy(source + first, source + last, target + first);
    };
    // A block of plain memory cannot throw: the loop's result is always true.
    tbb::this_task_arena::isolate([&] { static_cast<void>(ParallelFor(0, blockCount, copyBlocks)); });
}

} // namespace Hirsuvel
} // namespace Zantiv
