// HvSetLogLevel: sets the threshold of the plug-in's destination loggers by level name, one flag per destination
// ("-s" script editor, "-f" log file, "-m" Maya's error log, "-c" standard error: the console and the debugger
// output, which is standard error too), applied in that order.
#pragma once

#include "NativeTools/Logger.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HvBaseCommand.h"

#include <maya/MArgDatabase.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

inline constexpr char SetLogLevelName[] = "SetLogLevel";

class SetLogLevel : public HvBaseCommand<SetLogLevel, SetLogLevelName>
{
public:
    static MSyntax CreateSyntax();
    /// The first flag whose level name is not known ends the command with a failure; the loggers before it keep
    /// their new thresholds.
    MStatus doIt(const MArgList& arguments) override;

    /// Sets the logger's threshold from the flag's text when the flag is given: "default" is Info, otherwise the
    /// first level name the lower-cased text begins ("d" Debug, "err" Error). An unknown name (the empty text
    /// included) is shown as "Invalid log level value <text>" and fails, changing nothing.
    static MStatus HandleLogger(Log::Logger& logger, const char* flagName, const MArgDatabase& argDb);

private:
    MStatus Run(const MArgList& arguments);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
