// Whether a bulk write of strand ids leaves every id of a hair distinct, checked without the hair's id-to-index map:
// a hair that takes a whole new set of ids copies them and builds its map only when an id is looked up.
#pragma once

#include "NativeTools/Span.h"

#include <cstddef>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// True when writing newIds over ids[first, first + newIds.size()) gives a list whose ids are all distinct, none of
// the new ones -1 ("no id"; -1 outside the range is allowed, any number of times). Large lists are checked in
// parallel through a table of twice their size. The range must lie inside ids. Propagates allocation failures.
bool StrandIdsStayDistinct(const unsigned* ids, std::size_t idCount, int first, Span<const unsigned> newIds);

// The same for the ids of a vector of any allocator.
template <typename Allocator>
bool StrandIdsStayDistinct(const std::vector<unsigned, Allocator>& ids, int first, Span<const unsigned> newIds)
{
    return StrandIdsStayDistinct(ids.data(), ids.size(), first, newIds);
}

} // namespace Hirsuvel
} // namespace Zantiv
