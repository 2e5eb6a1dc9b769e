#include "Private/Operators/Strands/ClumpPull.h"

#include "Private/Lanes/TargetFunctions.h"

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The set each one asked for gives here (a namespace-scope object: see LaneSetChoices).
const LaneSetChoices clumpPullChoices(clumpPullLaneSets);
} // namespace

namespace
{
// The pull, written once for both widths: each coordinate's product and sum stand on their own, so the compiler's
// vector loops give every coordinate the bits of the scalar expression.
inline void PullCoordinates(float* __restrict coordinates, const float* __restrict centres,
                            const float* __restrict amounts, float mapAmount, float amount, int count)
{
    if (amounts == nullptr)
    {
        const float pull = 1.0f * mapAmount * amount;
        for (int f = 0; f < count; ++f)
        {
            coordinates[f] = coordinates[f] + (centres[f] - coordinates[f]) * pull;
        }
        return;
    }
    for (int f = 0; f < count; ++f)
    {
        const float pull = amounts[f] * mapAmount * amount;
        coordinates[f] = coordinates[f] + (centres[f] - coordinates[f]) * pull;
    }
}

void PullNarrow(float* coordinates, const float* centres, const float* amounts, float mapAmount, float amount,
                int count)
{
    PullCoordinates(coordinates, centres, amounts, mapAmount, amount, count);
}
} // namespace

#if defined(__x86_64__)
ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace
{
void PullWide(float* coordinates, const float* centres, const float* amounts, float mapAmount, float amount, int count)
{
    PullCoordinates(coordinates, centres, amounts, mapAmount, amount, count);
}
} // namespace
ZANTIV_END_TARGET_FUNCTIONS
#endif

void PullTowardsStem(float* coordinates, const float* centres, const float* amounts, float mapAmount, float amount,
                     int count, LaneSet lanes)
{
#if defined(__x86_64__)
    if (clumpPullChoices[lanes] == LaneSet::Avx2)
    {
        PullWide(coordinates, centres, amounts, mapAmount, amount, count);
        return;
    }
#else
    static_cast<void>(lanes);
#endif
    PullNarrow(coordinates, centres, amounts, mapAmount, amount, count);
}

} // namespace Hirsuvel
} // namespace Zantiv
