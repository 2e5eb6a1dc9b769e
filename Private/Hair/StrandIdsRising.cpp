#include "Private/Hair/StrandIdsRising.h"

#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// Ids a block of the parallel reading.
constexpr int RisingBlock = 1 << 15;

// Whether ids[begin, end) rise strictly, each also above the id before begin.
bool RisesStrictly(const unsigned* ids, long long begin, long long end)
{
    for (long long i = std::max(begin, 1LL); i < end; ++i)
    {
        if (ids[i] <= ids[i - 1])
        {
            return false;
        }
    }
    return true;
}
} // namespace

bool StrandIdsRiseStrictly(Span<const unsigned> ids)
{
    const long long count = ids.size();
    if (count == 0)
    {
        return true;
    }
    if (ids[count - 1] == unsigned(-1))
    {
        return false;
    }
    const unsigned* const data = ids.data();
    if (count < 2LL * RisingBlock)
    {
        return RisesStrictly(data, 0, count);
    }
    std::atomic<bool> rising{true};
    const int blocks = int((count + RisingBlock - 1) / RisingBlock);
    // Reading plain values cannot throw.
    static_cast<void>(ParallelFor(0, blocks,
                                  [&](int firstBlock, int lastBlock)
                                  {
                                      const long long begin = (long long)(firstBlock)*RisingBlock;
                                      const long long end = std::min(count, (long long)(lastBlock)*RisingBlock);
                                      if (rising.load(std::memory_order_relaxed) && !RisesStrictly(data, begin, end))
                                      {
                                          rising.store(false, std::memory_order_relaxed);
                                      }
                                  }));
    return rising.load();
}

} // namespace Hirsuvel
} // namespace Zantiv
