#include "Private/Operators/Strands/CurlerLengths.h"

#include "Private/Lanes/Avx2Lanes.h"
#include "Private/Lanes/Sse2Lanes.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The set each one asked for gives here (a namespace-scope object: see LaneSetChoices).
const LaneSetChoices curlLengthChoices(curlLengthLaneSets);
} // namespace

float CurlStrandLength(const Vector3* points, int count)
{
    double length = 0.0;
    for (int i = 1; i < count; ++i)
    {
        length += std::sqrt(double((points[i] - points[i - 1]).lengthSquared()));
    }
    return float(length);
}

#if defined(__x86_64__)
namespace Sse2CurlerLengths
{
using namespace Sse2Lanes;
#include "Private/Operators/Strands/CurlerLengthLanes.inc"
} // namespace Sse2CurlerLengths

// The double-precision square roots go four to a register, which this processor family runs at the rate of two.
ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace Avx2CurlerLengths
{
using namespace Avx2Lanes;
#include "Private/Operators/Strands/CurlerLengthLanes.inc"
} // namespace Avx2CurlerLengths
ZANTIV_END_TARGET_FUNCTIONS
#endif

namespace
{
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

// How many strands from s on one step measures (whole groups of the widest set that they fill, or one), and measures
// them.
int MeasureCurlStep(const Vector3* const* points, int count, int strandsLeft, float* lengths, LaneSet set,
                    const int* counts)
{
#if defined(__x86_64__)
    const int widest = set == LaneSet::Avx2 ? 8 : set == LaneSet::Sse2 ? 4 : 1;
    const int run = CurlRunLength(counts, 0, std::min(strandsLeft, widest), count);
    if (set == LaneSet::Avx2 && run == 8)
    {
        Avx2CurlerLengths::MeasureCurlStrandLanes(points, count, lengths);
        return 8;
    }
    if (set != LaneSet::One && run >= 4)
    {
        Sse2CurlerLengths::MeasureCurlStrandLanes(points, count, lengths);
        return 4;
    }
#else
    static_cast<void>(strandsLeft);
    static_cast<void>(set);
    static_cast<void>(counts);
#endif
    lengths[0] = CurlStrandLength(points[0], count);
    return 1;
}
} // namespace

void MeasureCurlStrands(const Vector3* const* points, const int* counts, int strandCount, float* lengths, LaneSet lanes)
{
    const LaneSet set = curlLengthChoices[lanes];
    int s = 0;
    while (s < strandCount)
    {
        const int count = counts[s];
        if (count < 2)
        {
            ++s;
            continue;
        }
        s += MeasureCurlStep(points + s, count, strandCount - s, lengths + s, set, counts + s);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
