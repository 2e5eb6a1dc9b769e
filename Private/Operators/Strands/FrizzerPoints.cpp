#include "Private/Operators/Strands/FrizzerPoints.h"

#include "Private/Lanes/TargetFunctions.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
static_assert(sizeof(StrandTransform) == 12 * sizeof(float) && sizeof(Vector3) == 3 * sizeof(float),
              "frames and points are packed floats");

// The threshold below which a point stays on its frame's origin.
constexpr float frizzPointMinimumAmount = 0.00001f;

void PlacePlainFrizzPoints(const StrandTransform* frames, int count, float strandAmount, const float* factors,
                           const float* noiseA, const float* noiseB, Vector3* points)
{
    for (int i = 0; i < count; ++i)
    {
        const StrandTransform& frame = frames[i];
        const float a = strandAmount * factors[i];
        const Vector3 origin = frame.column(3);
        points[i] = a < frizzPointMinimumAmount
                        ? origin
                        : origin + frame.column(0) * (a * noiseA[i]) + frame.column(1) * (a * noiseB[i]);
    }
}

#if defined(__SSE2__)
// A point's three components in one register (the same operations per component); the last point is written
// without touching what follows it.
void PlaceFrizzPointRegisters(const StrandTransform* frames, int count, float strandAmount, const float* factors,
                              const float* noiseA, const float* noiseB, Vector3* points)
{
    for (int i = 0; i < count; ++i)
    {
        const float* frame = &frames[i](0, 0);
        const float a = strandAmount * factors[i];
        // The origin from the frame's last four floats (z of the third axis first): no read past the frame.
        const __m128 tail = _mm_loadu_ps(frame + 8);
        __m128 point = _mm_shuffle_ps(tail, tail, _MM_SHUFFLE(3, 3, 2, 1));
        if (!(a < frizzPointMinimumAmount))
        {
            const __m128 xAxis = _mm_loadu_ps(frame);
            const __m128 yAxis = _mm_loadu_ps(frame + 3);
            point = _mm_add_ps(point, _mm_mul_ps(xAxis, _mm_set1_ps(a * noiseA[i])));
            point = _mm_add_ps(point, _mm_mul_ps(yAxis, _mm_set1_ps(a * noiseB[i])));
        }
        float* out = &points[i][0];
        if (i + 1 < count)
        {
            // The fourth lane lands on the next point's x, written in the next step.
            _mm_storeu_ps(out, point);
        }
        else
        {
            _mm_storel_pi(reinterpret_cast<__m64*>(out), point);
            _mm_store_ss(out + 2, _mm_shuffle_ps(point, point, _MM_SHUFFLE(2, 2, 2, 2)));
        }
    }
}
#endif

#if defined(__x86_64__)
ZANTIV_BEGIN_AVX512_FUNCTIONS

// Four points in twelve lanes of one register: lane l holds component l % 3 of point l / 3. The four frames (48
// floats) come in three registers; each of the origins, x axes and y axes is gathered from them by one two-source
// permute of the first two and one masked permute of the third.
__attribute__((always_inline)) inline __m512 GatherFrizzFrameColumn(__m512 first, __m512 second, __m512 third,
                                                                    __m512i fromFirstTwo, __mmask16 fromThird,
                                                                    __m512i inThird)
{
    return _mm512_mask_permutexvar_ps(_mm512_permutex2var_ps(first, fromFirstTwo, second), fromThird, inThird, third);
}

// The points below count that fill groups of four; returns how many it placed.
int PlaceFrizzPointQuads(const StrandTransform* frames, int count, float strandAmount, const float* factors,
                         const float* noiseA, const float* noiseB, Vector3* points)
{
    const __m512i originFirstTwo = _mm512_setr_epi32(9, 10, 11, 21, 22, 23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m512i originThird = _mm512_setr_epi32(0, 0, 0, 0, 0, 0, 1, 2, 3, 13, 14, 15, 0, 0, 0, 0);
    const __m512i xFirstTwo = _mm512_setr_epi32(0, 1, 2, 12, 13, 14, 24, 25, 26, 0, 0, 0, 0, 0, 0, 0);
    const __m512i xThird = _mm512_setr_epi32(0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 5, 6, 0, 0, 0, 0);
    const __m512i yFirstTwo = _mm512_setr_epi32(3, 4, 5, 15, 16, 17, 27, 28, 29, 0, 0, 0, 0, 0, 0, 0);
    const __m512i yThird = _mm512_setr_epi32(0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9, 0, 0, 0, 0);
    const __m512i pointOfLane = _mm512_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3);
    // The lanes of the points whose amount is not below the threshold, by the four points' comparison bits.
    static const __mmask16 lanesOfPoints[16] = {0x000, 0x007, 0x038, 0x03f, 0x1c0, 0x1c7, 0x1f8, 0x1ff,
                                                0xe00, 0xe07, 0xe38, 0xe3f, 0xfc0, 0xfc7, 0xff8, 0xfff};
    // The step permutes name their mask of all lanes: the unmasked form of GCC's headers starts from a
    // self-initialised register, which its uninitialised-use check reports.
    const __mmask16 all = 0xffff;
    const __m128 amounts = _mm_set1_ps(strandAmount);
    const __m128 threshold = _mm_set1_ps(frizzPointMinimumAmount);
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const float* frame = &frames[i](0, 0);
        const __m512 first = _mm512_loadu_ps(frame);
        const __m512 second = _mm512_loadu_ps(frame + 16);
        const __m512 third = _mm512_loadu_ps(frame + 32);
        const __m128 a = _mm_mul_ps(amounts, _mm_loadu_ps(factors + i));
        const __m512 stepA = _mm512_maskz_permutexvar_ps(
            all, pointOfLane, _mm512_zextps128_ps512(_mm_mul_ps(a, _mm_loadu_ps(noiseA + i))));
        const __m512 stepB = _mm512_maskz_permutexvar_ps(
            all, pointOfLane, _mm512_zextps128_ps512(_mm_mul_ps(a, _mm_loadu_ps(noiseB + i))));
        // Not below the threshold, NaN included.
        const __mmask16 moved = lanesOfPoints[_mm_cmp_ps_mask(a, threshold, _CMP_NLT_UQ) & 0xf];
        const __m512 origin = GatherFrizzFrameColumn(first, second, third, originFirstTwo, 0x0fc0, originThird);
        const __m512 xAxis = GatherFrizzFrameColumn(first, second, third, xFirstTwo, 0x0e00, xThird);
        const __m512 yAxis = GatherFrizzFrameColumn(first, second, third, yFirstTwo, 0x0e00, yThird);
        const __m512 sum =
            _mm512_add_ps(_mm512_add_ps(origin, _mm512_mul_ps(xAxis, stepA)), _mm512_mul_ps(yAxis, stepB));
        _mm512_mask_storeu_ps(&points[i][0], 0x0fff, _mm512_mask_mov_ps(origin, moved, sum));
    }
    return i;
}

ZANTIV_END_TARGET_FUNCTIONS
#endif
} // namespace

bool FrizzPlacesFourPoints()
{
    static const bool four = UsesAvx512();
    return four;
}

void PlaceFrizzPoints(const StrandTransform* frames, int count, float strandAmount, const float* factors,
                      const float* noiseA, const float* noiseB, Vector3* points, FrizzPointLanes lanes)
{
    int i = 0;
#if defined(__x86_64__)
    if (lanes == FrizzPointLanes::Four && FrizzPlacesFourPoints())
    {
        i = PlaceFrizzPointQuads(frames, count, strandAmount, factors, noiseA, noiseB, points);
    }
#endif
#if defined(__SSE2__)
    if (lanes != FrizzPointLanes::Plain)
    {
        PlaceFrizzPointRegisters(frames + i, count - i, strandAmount, factors + i, noiseA + i, noiseB + i, points + i);
        return;
    }
#endif
    PlacePlainFrizzPoints(frames + i, count - i, strandAmount, factors + i, noiseA + i, noiseB + i, points + i);
}

} // namespace Hirsuvel
} // namespace Zantiv
