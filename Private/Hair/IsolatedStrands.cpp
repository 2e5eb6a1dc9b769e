#include "Private/Hair/IsolatedStrands.h"

#include "Private/SelectEvenSubset.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace Zantiv
{
namespace Hirsuvel
{

bool IsolatedStrands::GetVisibleStrands(const IHair& hair, std::vector<int>& visibleStrands, float isolatedRate,
                                        float culledRate) const
{
    if (isolatedStrandIds.empty())
    {
        return false;
    }
    const int strandCount = hair.GetStrandCount();

    // The isolated strands in the set's order; ids the hair no longer has are dropped.
    const std::vector<unsigned> ids(isolatedStrandIds.begin(), isolatedStrandIds.end());
    std::vector<int> indices(ids.size(), -1);
    if (hair.HasStrandIds())
    {
        hair.GetStrandIndices(ids.data(), int(ids.size()), indices.data());
    }
    else
    {
        for (std::size_t k = 0; k < ids.size(); ++k)
        {
            indices[k] = ids[k] < unsigned(std::max(strandCount, 0)) ? int(ids[k]) : -1;
        }
    }
    const std::size_t start = visibleStrands.size();
    for (int index : indices)
    {
        if (index >= 0)
        {
            visibleStrands.push_back(index);
        }
    }
    if (isolatedRate < 1.0f)
    {
        const int listed = int(visibleStrands.size() - start);
        const int kept = SelectEvenSubset(visibleStrands.data() + start, listed, isolatedRate);
        visibleStrands.resize(start + std::size_t(std::max(kept, 0)));
    }

    if (culledRate > 0.0f)
    {
        const float share = std::floor(float(strandCount - int(isolatedStrandIds.size())) * culledRate);
        const long long wanted = share > 0.0f ? static_cast<long long>(share) : 0;
        if (wanted > 0)
        {
            std::deque<std::pair<int, int>> intervals;
            intervals.emplace_back(0, strandCount);
            long long appended = 0;
            while (!intervals.empty() && appended < wanted)
            {
                const int lo = intervals.front().first;
                const int hi = intervals.front().second;
                intervals.pop_front();
                // Single precision as stored layouts expect; kept inside the interval for huge ranges.
                const int l = std::clamp(int(std::ceil(float(hi + lo - 1) * 0.5f)), lo, hi - 1);
                unsigned id = unsigned(l);
                if (hair.HasStrandIds() && !hair.GetStrandIds(l, 1, &id))
                {
                    id = unsigned(l);
                }
                if (isolatedStrandIds.count(id) == 0)
                {
                    visibleStrands.push_back(l);
                    ++appended;
                }
                if (lo < l)
                {
                    intervals.emplace_back(lo, l);
                }
                if (l + 1 < hi)
                {
                    intervals.emplace_back(l + 1, hi);
                }
            }
        }
    }
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
