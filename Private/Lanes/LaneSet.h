// The lane sets a lane kernel is compiled for, and which of them run here. A kernel is written once on a lane set's
// names (Sse2Lanes.h lists them) and included once per set; every set gives each point the bits of the kernel's
// one-point path. The 512-bit lanes also come as two 256-bit halves (Avx2Pair), so that the AVX-512 kernels' own code
// runs on processors with AVX2 alone.
#pragma once

#include <atomic>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// Narrowest first. A kernel asked for a set it lacks, or that does not run here, takes the widest set below it that it
// has and that runs (see ChooseLaneSet); asked for Avx512, it takes its widest.
enum class LaneSet
{
    // The kernel's one-point path itself.
    One,
    // 128-bit registers: any x86-64 processor.
    Sse2,
    // 256-bit registers: AVX2.
    Avx2,
    // 512-bit lanes as two 256-bit registers: AVX2.
    Avx2Pair,
    // 512-bit registers: AVX-512 F, VL and DQ.
    Avx512,
};

// What a kernel is asked for to run its widest set that runs here.
constexpr LaneSet widestLaneSet = LaneSet::Avx512;

// The bit of a set in a mask of sets.
constexpr unsigned LaneSetBit(LaneSet set)
{
    return 1u << unsigned(set);
}

// Every set: what a kernel that has each of them passes as kernelSets.
constexpr unsigned allLaneSets = (LaneSetBit(LaneSet::Avx512) << 1u) - 1u;

namespace LaneSetDetail
{
// The sets found by FindLaneSetsThatRunHere, 0 until then.
extern std::atomic<unsigned> laneSetsThatRunHere;
unsigned FindLaneSetsThatRunHere();
} // namespace LaneSetDetail

// The sets that run here (under ChosenSimdWidth, so HV_SIMD caps them), as bits: One always, Sse2 on x86-64, Avx2 and
// Avx2Pair with AVX2, Avx512 with AVX-512. Decided on the first call; later calls are one load.
inline unsigned LaneSetsThatRunHere()
{
    const unsigned sets = LaneSetDetail::laneSetsThatRunHere.load(std::memory_order_acquire);
    return sets != 0u ? sets : LaneSetDetail::FindLaneSetsThatRunHere();
}

// The set a kernel that has the sets in kernelSets (One among them) runs when asked for asked: asked itself where
// the kernel has it and it runs here, otherwise the widest of the kernel's sets below it that runs here, Avx2Pair
// only when asked for by name (where AVX2 is the widest, a kernel's 256-bit code is its fastest).
// A kernel asks once for every set (LaneSetChoices), not on every call.
LaneSet ChooseLaneSet(LaneSet asked, unsigned kernelSets);

// ChooseLaneSet's answers for one kernel, for every set asked. A kernel keeps them in an object at namespace scope and
// looks its set up on every call: a local static's guard would cost the kernels, which run per strand, more than
// their work on a short strand. Until the object is constructed (static initialization) every answer is One, the
// one-point path, so a kernel run before then still gives its bits.
class LaneSetChoices
{
public:
    explicit LaneSetChoices(unsigned kernelSets)
    {
        for (unsigned asked = 0; asked <= unsigned(LaneSet::Avx512); ++asked)
        {
            chosen_[asked] = ChooseLaneSet(LaneSet(asked), kernelSets);
        }
    }
    LaneSet operator[](LaneSet asked) const { return chosen_[unsigned(asked)]; }

private:
    LaneSet chosen_[unsigned(LaneSet::Avx512) + 1];
};

// Every set of kernelSets that runs here, One first (whether or not kernelSets has it): what the tests of a kernel
// compare.
std::vector<LaneSet> LaneSetsToCompare(unsigned kernelSets);

// "one", "sse2", "avx2", "avx2 pair" or "avx512".
const char* LaneSetName(LaneSet set);

} // namespace Hirsuvel
} // namespace Zantiv
