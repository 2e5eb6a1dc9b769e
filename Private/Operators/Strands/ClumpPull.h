// Clump's plain pull of a strand towards its stem, taken as one run of coordinates: every coordinate moves towards
// the matching coordinate of the stem's origins by its own share, four coordinates to a register, or eight with AVX2;
// both give each coordinate exactly what the one-coordinate expression gives it.
#pragma once

#include "Private/Lanes/LaneSet.h"

namespace Zantiv
{
namespace Hirsuvel
{

// The lane sets PullTowardsStem has: the pull is written once as a loop over coordinates, which the compiler turns
// into 128-bit (baseline) and 256-bit (AVX2) code.
constexpr unsigned clumpPullLaneSets = LaneSetBit(LaneSet::Sse2) | LaneSetBit(LaneSet::Avx2);

// coordinates[f] = coordinates[f] + (centres[f] - coordinates[f]) * pull(f) for f in [0, count), with
// pull(f) = amounts[f] * mapAmount * amount (added left to right), or 1 * mapAmount * amount without amounts, in the
// lanes of the given set (or the widest below it that runs here; by default the widest). The runs must not overlap.
// Nothing happens for count <= 0; never fails.
void PullTowardsStem(float* coordinates, const float* centres, const float* amounts, float mapAmount, float amount,
                     int count, LaneSet lanes = widestLaneSet);

} // namespace Hirsuvel
} // namespace Zantiv
