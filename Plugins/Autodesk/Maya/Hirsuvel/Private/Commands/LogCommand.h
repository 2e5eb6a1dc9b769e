// HvLog: writes one message into the plug-in's log at a level named by "-l"/"-level" (Info by default), through
// the process logger, so that each destination applies its own threshold.
#pragma once

#include "NativeTools/LogLevel.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HvBaseCommand.h"

#include <maya/MSyntax.h>

#include <string_view>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

inline constexpr char LogCommandName[] = "Log";

class LogCommand : public HvBaseCommand<LogCommand, LogCommandName>
{
public:
    static MSyntax CreateSyntax();
    /// Fails (reported with Maya's error) only when the arguments cannot be parsed or "-l" cannot be read.
    MStatus doIt(const MArgList& arguments) override;

    /// The level a "-l" text names by its first letter, in any case: e Error, w Warning, v Verbose; anything
    /// else, the empty text included, Info.
    static Log::Level LevelFromText(std::string_view text);

private:
    MStatus Run(const MArgList& arguments);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
