// The lengths curl scales its waves by: a strand's segment lengths in double precision, summed in order from the root
// and rounded to float. Strands of one point count that follow one another are measured side by side in vector lanes
// (four to a register, or eight where the processor has AVX2), each lane summing its own strand's segments in the
// same order, so every strand gets the length it gets on its own.
#pragma once

#include "Private/Hair/HairRecords.h"

namespace Zantiv
{
namespace Hirsuvel
{

// The length of a polyline of count >= 2 points.
float CurlStrandLength(const Vector3* points, int count);

// How many strands of one point count are measured at once: one, four (any x86-64 processor) or eight (processors
// with AVX2). All give the same lengths bit for bit.
enum class CurlLengthLanes
{
    One,
    Four,
    Eight,
};

// Whether this processor runs the eight-lane measure (decided once).
bool CurlMeasuresEightLanes();

// The length of every strand k < strandCount (counts[k] points from points[k]) into lengths[k]; strands of fewer than
// two points keep what lengths holds for them. Runs of strands of one point count go through the given lanes, or the
// widest below them that the processor has. Never fails.
void MeasureCurlStrands(const Vector3* const* points, const int* counts, int strandCount, float* lengths,
                        CurlLengthLanes lanes = CurlLengthLanes::Eight);

} // namespace Hirsuvel
} // namespace Zantiv
