#include "Private/Operators/Strands/CurlerWaveRows.h"

#include "Private/Lanes/Avx2Lanes.h"
#include "Private/Lanes/Sse2Lanes.h"

#include <cstddef>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The set each one asked for gives here (a namespace-scope object: see LaneSetChoices).
const LaneSetChoices curlWaveRowChoices(curlWaveRowLaneSets);

// One offset at a time.
void WriteCurlWaveRowsAlone(const float* sines, const float* amplitudes, const float* roots, float magnitude,
                            float offset, int first, int last, float* out)
{
    for (int i = first; i < last; ++i)
    {
        for (int k = 0; k < curlWaveRowLanes; ++k)
        {
            out[std::size_t(i) * curlWaveRowLanes + std::size_t(k)] =
                (sines[i] * amplitudes[k] * magnitude + offset) - roots[k];
        }
    }
}
} // namespace

#if defined(__x86_64__)
namespace Sse2CurlerWaveRows
{
using namespace Sse2Lanes;
#include "Private/Operators/Strands/CurlerWaveRowLanes.inc"
} // namespace Sse2CurlerWaveRows

ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace Avx2CurlerWaveRows
{
using namespace Avx2Lanes;
#include "Private/Operators/Strands/CurlerWaveRowLanes.inc"
} // namespace Avx2CurlerWaveRows
ZANTIV_END_TARGET_FUNCTIONS
#endif

void WriteCurlWaveRows(const float* sines, const float* amplitudes, const float* roots, float magnitude, float offset,
                       int first, int last, float* out, LaneSet lanes)
{
    if (first >= last)
    {
        return;
    }
#if defined(__x86_64__)
    switch (curlWaveRowChoices[lanes])
    {
    case LaneSet::Avx2:
        Avx2CurlerWaveRows::WriteCurlWaveRowLanes(sines, amplitudes, roots, magnitude, offset, first, last, out);
        return;
    case LaneSet::Sse2:
        Sse2CurlerWaveRows::WriteCurlWaveRowLanes(sines, amplitudes, roots, magnitude, offset, first, last, out);
        return;
    default:
        break;
    }
#else
    static_cast<void>(lanes);
#endif
    WriteCurlWaveRowsAlone(sines, amplitudes, roots, magnitude, offset, first, last, out);
}

} // namespace Hirsuvel
} // namespace Zantiv
