#include "Private/Operators/Strands/FrizzerPoints.h"

#include "Private/Lanes/Avx2Lanes.h"
#include "Private/Lanes/Avx2PairLanes.h"
#include "Private/Lanes/Avx512Lanes.h"
#include "Private/Lanes/Sse2Lanes.h"

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The set each one asked for gives here (a namespace-scope object: see LaneSetChoices).
const LaneSetChoices frizzPointChoices(frizzPointLaneSets);
} // namespace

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

bool ScalePlainFrizzOffsets(float* x, float* y, int count, const float* strandAmounts, const float* factors)
{
    bool below = false;
    for (int i = 0; i < count; ++i)
    {
        float* rowX = x + std::size_t(i) * frizzOffsetRowLength;
        float* rowY = y + std::size_t(i) * frizzOffsetRowLength;
        for (int k = 0; k < frizzOffsetRowLength; ++k)
        {
            const float a = strandAmounts[k] * factors[i];
            rowX[k] = a * rowX[k];
            rowY[k] = a * rowY[k];
            below |= a < frizzPointMinimumAmount;
        }
    }
    return below;
}

} // namespace

#if defined(__x86_64__)
namespace Sse2FrizzerPoints
{
using namespace Sse2Lanes;
#include "Private/Operators/Strands/FrizzerPointLanes.inc"
} // namespace Sse2FrizzerPoints

ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace Avx2FrizzerPoints
{
using namespace Avx2Lanes;
#include "Private/Operators/Strands/FrizzerPointLanes.inc"
} // namespace Avx2FrizzerPoints

namespace Avx2PairFrizzerPoints
{
using namespace Avx2PairLanes;
#include "Private/Operators/Strands/FrizzerPointLanes.inc"
} // namespace Avx2PairFrizzerPoints
ZANTIV_END_TARGET_FUNCTIONS

ZANTIV_BEGIN_AVX512_FUNCTIONS
namespace Avx512FrizzerPoints
{
using namespace Avx512Lanes;
#include "Private/Operators/Strands/FrizzerPointLanes.inc"
} // namespace Avx512FrizzerPoints
ZANTIV_END_TARGET_FUNCTIONS
#endif

void PlaceFrizzPoints(const StrandTransform* frames, int count, float strandAmount, const float* factors,
                      const float* noiseA, const float* noiseB, Vector3* points, LaneSet lanes)
{
    int i = 0;
#if defined(__x86_64__)
    // Whole groups in the widest set chosen, what is left in narrower ones, the last few points one by one.
    const auto place =
        [&](int (*groups)(const StrandTransform*, int, float, const float*, const float*, const float*, Vector3*))
    { i += groups(frames + i, count - i, strandAmount, factors + i, noiseA + i, noiseB + i, points + i); };
    switch (frizzPointChoices[lanes])
    {
    case LaneSet::Avx512:
        place(Avx512FrizzerPoints::PlaceFrizzPointGroups);
        place(Avx2FrizzerPoints::PlaceFrizzPointGroups);
        place(Sse2FrizzerPoints::PlaceFrizzPointGroups);
        break;
    case LaneSet::Avx2Pair:
        place(Avx2PairFrizzerPoints::PlaceFrizzPointGroups);
        [[fallthrough]];
    case LaneSet::Avx2:
        place(Avx2FrizzerPoints::PlaceFrizzPointGroups);
        [[fallthrough]];
    case LaneSet::Sse2:
        place(Sse2FrizzerPoints::PlaceFrizzPointGroups);
        break;
    default:
        break;
    }
#else
    static_cast<void>(lanes);
#endif
    PlacePlainFrizzPoints(frames + i, count - i, strandAmount, factors + i, noiseA + i, noiseB + i, points + i);
}

bool ScaleFrizzOffsets(float* x, float* y, int count, const float* strandAmounts, const float* factors, LaneSet lanes)
{
#if defined(__x86_64__)
    switch (frizzPointChoices[lanes])
    {
    case LaneSet::Avx512:
        return Avx512FrizzerPoints::ScaleFrizzOffsetRows(x, y, count, strandAmounts, factors);
    case LaneSet::Avx2Pair:
        return Avx2PairFrizzerPoints::ScaleFrizzOffsetRows(x, y, count, strandAmounts, factors);
    case LaneSet::Avx2:
        return Avx2FrizzerPoints::ScaleFrizzOffsetRows(x, y, count, strandAmounts, factors);
    case LaneSet::Sse2:
        return Sse2FrizzerPoints::ScaleFrizzOffsetRows(x, y, count, strandAmounts, factors);
    default:
        break;
    }
#else
    static_cast<void>(lanes);
#endif
    return ScalePlainFrizzOffsets(x, y, count, strandAmounts, factors);
}

void GatherFrizzOffsetRows(const float* const* strands, int strandCount, int count, float* rows)
{
    constexpr std::size_t row = frizzOffsetRowLength;
    int k = 0;
#if defined(__x86_64__)
    // Four points of four strands at a time, transposed into four rows.
    for (; k + 4 <= strandCount; k += 4)
    {
        int i = 0;
        for (; i + 4 <= count; i += 4)
        {
            __m128 a = _mm_loadu_ps(strands[k] + i);
            __m128 b = _mm_loadu_ps(strands[k + 1] + i);
            __m128 c = _mm_loadu_ps(strands[k + 2] + i);
            __m128 d = _mm_loadu_ps(strands[k + 3] + i);
            _MM_TRANSPOSE4_PS(a, b, c, d);
            float* out = rows + std::size_t(i) * row + std::size_t(k);
            _mm_storeu_ps(out, a);
            _mm_storeu_ps(out + row, b);
            _mm_storeu_ps(out + 2 * row, c);
            _mm_storeu_ps(out + 3 * row, d);
        }
        for (; i < count; ++i)
        {
            for (int j = 0; j < 4; ++j)
            {
                rows[std::size_t(i) * row + std::size_t(k + j)] = strands[k + j][i];
            }
        }
    }
#endif
    for (; k < strandCount; ++k)
    {
        for (int i = 0; i < count; ++i)
        {
            rows[std::size_t(i) * row + std::size_t(k)] = strands[k][i];
        }
    }
}

void ScatterFrizzOffsetRows(const float* rows, int strandCount, int count, float* const* strands)
{
    constexpr std::size_t row = frizzOffsetRowLength;
    int k = 0;
#if defined(__x86_64__)
    for (; k + 4 <= strandCount; k += 4)
    {
        int i = 0;
        for (; i + 4 <= count; i += 4)
        {
            const float* in = rows + std::size_t(i) * row + std::size_t(k);
            __m128 a = _mm_loadu_ps(in);
            __m128 b = _mm_loadu_ps(in + row);
            __m128 c = _mm_loadu_ps(in + 2 * row);
            __m128 d = _mm_loadu_ps(in + 3 * row);
            _MM_TRANSPOSE4_PS(a, b, c, d);
            _mm_storeu_ps(strands[k] + i, a);
            _mm_storeu_ps(strands[k + 1] + i, b);
            _mm_storeu_ps(strands[k + 2] + i, c);
            _mm_storeu_ps(strands[k + 3] + i, d);
        }
        for (; i < count; ++i)
        {
            for (int j = 0; j < 4; ++j)
            {
                strands[k + j][i] = rows[std::size_t(i) * row + std::size_t(k + j)];
            }
        }
    }
#endif
    for (; k < strandCount; ++k)
    {
        for (int i = 0; i < count; ++i)
        {
            strands[k][i] = rows[std::size_t(i) * row + std::size_t(k)];
        }
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
