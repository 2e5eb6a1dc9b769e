// Placing frizzed points: each point pushed off its strand frame's origin along the frame's x and y axes by its two
// noise values times its amount. Several points go through vector registers at once where the processor has them;
// every width gives the same points bit for bit.
#pragma once

#include "Private/Hair/HairRecords.h"

namespace Zantiv
{
namespace Hirsuvel
{

// How many points are placed at once: Plain is the point-by-point rule itself; Register puts a point's three
// components in one register (x86-64 processors); Four places four points through 512-bit registers (processors
// with AVX-512 F, VL and DQ).
enum class FrizzPointLanes
{
    Plain,
    Register,
    Four,
};

// Whether this processor runs FrizzPointLanes::Four (decided once).
bool FrizzPlacesFourPoints();

// For every i below count: points[i] = origin + x axis * (a * noiseA[i]) + y axis * (a * noiseB[i]) with
// a = strandAmount * factors[i] and the axes and origin of frames[i], summed in that order; the origin alone where
// a < 0.00001 (NaN amounts place the sum). Nothing past points[count - 1] is written. Takes the given lanes, or the
// widest below them that the processor has. Never fails.
void PlaceFrizzPoints(const StrandTransform* frames, int count, float strandAmount, const float* factors,
                      const float* noiseA, const float* noiseB, Vector3* points,
                      FrizzPointLanes lanes = FrizzPointLanes::Four);

} // namespace Hirsuvel
} // namespace Zantiv
