// The trace line a node compute writes when it starts and when it ends, at Verbose.
#pragma once

#include <maya/MPlug.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// With start: "start for plug <info>"; else "  end for plug <info>" followed by ", time (ms): <n>" when n is 1 or
/// more. The line's function is "<node type>::compute". Nothing happens when the global logger is below Verbose.
/// On the main thread it also delivers the errors worker threads logged meanwhile.
void LogCompute(const MPlug& plug, bool start, long long elapsedMilliseconds);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
