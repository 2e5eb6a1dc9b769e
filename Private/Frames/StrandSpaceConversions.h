// The transforms that take many strands' object-space points into their strand spaces, four strands at a time:
// each is bit for bit what GetSpaceConversion(strandToObject, CoordinateSpace_Strand) gives for its strand.
#pragma once

#include "Private/Hair/HairRecords.h"

namespace Zantiv
{
namespace Hirsuvel
{

// out[k] = GetSpaceConversion(strandToObject[k], CoordinateSpace_Strand) for k in [0, count): rigid frames are
// inverted four at a time with the same products and sums, the others (and the last count % 4) one at a time. The
// arrays must not overlap; nothing happens for count <= 0. Never fails.
void GetStrandSpaceConversions(const StrandTransform* strandToObject, int count, StrandTransform* out);

} // namespace Hirsuvel
} // namespace Zantiv
