// IsolatedStrands: the state of a hair node whose strands the isolate tool isolated, and the choice of the strands
// the node shows: the isolated ones (optionally thinned) followed by an evenly spread share of the others.
#pragma once

#include "Private/Hair/IHair.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IsolatedStrands
{
public:
    // The isolated strand ids (strand indices for a hair without ids); empty = nothing isolated.
    std::unordered_set<std::uint32_t> isolatedStrandIds;

    // False, with the list untouched, when nothing is isolated. Otherwise appends to visibleStrands (passed
    // empty) the indices of the isolated strands the hair still has, thinned to isolatedRate of them by
    // SelectEvenSubset when isolatedRate < 1, then, when culledRate > 0, floor((strand count - isolated id count)
    // x culledRate) other strands chosen by breadth-first bisection of the strand range; true. Deterministic.
    bool GetVisibleStrands(const IHair& hair, std::vector<int>& visibleStrands, float isolatedRate,
                           float culledRate) const;
};

} // namespace Hirsuvel
} // namespace Zantiv
