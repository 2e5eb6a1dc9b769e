// The lengths curl scales its waves by: a strand's segment lengths in double precision, summed in order from the root
// and rounded to float. Strands of one point count that follow one another are measured side by side in vector lanes
// (four to a register, or eight with AVX2), each lane summing its own strand's segments in the
// same order, so every strand gets the length it gets on its own.
#pragma once

#include "Private/Hair/HairRecords.h"
#include "Private/Lanes/LaneSet.h"

namespace Zantiv
{
namespace Hirsuvel
{

// The length of a polyline of count >= 2 points.
float CurlStrandLength(const Vector3* points, int count);

// The lane sets MeasureCurlStrands has.
constexpr unsigned curlLengthLaneSets = LaneSetBit(LaneSet::Sse2) | LaneSetBit(LaneSet::Avx2);

// The length of every strand k < strandCount (counts[k] points from points[k]) into lengths[k]; strands of fewer than
// two points keep what lengths holds for them. Runs of strands of one point count go through the lanes of the given
// set (or the widest below it that runs here; by default the widest), shorter runs through narrower ones; every set
// gives the same lengths bit for bit. Never fails.
void MeasureCurlStrands(const Vector3* const* points, const int* counts, int strandCount, float* lengths,
                        LaneSet lanes = widestLaneSet);

} // namespace Hirsuvel
} // namespace Zantiv
