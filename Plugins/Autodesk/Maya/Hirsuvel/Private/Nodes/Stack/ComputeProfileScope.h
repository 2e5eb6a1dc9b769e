// The timing of one node compute: its own time (without the computes it pulled meanwhile on the same thread) and,
// at the Verbose log level, a start and an end trace line. The trace lines of the computes a compute pulls go to the
// debugger output together when the outermost one ends.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/LogCompute.h"

#include "NativeTools/DebugOutputBatch.h"
#include "NativeTools/ScopedTimer.h"

#include <maya/MPlug.h>

#include <cstdint>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Lives on the stack of the compute it times; scopes on one thread end in reverse order.
class ComputeProfileScope
{
public:
    /// Starts the timer; when it runs (the profiler's node timer is on) writes the start line for plug.
    explicit ComputeProfileScope(const MPlug& plug);
    /// Stop, unless it ran already.
    ~ComputeProfileScope();

    /// Stops the timer and, when it ran, writes the end line with the compute's own milliseconds, which it
    /// returns; -1 when the timer did not run or was stopped before. Never throws.
    std::int32_t Stop();

    ComputeProfileScope(const ComputeProfileScope&) = delete;
    ComputeProfileScope& operator=(const ComputeProfileScope&) = delete;

private:
    DebugOutputBatch traceLines_;
    Profile::ScopedTimer timer_;
    const MPlug* plug_;
    /// Looked up for the start line, kept for the end line.
    Hirsuvel::ComputeTraceNames names_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya
