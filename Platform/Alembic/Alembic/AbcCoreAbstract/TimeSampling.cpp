/*
 * Checks the stored times once, on construction, and then converts between sample indices and
 * times. getSampleTime is the base of it all: the floor search calls it to probe candidates, and
 * the ceiling and nearest lookups are derived from the floor result. The searches rely on times
 * that do not decrease with the index, which the constructor checks provide. Comparisons go
 * through one shared tolerance, so a time that is off by rounding still lands on its sample.
 */
#include "Alembic/AbcCoreAbstract/TimeSampling.h"

#include <algorithm>
#include <cmath>

namespace Alembic
{
namespace AbcCoreAbstract
{

namespace
{
const chrono_t kTimeEpsilon = 1e-9;

bool TimeNear(chrono_t a, chrono_t b)
{
    // The tolerance is absolute up to magnitude 1 and grows with the first argument beyond it:
    // 1e-9 at a = 0.5, but 1e-6 at a = 1000.
    return std::fabs(a - b) <= kTimeEpsilon * std::max<chrono_t>(1.0, std::fabs(a));
}
} // namespace

TimeSampling::TimeSampling()
    : times_(1, 0.0)
{
}

TimeSampling::TimeSampling(chrono_t timePerCycle, chrono_t startTime)
    : type_(timePerCycle)
    , times_(1, startTime)
{
}

TimeSampling::TimeSampling(const TimeSamplingType& type, const std::vector<chrono_t>& sampleTimes)
    : type_(type)
    , times_(sampleTimes)
{
    if (times_.empty())
    {
        ABC_THROW("A time sampling needs at least one stored time");
    }
    for (chrono_t t : times_)
    {
        // Needed besides the order check below, which never looks at a single stored time and
        // would let a trailing infinity through.
        if (!std::isfinite(t))
        {
            ABC_THROW("Time sampling times must be finite");
        }
    }
    for (std::size_t i = 1; i < times_.size(); ++i)
    {
        // Written as a negated "greater" so that equal times are refused along with decreasing
        // ones.
        if (!(times_[i] > times_[i - 1]))
        {
            ABC_THROW("Time sampling times must strictly increase (time " << i << " is " << times_[i] << ", previous "
                                                                          << times_[i - 1] << ")");
        }
    }
    if (type_.isUniform() && times_.size() != 1)
    {
        ABC_THROW("A uniform time sampling stores exactly one time, got " << times_.size());
    }
    if (type_.isCyclic())
    {
        if (times_.size() != type_.getNumSamplesPerCycle())
        {
            ABC_THROW("A cyclic time sampling of " << type_.getNumSamplesPerCycle() << " samples per cycle needs "
                                                   << "as many stored times, got " << times_.size());
        }
        // Without this limit the end of one cycle would lie after the start of the next, and times
        // would no longer rise with the index.
        if (times_.back() - times_.front() > type_.getTimePerCycle() + kTimeEpsilon)
        {
            ABC_THROW("The times of one cycle span more than the time per cycle");
        }
    }
}

chrono_t TimeSampling::getSampleTime(index_t index) const
{
    if (index < 0)
    {
        index = 0;
    }
    if (type_.isAcyclic())
    {
        // The subtraction cannot wrap because times_ is never empty.
        const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(index), times_.size() - 1);
        return times_[i];
    }
    const index_t n = static_cast<index_t>(times_.size());
    // Serves uniform samplings too, where n is 1 and the remainder is 0. Cyclic example: times {0,
    // 0.25}, 1 second per cycle, index 5 gives times_[1] + 1 * 2 = 2.25.
    return times_[static_cast<std::size_t>(index % n)] + type_.getTimePerCycle() * static_cast<chrono_t>(index / n);
}

std::pair<index_t, chrono_t> TimeSampling::getFloorIndex(chrono_t time, index_t numSamples) const
{
    // With no samples the result still names index 0, so callers must check the sample count
    // before reading it.
    if (numSamples < 1)
    {
        return {0, getSampleTime(0)};
    }
    const index_t last = numSamples - 1;
    if (time <= getSampleTime(0) || TimeNear(time, getSampleTime(0)))
    {
        return {0, getSampleTime(0)};
    }
    if (time >= getSampleTime(last) || TimeNear(time, getSampleTime(last)))
    {
        return {last, getSampleTime(last)};
    }
    // Binary search over [0, last]: largest i with time(i) <= time (with tolerance).
    index_t lo = 0;
    index_t hi = last;
    if (!type_.isAcyclic())
    {
        // Start from the arithmetic estimate to keep the search short.
        const index_t n = static_cast<index_t>(times_.size());
        const chrono_t cycles = std::floor((time - times_.front()) / type_.getTimePerCycle());
        const index_t guess = std::max<index_t>(0, std::min<index_t>(last, static_cast<index_t>(cycles) * n));
        // The window runs from one cycle before the estimate to two after it. With times {0,
        // 0.25}, 1 second per cycle and time 2.3, cycles is 2, guess is 4, and the search covers 2
        // to 8, cut at last.
        lo = std::max<index_t>(0, guess - n);
        hi = std::min<index_t>(last, guess + 2 * n);
        // The search needs lo at or before time; if rounding in the estimate broke that, the
        // window is widened back to the start.
        if (getSampleTime(lo) > time && !TimeNear(getSampleTime(lo), time))
        {
            lo = 0;
        }
        if (getSampleTime(hi) <= time)
        {
            hi = last;
        }
    }
    while (lo < hi)
    {
        // Rounds up so that lo = mid always advances: for lo 3 and hi 4, mid is 4, while rounding
        // down would give 3 and loop forever.
        const index_t mid = lo + (hi - lo + 1) / 2;
        const chrono_t t = getSampleTime(mid);
        if (t <= time || TimeNear(t, time))
        {
            lo = mid;
        }
        else
        {
            hi = mid - 1;
        }
    }
    return {lo, getSampleTime(lo)};
}

namespace
{
// The ceiling sample of time given its floor sample.
std::pair<index_t, chrono_t> CeilOfFloor(const TimeSampling& ts, const std::pair<index_t, chrono_t>& floor,
                                         chrono_t time, index_t numSamples)
{
    // The floor is also the ceiling when it matches the time, when time lies before the first
    // sample, or when no later sample exists.
    if (TimeNear(floor.second, time) || floor.second > time || floor.first + 1 >= numSamples)
    {
        return floor;
    }
    return {floor.first + 1, ts.getSampleTime(floor.first + 1)};
}
} // namespace

std::pair<index_t, chrono_t> TimeSampling::getCeilIndex(chrono_t time, index_t numSamples) const
{
    return CeilOfFloor(*this, getFloorIndex(time, numSamples), time, numSamples);
}

std::pair<index_t, chrono_t> TimeSampling::getNearIndex(chrono_t time, index_t numSamples) const
{
    const std::pair<index_t, chrono_t> floor = getFloorIndex(time, numSamples);
    const std::pair<index_t, chrono_t> ceil = CeilOfFloor(*this, floor, time, numSamples);
    // The strict comparison sends ties to the later sample: 0.5 between samples at 0 and 1 gives
    // index 1.
    return std::fabs(time - floor.second) < std::fabs(ceil.second - time) ? floor : ceil;
}

bool TimeSampling::operator==(const TimeSampling& o) const
{
    if (type_ != o.type_ || times_.size() != o.times_.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < times_.size(); ++i)
    {
        if (!TimeNear(times_[i], o.times_[i]))
        {
            return false;
        }
    }
    return true;
}

} // namespace AbcCoreAbstract
} // namespace Alembic
