// Long computations in batch mode.
#include <maya/MComputation.h>

#include <algorithm>

#include "StandIns/Maya/src/graph/SetStatus.h"

MComputation::MComputation() = default;

MComputation::~MComputation()
{
    endComputation();
}

void MComputation::beginComputation(bool, bool, bool)
{
    running_ = true;
    progress_ = min_;
}

bool MComputation::isInterruptRequested()
{
    return false;
}

void MComputation::endComputation()
{
    running_ = false;
}

MStatus MComputation::setProgressRange(const int minValue, const int maxValue)
{
    if (minValue > maxValue)
        return MStatus(MS::kInvalidParameter, "MComputation: the progress minimum is above the maximum");
    min_ = minValue;
    max_ = maxValue;
    progress_ = std::clamp(progress_, min_, max_);
    return MS::kSuccess;
}

MStatus MComputation::setProgress(const int amount)
{
    progress_ = std::clamp(amount, min_, max_);
    return MS::kSuccess;
}

MStatus MComputation::setProgressStatus(const MString& text)
{
    status_ = text;
    return MS::kSuccess;
}

int MComputation::progressMin(MStatus* status) const
{
    MayaHost::SetStatus(status, MS::kSuccess);
    return min_;
}

int MComputation::progressMax(MStatus* status) const
{
    MayaHost::SetStatus(status, MS::kSuccess);
    return max_;
}

int MComputation::progress(MStatus* status) const
{
    MayaHost::SetStatus(status, MS::kSuccess);
    return progress_;
}
