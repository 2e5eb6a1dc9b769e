// The wave offsets of a curl batch whose strands all take one tabled wave with one amplitude each: every point's
// offset of every strand of the batch at once, several strands to a register (four, or eight with AVX2), each
// strand's products and sums in the order of its own wave, so that every lane set gives the same offsets.
#pragma once

#include "Private/Lanes/LaneSet.h"

namespace Zantiv
{
namespace Hirsuvel
{

// The offsets of one point of a batch, one per strand (the curl batch's lanes).
constexpr int curlWaveRowLanes = 16;

// The lane sets WriteCurlWaveRows has.
constexpr unsigned curlWaveRowLaneSets = LaneSetBit(LaneSet::Sse2) | LaneSetBit(LaneSet::Avx2);

// out[i curlWaveRowLanes + k] = (sines[i] amplitudes[k] magnitude + offset) - roots[k] for every point i in
// [first, last) and strand k < curlWaveRowLanes, in the lanes of the given set (or the widest below it that runs
// here; by default the widest). The other rows are left alone; nothing happens when first >= last. Never fails.
void WriteCurlWaveRows(const float* sines, const float* amplitudes, const float* roots, float magnitude, float offset,
                       int first, int last, float* out, LaneSet lanes = widestLaneSet);

} // namespace Hirsuvel
} // namespace Zantiv
