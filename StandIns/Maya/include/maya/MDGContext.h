// The evaluation context of a read: the normal context (current time) or a context at a given time.
#pragma once

#include <maya/MTime.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MDGContext
{
public:
    MDGContext() = default;
    MDGContext(const MTime& when)
        : timed_(true)
        , time_(when)
    {
    }
    bool isNormal() const { return !timed_; }
    bool isCurrent() const { return !timed_; }
    MStatus getTime(MTime& time) const;
    static MDGContext fsNormal;
    static const MDGContext& current() { return fsNormal; }

private:
    bool timed_ = false;
    MTime time_;
};
