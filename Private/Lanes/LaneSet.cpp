#include "Private/Lanes/LaneSet.h"

#include "Private/Lanes/TargetFunctions.h"

namespace Zantiv
{
namespace Hirsuvel
{
namespace
{

unsigned DetectLaneSetsThatRunHere()
{
    unsigned sets = LaneSetBit(LaneSet::One);
#if defined(__x86_64__)
    sets |= LaneSetBit(LaneSet::Sse2);
    if (UsesAvx2())
    {
        sets |= LaneSetBit(LaneSet::Avx2) | LaneSetBit(LaneSet::Avx2Pair);
    }
    if (UsesAvx512())
    {
        sets |= LaneSetBit(LaneSet::Avx512);
    }
#endif
    return sets;
}

} // namespace

namespace LaneSetDetail
{
std::atomic<unsigned> laneSetsThatRunHere{0u};

unsigned FindLaneSetsThatRunHere()
{
    // Found once; a thread that gets here meanwhile waits for it.
    static const unsigned sets = DetectLaneSetsThatRunHere();
    laneSetsThatRunHere.store(sets, std::memory_order_release);
    return sets;
}
} // namespace LaneSetDetail

LaneSet ChooseLaneSet(LaneSet asked, unsigned kernelSets)
{
    unsigned usable =
        (kernelSets | LaneSetBit(LaneSet::One)) & LaneSetsThatRunHere() & ((LaneSetBit(asked) << 1u) - 1u);
    if (asked != LaneSet::Avx2Pair)
    {
        usable &= ~LaneSetBit(LaneSet::Avx2Pair);
    }
    return LaneSet(31 - __builtin_clz(usable));
}

std::vector<LaneSet> LaneSetsToCompare(unsigned kernelSets)
{
    std::vector<LaneSet> sets;
    for (const LaneSet set : {LaneSet::One, LaneSet::Sse2, LaneSet::Avx2, LaneSet::Avx2Pair, LaneSet::Avx512})
    {
        if ((LaneSetsThatRunHere() & (kernelSets | LaneSetBit(LaneSet::One)) & LaneSetBit(set)) != 0u)
        {
            sets.push_back(set);
        }
    }
    return sets;
}

const char* LaneSetName(LaneSet set)
{
    switch (set)
    {
    case LaneSet::One:
        return "one";
    case LaneSet::Sse2:
        return "sse2";
    case LaneSet::Avx2:
        return "avx2";
    case LaneSet::Avx2Pair:
        return "avx2 pair";
    case LaneSet::Avx512:
        return "avx512";
    }
    return "?";
}

} // namespace Hirsuvel
} // namespace Zantiv
