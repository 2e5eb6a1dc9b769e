// How the samples of a property are spread in time: uniform (fixed step), cyclic (a fixed pattern repeated every
// cycle) or acyclic (every time listed).
#pragma once

#include "Alembic/AbcCoreAbstract/Foundation.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class TimeSamplingType
{
public:
    enum AcyclicFlag
    {
        kAcyclic
    };

    static Util::uint32_t AcyclicNumSamples();
    // The marker time per cycle of acyclic samplings (DBL_MAX / 32).
    static chrono_t AcyclicTimePerCycle();

    // Uniform, one sample per second.
    TimeSamplingType();
    // Uniform with the given step; throws Util::Exception when the step is not positive.
    explicit TimeSamplingType(chrono_t timePerCycle);
    // Cyclic (or uniform for one sample per cycle); throws Util::Exception for 0 samples or a step not positive.
    TimeSamplingType(Util::uint32_t numSamplesPerCycle, chrono_t timePerCycle);
    explicit TimeSamplingType(AcyclicFlag);

    bool isUniform() const { return numSamplesPerCycle_ == 1; }
    bool isCyclic() const { return numSamplesPerCycle_ > 1 && numSamplesPerCycle_ != AcyclicNumSamples(); }
    bool isAcyclic() const { return numSamplesPerCycle_ == AcyclicNumSamples(); }

    Util::uint32_t getNumSamplesPerCycle() const { return numSamplesPerCycle_; }
    chrono_t getTimePerCycle() const { return timePerCycle_; }

    bool operator==(const TimeSamplingType& o) const;
    bool operator!=(const TimeSamplingType& o) const { return !(*this == o); }

private:
    Util::uint32_t numSamplesPerCycle_;
    chrono_t timePerCycle_;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
