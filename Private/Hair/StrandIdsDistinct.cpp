#include "Private/Hair/StrandIdsDistinct.h"

#include "Private/Hair/StrandIdsRising.h"

#include "Private/ParallelFor.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
constexpr unsigned NoId = unsigned(-1);

// Ids a block of the parallel passes.
constexpr int IdBlock = 1 << 14;

// Runs body(begin, end) over [0, count) in blocks, on the calling thread for fewer than two; false when a block
// threw or stopped the loop by returning false.
template <typename Body>
bool RunInIdBlocks(std::int64_t count, const Body& body)
{
    if (count < 2 * IdBlock)
    {
        return body(std::int64_t(0), count);
    }
    std::atomic<bool> passed{true};
    const int blocks = int((count + IdBlock - 1) / IdBlock);
    bool ran = true;
    // Isolated: a caller holding a lock takes up no outer work while it waits.
    tbb::this_task_arena::isolate(
        [&]
        {
            ran = ParallelFor(
                0, blocks,
                [&](int firstBlock, int lastBlock)
                {
                    if (passed.load(std::memory_order_relaxed) &&
                        !body(std::int64_t(firstBlock) * IdBlock, std::min(count, std::int64_t(lastBlock) * IdBlock)))
                    {
                        passed.store(false, std::memory_order_relaxed);
                    }
                });
        });
    return ran && passed.load();
}

// An open-addressed set of ids (NoId marks an empty slot), filled from several threads at once.
class IdTable
{
public:
    explicit IdTable(std::int64_t capacity)
    {
        while ((std::int64_t(1) << bits_) < 2 * capacity)
        {
            ++bits_;
        }
        const std::int64_t size = std::int64_t(1) << bits_;
        // Default-initialised, not zeroed: the parallel pass below gives every slot its first value.
        slots_.reset(new std::atomic<unsigned>[std::size_t(size)]);
        mask_ = std::uint64_t(size) - 1u;
        RunInIdBlocks(size,
                      [&](std::int64_t begin, std::int64_t end)
                      {
                          for (std::int64_t k = begin; k < end; ++k)
                          {
                              slots_[std::size_t(k)].store(NoId, std::memory_order_relaxed);
                          }
                          return true;
                      });
    }

    // Enters the id; false when it was there already.
    bool Insert(unsigned id)
    {
        std::uint64_t slot = (std::uint64_t(id) * 0x9E3779B97F4A7C15ull) >> (64 - bits_);
        for (;;)
        {
            unsigned held = slots_[slot].load(std::memory_order_relaxed);
            if (held == NoId && slots_[slot].compare_exchange_strong(held, id, std::memory_order_relaxed))
            {
                return true;
            }
            if (held == id)
            {
                return false;
            }
            if (held != NoId)
            {
                slot = (slot + 1u) & mask_;
            }
        }
    }

private:
    int bits_ = 4;
    std::uint64_t mask_ = 0;
    std::unique_ptr<std::atomic<unsigned>[]> slots_;
};
} // namespace

bool StrandIdsStayDistinct(const unsigned* ids, std::size_t idCount, int first, Span<const unsigned> newIds)
{
    // A whole new set of rising ids (a generator's roots) needs no table.
    if (first == 0 && std::size_t(newIds.size()) == idCount && StrandIdsRiseStrictly(newIds))
    {
        return true;
    }
    const std::int64_t count = newIds.size();
    const std::int64_t end = std::int64_t(first) + count;
    const unsigned* const written = newIds.data();
    IdTable table(static_cast<std::int64_t>(idCount));
    // The new ids first, then the kept ids on both sides of the range: any id met twice is a clash.
    const bool newDistinct = RunInIdBlocks(count,
                                           [&](std::int64_t begin, std::int64_t last)
                                           {
                                               for (std::int64_t i = begin; i < last; ++i)
                                               {
                                                   if (written[i] == NoId || !table.Insert(written[i]))
                                                   {
                                                       return false;
                                                   }
                                               }
                                               return true;
                                           });
    if (!newDistinct)
    {
        return false;
    }
    const auto keptDistinct = [&](std::int64_t offset)
    {
        return [&, offset](std::int64_t begin, std::int64_t last)
        {
            for (std::int64_t i = begin + offset; i < last + offset; ++i)
            {
                if (ids[std::size_t(i)] != NoId && !table.Insert(ids[std::size_t(i)]))
                {
                    return false;
                }
            }
            return true;
        };
    };
    return RunInIdBlocks(first, keptDistinct(0)) && RunInIdBlocks(std::int64_t(idCount) - end, keptDistinct(end));
}

} // namespace Hirsuvel
} // namespace Zantiv
