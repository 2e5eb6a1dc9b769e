// Chooses a sample to read: by index, or by time with a floor, ceiling or nearest rule.
#pragma once

#include "Alembic/Abc/Foundation.h"

namespace Alembic
{
namespace Abc
{

class ISampleSelector
{
public:
    enum TimeIndexType
    {
        kFloorIndex,
        kCeilIndex,
        kNearIndex
    };

    // Sample 0.
    ISampleSelector()
        : index_(0)
        , time_(0.0)
        , type_(kNearIndex)
    {
    }
    explicit ISampleSelector(index_t index)
        : index_(index)
        , time_(0.0)
        , type_(kNearIndex)
    {
    }
    explicit ISampleSelector(chrono_t time, TimeIndexType type = kNearIndex)
        : index_(-1)
        , time_(time)
        , type_(type)
    {
    }

    index_t getRequestedIndex() const { return index_; }
    chrono_t getRequestedTime() const { return time_; }
    TimeIndexType getRequestedTimeIndexType() const { return type_; }

    // The sample index among numSamples samples of the given time sampling (index requests are returned as given;
    // time requests follow the rule and are clamped to the samples that exist).
    index_t getIndex(const AbcA::TimeSamplingPtr& timeSampling, index_t numSamples) const
    {
        if (index_ >= 0 || !timeSampling)
        {
            return index_ >= 0 ? index_ : 0;
        }
        switch (type_)
        {
        case kFloorIndex:
            return timeSampling->getFloorIndex(time_, numSamples).first;
        case kCeilIndex:
            return timeSampling->getCeilIndex(time_, numSamples).first;
        default:
            return timeSampling->getNearIndex(time_, numSamples).first;
        }
    }

private:
    index_t index_;
    chrono_t time_;
    TimeIndexType type_;
};

} // namespace Abc
} // namespace Alembic
