// The trace line a node compute writes when it starts and when it ends, at Verbose.
#pragma once

#include "NativeTools/ScratchText.h"

#include <maya/MPlug.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// With start: "start for plug <info>"; else "  end for plug <info>" followed by ", time (ms): <n>" when n is 1 or
/// more. The line's function is "<node type>::compute". Nothing happens when the global logger is below Verbose.
/// On the main thread it also delivers the errors worker threads logged meanwhile.
void LogCompute(const MPlug& plug, bool start, long long elapsedMilliseconds);

/// The texts of one compute's trace lines, looked up at its first line and kept for the others (in the thread's
/// spare text storage).
struct ComputeTraceNames
{
    /// "<node type>::compute"; empty until looked up.
    ScratchText<char> function;
    /// The plug's info text.
    ScratchText<wchar_t> plug;
};

/// LogCompute for a compute that keeps its names: they are looked up from plug when names holds none yet.
void LogCompute(const MPlug& plug, ComputeTraceNames& names, bool start, long long elapsedMilliseconds);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
