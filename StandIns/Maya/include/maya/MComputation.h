// A long computation's check for interruptions, with an optional progress range. The host runs in batch mode,
// where nobody interrupts: isInterruptRequested is always false; the progress is kept for the computation to read.
#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MComputation
{
public:
    MComputation();
    virtual ~MComputation();

    void beginComputation(bool showProgressBar = false, bool isInterruptable = true, bool useWaitCursor = true);
    /// False: a batch run has no user to interrupt it.
    bool isInterruptRequested();
    void endComputation();

    /// The range the progress moves in; fails with kInvalidParameter when the minimum is above the maximum.
    MStatus setProgressRange(const int minValue, const int maxValue);
    /// The progress, clamped to the range.
    MStatus setProgress(const int amount);
    MStatus setProgressStatus(const MString& text);
    int progressMin(MStatus* status = nullptr) const;
    int progressMax(MStatus* status = nullptr) const;
    int progress(MStatus* status = nullptr) const;
    static const char* className() { return "MComputation"; }

private:
    bool running_ = false;
    int min_ = 0;
    int max_ = 100;
    int progress_ = 0;
    MString status_;
};
