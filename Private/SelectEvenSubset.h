// SelectEvenSubset: deterministic thinning of a list, choosing a share of its entries spread evenly over their
// order (the middle first, then the middles of the halves, and so on).
#pragma once

#include <cmath>
#include <deque>
#include <utility>

namespace Zantiv
{
namespace Hirsuvel
{

// Reorders values[0 .. count) so that its first k = floor(count x fraction) entries (single precision) are the
// chosen subset, and returns k (fewer when the bisection runs out of intervals first). Never fails; a fraction of
// 0 or below chooses nothing.
template <typename Count>
Count SelectEvenSubset(int* values, Count count, float fraction)
{
    const float wanted = std::floor(float(count) * fraction);
    const long long k = wanted > 0.0f ? static_cast<long long>(wanted) : 0;
    std::deque<std::pair<long long, long long>> intervals;
    intervals.emplace_back(0, static_cast<long long>(count));
    long long i = 0;
    for (; i < k && !intervals.empty(); ++i)
    {
        long long lo = intervals.front().first;
        const long long hi = intervals.front().second;
        lo = lo > i ? lo : i;
        if (lo < hi)
        {
            long long mid = static_cast<long long>(std::ceil(float(hi + lo - 1) * 0.5f));
            // Single precision can round past the interval of a huge list.
            mid = mid < lo ? lo : (mid >= hi ? hi - 1 : mid);
            std::swap(values[i], values[mid]);
            if (lo < mid)
            {
                intervals.emplace_back(lo, mid);
            }
            if (mid < hi)
            {
                intervals.emplace_back(mid, hi);
            }
        }
        intervals.pop_front();
    }
    return static_cast<Count>(i);
}

} // namespace Hirsuvel
} // namespace Zantiv
