/*
 * Builds and compares the descriptions of how samples repeat. The kind is not stored separately
 * but encoded in the samples per cycle: 1 is uniform, the largest 32-bit value is acyclic, and
 * other accepted counts are cyclic.
 */
#include "Alembic/AbcCoreAbstract/TimeSamplingType.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace Alembic
{
namespace AbcCoreAbstract
{

Util::uint32_t TimeSamplingType::AcyclicNumSamples()
{
    return std::numeric_limits<Util::uint32_t>::max();
}

chrono_t TimeSamplingType::AcyclicTimePerCycle()
{
    return DBL_MAX / 32.0;
}

TimeSamplingType::TimeSamplingType()
    : numSamplesPerCycle_(1)
    , timePerCycle_(1.0)
{
}

TimeSamplingType::TimeSamplingType(chrono_t timePerCycle)
    : numSamplesPerCycle_(1)
    , timePerCycle_(timePerCycle)
{
    // The negated test also refuses NaN, for which each comparison is false; infinity needs the
    // second test.
    if (!(timePerCycle > 0.0) || !std::isfinite(timePerCycle))
    {
        ABC_THROW("Time per cycle must be positive, got " << timePerCycle);
    }
}

TimeSamplingType::TimeSamplingType(Util::uint32_t numSamplesPerCycle, chrono_t timePerCycle)
    : numSamplesPerCycle_(numSamplesPerCycle)
    , timePerCycle_(timePerCycle)
{
    // Handled before the checks, so whatever step the caller passes with the acyclic count is
    // ignored and replaced by the marker.
    if (numSamplesPerCycle == AcyclicNumSamples())
    {
        timePerCycle_ = AcyclicTimePerCycle();
        return;
    }
    if (numSamplesPerCycle == 0)
    {
        ABC_THROW("A cyclic time sampling needs at least one sample per cycle");
    }
    if (!(timePerCycle > 0.0) || !std::isfinite(timePerCycle))
    {
        ABC_THROW("Time per cycle must be positive, got " << timePerCycle);
    }
}

TimeSamplingType::TimeSamplingType(AcyclicFlag)
    : numSamplesPerCycle_(AcyclicNumSamples())
    , timePerCycle_(AcyclicTimePerCycle())
{
}

bool TimeSamplingType::operator==(const TimeSamplingType& o) const
{
    if (numSamplesPerCycle_ != o.numSamplesPerCycle_)
    {
        return false;
    }
    // Acyclic types have no meaningful step, so equal counts are enough.
    if (isAcyclic())
    {
        return true;
    }
    return std::fabs(timePerCycle_ - o.timePerCycle_) <= 1e-9;
}

} // namespace AbcCoreAbstract
} // namespace Alembic
