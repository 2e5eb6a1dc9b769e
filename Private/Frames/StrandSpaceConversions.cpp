// Strand-space conversions of many strands, four or eight at a time.
#include "Private/Frames/StrandSpaceConversions.h"

#include "Private/Hair/Utilities.h"
#include "Private/Lanes/TargetFunctions.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Zantiv
{
namespace Hirsuvel
{

#if defined(__SSE2__)

namespace
{
static_assert(sizeof(StrandTransform) == 12 * sizeof(float), "frames are four packed columns of three floats");

// Entry k (column by column) of four frames, frame j in lane j.
struct ConversionLanes
{
    __m128 entry[12];
};

ConversionLanes LoadConversionLanes(const StrandTransform* frames)
{
    ConversionLanes lanes;
    for (int quarter = 0; quarter < 3; ++quarter)
    {
        __m128 rows[4];
        for (int j = 0; j < 4; ++j)
        {
            rows[j] = _mm_loadu_ps(frames[j].data() + 4 * quarter);
        }
        _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
        for (int k = 0; k < 4; ++k)
        {
            lanes.entry[4 * quarter + k] = rows[k];
        }
    }
    return lanes;
}

void StoreConversionLanes(const ConversionLanes& lanes, StrandTransform* frames)
{
    for (int quarter = 0; quarter < 3; ++quarter)
    {
        __m128 rows[4] = {lanes.entry[4 * quarter], lanes.entry[4 * quarter + 1], lanes.entry[4 * quarter + 2],
                          lanes.entry[4 * quarter + 3]};
        _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
        for (int j = 0; j < 4; ++j)
        {
            _mm_storeu_ps(frames[j].data() + 4 * quarter, rows[j]);
        }
    }
}

// A bit per lane whose frame the four-lane inversion does not give as GetSpaceConversion does: one with an axis
// whose squared length differs from 1 by more than 1e-5 (inverted in full). An axis of exactly zero (repaired
// first) is one of them.
int ConversionLanesTakenAlone(const ConversionLanes& frame)
{
    const __m128 signBit = _mm_set1_ps(-0.0f);
    __m128 alone = _mm_setzero_ps();
    for (int axis = 0; axis < 3; ++axis)
    {
        const __m128 x = frame.entry[3 * axis];
        const __m128 y = frame.entry[3 * axis + 1];
        const __m128 z = frame.entry[3 * axis + 2];
        // Summed as Vector3 sums from zero: adding a square (never -0) to +0 changes nothing, so the sum starts at
        // the first square.
        const __m128 lengthSquared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z));
        const __m128 off = _mm_andnot_ps(signBit, _mm_sub_ps(lengthSquared, _mm_set1_ps(1.0f)));
        alone = _mm_or_ps(alone, _mm_cmpgt_ps(off, _mm_set1_ps(1e-5f)));
    }
    return _mm_movemask_ps(alone);
}

// The rigid inverse of four frames: transposed axes, the translation rotated back and negated.
ConversionLanes InvertRigidConversionLanes(const ConversionLanes& frame)
{
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128* e = frame.entry;
    ConversionLanes inverse;
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            inverse.entry[3 * column + row] = e[3 * row + column];
        }
        const __m128 rotated =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(e[3 * column], e[9]), _mm_mul_ps(e[3 * column + 1], e[10])),
                       _mm_mul_ps(e[3 * column + 2], e[11]));
        inverse.entry[9 + column] = _mm_xor_ps(rotated, signBit);
    }
    return inverse;
}

// Groups of four frames from first on, while a whole group is left; returns where the groups end.
int ConvertFourAtATime(const StrandTransform* strandToObject, int first, int count, StrandTransform* out)
{
    int k = first;
    for (; k + 4 <= count; k += 4)
    {
        const ConversionLanes frames = LoadConversionLanes(strandToObject + k);
        StoreConversionLanes(InvertRigidConversionLanes(frames), out + k);
        for (int alone = ConversionLanesTakenAlone(frames); alone != 0; alone &= alone - 1)
        {
            const int j = k + __builtin_ctz(unsigned(alone));
            out[j] = GetSpaceConversion(strandToObject[j], CoordinateSpace_Strand);
        }
    }
    return k;
}

// The set each one asked for gives here (a namespace-scope object: see LaneSetChoices).
const LaneSetChoices strandSpaceConversionChoices(strandSpaceConversionLaneSets);

} // namespace

#if defined(__x86_64__)
#include "Private/Frames/StrandSpaceConversionsAvx2.inc"
#endif

void GetStrandSpaceConversions(const StrandTransform* strandToObject, int count, StrandTransform* out, LaneSet lanes)
{
    int k = 0;
#if defined(__x86_64__)
    if (strandSpaceConversionChoices[lanes] == LaneSet::Avx2)
    {
        k = Avx2StrandSpaceConversions::ConvertEightAtATime(strandToObject, count, out);
    }
#endif
    if (strandSpaceConversionChoices[lanes] != LaneSet::One)
    {
        k = ConvertFourAtATime(strandToObject, k, count, out);
    }
    for (; k < count; ++k)
    {
        out[k] = GetSpaceConversion(strandToObject[k], CoordinateSpace_Strand);
    }
}

#else

void GetStrandSpaceConversions(const StrandTransform* strandToObject, int count, StrandTransform* out, LaneSet lanes)
{
    static_cast<void>(lanes);
    for (int k = 0; k < count; ++k)
    {
        out[k] = GetSpaceConversion(strandToObject[k], CoordinateSpace_Strand);
    }
}

#endif

} // namespace Hirsuvel
} // namespace Zantiv
