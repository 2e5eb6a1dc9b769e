// What the runtime and the API ask of the script interpreter, which lives above them with the commands: running
// MEL text and files, and the result that the running command or procedure builds.
#pragma once

#include <string>

#include <maya/MHostValue.h>
#include <maya/MStatus.h>

namespace MayaHost
{

class ScriptRunner
{
public:
    virtual ~ScriptRunner() = default;

    /// Parses and runs MEL text; the value of the last statement goes to *result. A syntax error runs nothing.
    /// With undo disabled the commands run leave nothing on the undo queue. Errors are shown and returned.
    virtual MStatus execute(const std::string& text, MHostValue* result, bool display, bool undoEnabled) = 0;
    /// Runs a MEL file; a missing file is kNotFound.
    virtual MStatus source(const std::string& path) = 0;
    /// The result being built by the running command (MPxCommand::setResult); a scratch value outside commands.
    virtual MHostValue& currentResult() = 0;
};

} // namespace MayaHost
