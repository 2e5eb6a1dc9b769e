// A time sampling: its type and stored times, and the conversions between sample indices and times.
#pragma once

#include <utility>
#include <vector>

#include "Alembic/AbcCoreAbstract/TimeSamplingType.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class TimeSampling
{
public:
    // Identity: uniform, one sample per second starting at 0.
    TimeSampling();
    // Uniform sampling starting at startTime; throws Util::Exception when timePerCycle is not positive.
    TimeSampling(chrono_t timePerCycle, chrono_t startTime);
    // Any kind. Throws Util::Exception when no time is given, the times do not strictly increase, a uniform type
    // has more than one time, a cyclic type's time count differs from its samples per cycle, or a cycle's times
    // span more than its time per cycle.
    TimeSampling(const TimeSamplingType& type, const std::vector<chrono_t>& sampleTimes);

    const TimeSamplingType& getTimeSamplingType() const { return type_; }
    std::size_t getNumStoredTimes() const { return times_.size(); }
    const std::vector<chrono_t>& getStoredTimes() const { return times_; }

    // Time of sample index (uniform: t0 + i*tpc; cyclic: t[i % N] + tpc*(i / N); acyclic: t[i], clamped to the
    // last stored time past the end).
    chrono_t getSampleTime(index_t index) const;

    // Index and time of the last sample at or before time, among numSamples samples (clamped to the first).
    std::pair<index_t, chrono_t> getFloorIndex(chrono_t time, index_t numSamples) const;
    // Index and time of the first sample at or after time (clamped to the last).
    std::pair<index_t, chrono_t> getCeilIndex(chrono_t time, index_t numSamples) const;
    // The nearer of floor and ceil.
    std::pair<index_t, chrono_t> getNearIndex(chrono_t time, index_t numSamples) const;

    bool operator==(const TimeSampling& o) const;
    bool operator!=(const TimeSampling& o) const { return !(*this == o); }

private:
    TimeSamplingType type_;
    std::vector<chrono_t> times_;
};

typedef Util::shared_ptr<TimeSampling> TimeSamplingPtr;
typedef std::vector<TimeSamplingPtr> TimeSamplingVec;

} // namespace AbcCoreAbstract
} // namespace Alembic
