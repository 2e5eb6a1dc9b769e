// MEL's built-in functions on values: strings (substring, tokenize, match, gmatch, tolower, toupper, strip, ...),
// numbers (abs, floor, sqrt, pow, mag, ...), arrays (size, sort, clear, ...) and the environment (getenv, whatIs,
// exists). They take MEL values, and the few that change an argument (tokenize, clear) write it back to the variable
// it was given as.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <maya/MHostValue.h>
#include <maya/MStatus.h>

namespace MayaHost
{

class MelInterpreter;

struct MelFunction
{
    /// Computes the result from the arguments; fails with the message MEL shows.
    MStatus (*run)(MelInterpreter& mel, std::vector<MHostValue>& args, MHostValue& result);
    unsigned minArgs;
    unsigned maxArgs;
    /// The function changes its last argument, which is written back to the variable it was given as.
    bool changesLast = false;
    /// The same for the first argument.
    bool changesFirst = false;
};

/// The built-in functions by name, the standard script procedures included.
const std::map<std::string, MelFunction>& MelFunctions();
/// Adds the procedures of the standard script library that the host builds in (longNameOf,
/// substituteAllString, the string array procedures, getApplicationVersionAsFloat).
void AddScriptProcedures(std::map<std::string, MelFunction>& functions);

} // namespace MayaHost
