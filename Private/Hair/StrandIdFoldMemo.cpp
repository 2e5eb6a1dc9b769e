// StrandIdFoldMemo: the kept fold of a hair's strand ids, checked against a full copy of the ids on every call.
#include "Private/Hair/StrandIdFoldMemo.h"

#include "Private/Hair/ParallelCopy.h"
#include "Private/ParallelFor.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// Whether a and b hold the same elements; large arrays are compared in parallel blocks. Cannot fail.
bool IdArraysEqual(const UnsetVector<unsigned>& a, const UnsetVector<unsigned>& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    // Blocks of a parallel copy's size: the ids of a hair of a hundred thousand strands are compared on several
    // threads too.
    constexpr std::size_t block = ParallelCopyBlockBytes / sizeof(unsigned);
    const std::size_t count = a.size();
    if (count < 2 * block)
    {
        return std::equal(a.begin(), a.end(), b.begin());
    }
    std::atomic<bool> differ{false};
    const auto compareBlocks = [&](int firstBlock, int lastBlock)
    {
        const std::size_t first = std::size_t(firstBlock) * block;
        const std::size_t last = std::min(count, std::size_t(lastBlock) * block);
        if (!differ.load(std::memory_order_relaxed) &&
            !std::equal(a.begin() + std::ptrdiff_t(first), a.begin() + std::ptrdiff_t(last),
                        b.begin() + std::ptrdiff_t(first)))
        {
            differ.store(true, std::memory_order_relaxed);
        }
    };
    // Comparing plain memory cannot throw: the loop's result is always true.
    static_cast<void>(ParallelFor(0, int((count + block - 1) / block), compareBlocks));
    return !differ.load(std::memory_order_relaxed);
}
} // namespace

std::uint64_t StrandIdFoldMemo::Get(const UnsetVector<unsigned>& ids, Fold fold)
{
    std::lock_guard<std::mutex> guard(lock_);
    // The holder of the lock waits for its own parallel blocks only: it takes up no outer work that may ask for
    // the same lock.
    return tbb::this_task_arena::isolate([&] { return GetLocked(ids, fold); });
}

std::uint64_t StrandIdFoldMemo::GetLocked(const UnsetVector<unsigned>& ids, Fold fold)
{
    if (known_ && IdArraysEqual(keptIds_, ids))
    {
        return keptValue_;
    }
    known_ = false;
    const std::uint64_t value = fold(ids);
    ResizeUnset(keptIds_, ids.size());
    ParallelCopy(ids.data(), ids.size(), keptIds_.data());
    keptValue_ = value;
    known_ = true;
    return value;
}

} // namespace Hirsuvel
} // namespace Zantiv
