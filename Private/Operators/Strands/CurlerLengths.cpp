#include "Private/Operators/Strands/CurlerLengths.h"

#include "Private/Lanes/TargetFunctions.h"

#include <algorithm>
#include <cmath>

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

float CurlStrandLength(const Vector3* points, int count)
{
    double length = 0.0;
    for (int i = 1; i < count; ++i)
    {
        length += std::sqrt(double((points[i] - points[i - 1]).lengthSquared()));
    }
    return float(length);
}

namespace
{
#if defined(__SSE2__)
// Point i of four strands, one coordinate to a register (x, y, z; the fourth lane unused). The last point of a
// strand is read by its three floats alone, the others with the float after them.
inline void LoadFourCurlStrandPoints(const Vector3* const* points, int i, bool last, __m128 (&out)[3])
{
    __m128 lanes[4];
    for (int k = 0; k < 4; ++k)
    {
        const float* p = points[k][i].data();
        lanes[k] = last ? _mm_setr_ps(p[0], p[1], p[2], 0.0f) : _mm_loadu_ps(p);
    }
    _MM_TRANSPOSE4_PS(lanes[0], lanes[1], lanes[2], lanes[3]);
    out[0] = lanes[0];
    out[1] = lanes[1];
    out[2] = lanes[2];
}

// CurlStrandLength of four strands of count >= 2 points each, written to lengths[0 .. 3]: their squared segment
// lengths four to a register, the double-precision roots and sums two to a register.
void MeasureFourCurlStrands(const Vector3* const* points, int count, float* lengths)
{
    __m128d first = _mm_setzero_pd();
    __m128d second = _mm_setzero_pd();
    __m128 previous[3];
    LoadFourCurlStrandPoints(points, 0, false, previous);
    for (int i = 1; i < count; ++i)
    {
        __m128 current[3];
        LoadFourCurlStrandPoints(points, i, i + 1 == count, current);
        const __m128 dx = _mm_sub_ps(current[0], previous[0]);
        const __m128 dy = _mm_sub_ps(current[1], previous[1]);
        const __m128 dz = _mm_sub_ps(current[2], previous[2]);
        // The squared length as Vector3::lengthSquared sums it: from zero, x, y, then z.
        const __m128 square = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(dx, dx)), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
        first = _mm_add_pd(first, _mm_sqrt_pd(_mm_cvtps_pd(square)));
        second = _mm_add_pd(second, _mm_sqrt_pd(_mm_cvtps_pd(_mm_movehl_ps(square, square))));
        previous[0] = current[0];
        previous[1] = current[1];
        previous[2] = current[2];
    }
    alignas(16) double sums[4];
    _mm_store_pd(sums, first);
    _mm_store_pd(sums + 2, second);
    for (int k = 0; k < 4; ++k)
    {
        lengths[k] = float(sums[k]);
    }
}
#else
void MeasureFourCurlStrands(const Vector3* const* points, int count, float* lengths)
{
    for (int k = 0; k < 4; ++k)
    {
        lengths[k] = CurlStrandLength(points[k], count);
    }
}
#endif

#if defined(__x86_64__)
// Eight strands at once where the processor has AVX2: the double-precision square roots go four to a register,
// which this processor family runs at the rate of two. No fused multiply-add is enabled.
ZANTIV_BEGIN_AVX2_FUNCTIONS
// Point i of eight strands, as LoadFourCurlStrandPoints: strands k and k + 4 share a row, the rows transposed
// half by half.
inline __attribute__((always_inline)) void LoadEightCurlStrandPoints(const Vector3* const* points, int i, bool last,
                                                                     __m256 (&out)[3])
{
    __m256 rows[4];
    for (int k = 0; k < 4; ++k)
    {
        const float* low = points[k][i].data();
        const float* high = points[k + 4][i].data();
        const __m128 lowRow = last ? _mm_setr_ps(low[0], low[1], low[2], 0.0f) : _mm_loadu_ps(low);
        const __m128 highRow = last ? _mm_setr_ps(high[0], high[1], high[2], 0.0f) : _mm_loadu_ps(high);
        rows[k] = _mm256_insertf128_ps(_mm256_castps128_ps256(lowRow), highRow, 1);
    }
    const __m256 xy01 = _mm256_unpacklo_ps(rows[0], rows[1]);
    const __m256 zw01 = _mm256_unpackhi_ps(rows[0], rows[1]);
    const __m256 xy23 = _mm256_unpacklo_ps(rows[2], rows[3]);
    const __m256 zw23 = _mm256_unpackhi_ps(rows[2], rows[3]);
    out[0] = _mm256_shuffle_ps(xy01, xy23, _MM_SHUFFLE(1, 0, 1, 0));
    out[1] = _mm256_shuffle_ps(xy01, xy23, _MM_SHUFFLE(3, 2, 3, 2));
    out[2] = _mm256_shuffle_ps(zw01, zw23, _MM_SHUFFLE(1, 0, 1, 0));
}

// CurlStrandLength of eight strands of count >= 2 points each, written to lengths[0 .. 7].
void MeasureEightCurlStrands(const Vector3* const* points, int count, float* lengths)
{
    __m256d low = _mm256_setzero_pd();
    __m256d high = _mm256_setzero_pd();
    __m256 previous[3];
    LoadEightCurlStrandPoints(points, 0, false, previous);
    for (int i = 1; i < count; ++i)
    {
        __m256 current[3];
        LoadEightCurlStrandPoints(points, i, i + 1 == count, current);
        const __m256 dx = _mm256_sub_ps(current[0], previous[0]);
        const __m256 dy = _mm256_sub_ps(current[1], previous[1]);
        const __m256 dz = _mm256_sub_ps(current[2], previous[2]);
        // The squared length as Vector3::lengthSquared sums it: from zero, x, y, then z.
        const __m256 square = _mm256_add_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_setzero_ps(), _mm256_mul_ps(dx, dx)), _mm256_mul_ps(dy, dy)),
            _mm256_mul_ps(dz, dz));
        low = _mm256_add_pd(low, _mm256_sqrt_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(square))));
        high = _mm256_add_pd(high, _mm256_sqrt_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(square, 1))));
        previous[0] = current[0];
        previous[1] = current[1];
        previous[2] = current[2];
    }
    alignas(32) double sums[8];
    _mm256_store_pd(sums, low);
    _mm256_store_pd(sums + 4, high);
    for (int k = 0; k < 8; ++k)
    {
        lengths[k] = float(sums[k]);
    }
}
ZANTIV_END_TARGET_FUNCTIONS
#endif

// How many strands from first on have count points, up to limit.
int CurlRunLength(const int* counts, int first, int limit, int count)
{
    int run = 0;
    while (run < limit && counts[first + run] == count)
    {
        ++run;
    }
    return run;
}
} // namespace

bool CurlMeasuresEightLanes()
{
    return UsesAvx2();
}

void MeasureCurlStrands(const Vector3* const* points, const int* counts, int strandCount, float* lengths,
                        CurlLengthLanes lanes)
{
#if defined(__x86_64__)
    const bool eight = lanes == CurlLengthLanes::Eight && CurlMeasuresEightLanes();
#else
    const bool eight = false;
#endif
    const bool four = lanes != CurlLengthLanes::One;
    int s = 0;
    while (s < strandCount)
    {
        const int count = counts[s];
        if (count < 2)
        {
            ++s;
            continue;
        }
        const int run = CurlRunLength(counts, s, four ? std::min(strandCount - s, eight ? 8 : 4) : 1, count);
#if defined(__x86_64__)
        if (eight && run == 8)
        {
            MeasureEightCurlStrands(points + s, count, lengths + s);
            s += 8;
            continue;
        }
#endif
        if (run >= 4)
        {
            MeasureFourCurlStrands(points + s, count, lengths + s);
            s += 4;
            continue;
        }
        lengths[s] = CurlStrandLength(points[s], count);
        ++s;
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
