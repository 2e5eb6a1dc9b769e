// HvProfiler: the diagnostics switchboard for scripts and automated tests. It starts, stops, resets and saves the
// call profiler, reads the assertion, error and warning counters and memory figures, switches the node timers,
// the hair registry and the parallel loops, and prints a table of the nodes' profile data. Every flag has only a
// long name; the flags are worked through in a fixed order (see doIt).
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HvBaseCommand.h"

#include <maya/MSyntax.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

inline constexpr char ProfilerName[] = "Profiler";

class Profiler : public HvBaseCommand<Profiler, ProfilerName>
{
public:
    static MSyntax CreateSyntax();
    /// Order: -getLocation, -stop, -save, -reset, -start, -enableHairRegistry, then the first given of the
    /// counters and switches. Throws (displayed) "Invalid syntax" and "Expected non-empty string argument for
    /// -getLocation"; a failed save or reset is reported and fails the command, the flags before it applied.
    MStatus doIt(const MArgList& arguments) override;

    /// The table of profile data: with a node name, that node and the nodes below it in its stack (data they
    /// share counted once in the total); with an empty name, every profile-target node sorted by name, and a
    /// Warning "Unaccounted shared pointers: {}" when shared data they report has owners none of them accounts for.
    static std::string DumpNodeProfileData(const std::string& nodeName);

private:
    MStatus Run(const MArgList& arguments);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
