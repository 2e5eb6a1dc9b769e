// The transforms that take many strands' object-space points into their strand spaces, four or eight strands at a
// time: each is bit for bit what GetSpaceConversion(strandToObject, CoordinateSpace_Strand) gives for its strand.
#pragma once

#include "Private/Hair/HairRecords.h"
#include "Private/Lanes/LaneSet.h"

namespace Zantiv
{
namespace Hirsuvel
{

// The lane sets GetStrandSpaceConversions has.
constexpr unsigned strandSpaceConversionLaneSets = LaneSetBit(LaneSet::Sse2) | LaneSetBit(LaneSet::Avx2);

// out[k] = GetSpaceConversion(strandToObject[k], CoordinateSpace_Strand) for k in [0, count): rigid frames are
// inverted in groups with the same products and sums (eight at a time with Avx2, then four at a time), the others
// (and the last few) one at a time; lanes picks the widest set (or the widest below it that runs here), and every
// set gives the same bits. The arrays must not overlap; nothing happens for count <= 0. Never fails.
void GetStrandSpaceConversions(const StrandTransform* strandToObject, int count, StrandTransform* out,
                               LaneSet lanes = widestLaneSet);

} // namespace Hirsuvel
} // namespace Zantiv
