// Whether strand ids rise strictly from first to last: such ids are distinct without a table, which the roots a
// generator numbers face by face always are.
#pragma once

#include "NativeTools/Span.h"

namespace Zantiv
{
namespace Hirsuvel
{

// True when every id is above the one before it and the last is not -1 ("no id"), so that the ids are distinct
// and none is -1; true for no ids. Long lists are read in parallel blocks. Never throws.
bool StrandIdsRiseStrictly(Span<const unsigned> ids);

} // namespace Hirsuvel
} // namespace Zantiv
