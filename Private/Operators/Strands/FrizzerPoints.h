// Placing frizzed points: each point pushed off its strand frame's origin along the frame's x and y axes by its two
// noise values times its amount, and the scaling of a batch's noise values into such offsets. Several points go through
// vector registers at once where the processor has them; every width gives the same points bit for bit.
#pragma once

#include "Private/Hair/HairRecords.h"
#include "Private/Lanes/LaneSet.h"

namespace Zantiv
{
namespace Hirsuvel
{

// The lane sets PlaceFrizzPoints has.
constexpr unsigned frizzPointLaneSets = allLaneSets;

// For every i below count: points[i] = origin + x axis * (a * noiseA[i]) + y axis * (a * noiseB[i]) with
// a = strandAmount * factors[i] and the axes and origin of frames[i], summed in that order; the origin alone where
// a < 0.00001 (NaN amounts place the sum). Nothing past points[count - 1] is written. Whole groups of points go
// through the lanes of the given set (or the widest below it that runs here; by default the widest), the rest
// through narrower ones; every set gives the same bits. Never fails.
void PlaceFrizzPoints(const StrandTransform* frames, int count, float strandAmount, const float* factors,
                      const float* noiseA, const float* noiseB, Vector3* points, LaneSet lanes = widestLaneSet);

// The length of a row of ScaleFrizzOffsets: the offsets of one point of every strand of a batch, side by side.
constexpr int frizzOffsetRowLength = 16;

// For every row i below count (frizzOffsetRowLength floats at x + i * frizzOffsetRowLength, and the same at y):
// x[i * frizzOffsetRowLength + k] = a * x[i * frizzOffsetRowLength + k], the same for y, with
// a = strandAmounts[k] * factors[i], a strand's noise values scaled into its offsets. True when any a is below
// 0.00001 (such points stay where they are; NaN amounts do not). The rows go through the lanes of the given set (or
// the widest below it that runs here; by default the widest); every set gives the same bits. Never fails.
bool ScaleFrizzOffsets(float* x, float* y, int count, const float* strandAmounts, const float* factors,
                       LaneSet lanes = widestLaneSet);

// The rows of ScaleFrizzOffsets from values kept strand by strand, and back: for every strand k below strandCount
// (at most frizzOffsetRowLength) and i below count, rows[i * frizzOffsetRowLength + k] = strands[k][i]
// (GatherFrizzOffsetRows) or strands[k][i] = rows[i * frizzOffsetRowLength + k] (ScatterFrizzOffsetRows). Nothing
// else is written. Four strands at a time go through 128-bit registers where the processor has them. Never fails.
void GatherFrizzOffsetRows(const float* const* strands, int strandCount, int count, float* rows);
void ScatterFrizzOffsetRows(const float* rows, int strandCount, int count, float* const* strands);

} // namespace Hirsuvel
} // namespace Zantiv
