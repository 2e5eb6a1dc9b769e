// The MEL interpreter: runs parsed MEL (variables, control flow, commands, procedures registered from C++),
// dispatches commands to their MPxCommand objects with undo recording, and keeps the command result stack.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <maya/MArgList.h>
#include <maya/MHostMel.h>
#include <maya/MStatus.h>

#include "Platform/Maya/src/commands/MelSyntaxTree.h"
#include "Platform/Maya/src/commands/MelValue.h"

namespace MayaHost
{

class Session;

class MelInterpreter
{
public:
    explicit MelInterpreter(Session& session);

    /// Parses and runs MEL text. The result is the value of the last statement. A syntax error runs nothing.
    /// With undo disabled the commands run leave nothing on the undo queue. Errors are reported (displayError)
    /// and returned.
    MStatus execute(const std::string& text, MelValue* result, bool display, bool undoEnabled);
    /// Runs a MEL file.
    MStatus source(const std::string& path);
    /// Runs one command or procedure with an argument list; the result goes to *result.
    /// *reported is set when the command already showed its error.
    MStatus runCommand(const std::string& name, const MArgList& args, MelValue* result, const std::string& commandText,
                       bool* reported = nullptr);

    MStatus registerProcedure(const std::string& name, MHostMelProcedure procedure);
    MStatus deregisterProcedure(const std::string& name);
    bool hasProcedure(const std::string& name) const
    {
        return procedures_.count(name) != 0 || melProcedures_.count(name) != 0;
    }
    std::vector<std::string> procedureNames() const
    {
        std::vector<std::string> names;
        for (const auto& p : procedures_)
            names.push_back(p.first);
        for (const auto& p : melProcedures_)
            names.push_back(p.first);
        return names;
    }

    /// The result being built by the running command (MPxCommand::setResult).
    MelValue& currentResult();
    bool hasCurrentResult() const { return !results_.empty(); }

    std::map<std::string, MelValue>& globals() { return globals_; }
    /// Depth of command execution (0 at top level).
    int commandDepth() const { return commandDepth_; }
    /// Whether a script or command is running.
    bool busy() const { return commandDepth_ > 0 || !frames_.empty(); }

private:
    enum class Flow
    {
        kNormal,
        kBreak,
        kContinue,
        kReturn
    };
    struct Frame
    {
        std::map<std::string, MelValue> locals;
        /// A procedure's frame: variables of the frames below are not visible from it.
        bool boundary = false;
    };

    Flow run(const MelStmt& stmt, MelValue& last);
    MelValue evaluate(const MelExpr& expr);
    MelValue call(const std::string& name, const std::vector<MelValue>& args, int line);
    MelValue command(const MelCommand& command);
    MelValue* lookup(const std::string& name);
    void assign(const MelExpr& target, const MelValue& value);
    MelValue binary(const std::string& op, const MelValue& a, const MelValue& b, int line);
    void releaseIfIdle();
    /// Calls a procedure defined in MEL.
    MelValue invokeProcedure(const std::string& name, const std::vector<MelValue>& values, int line);

    Session& session_;
    std::map<std::string, MHostMelProcedure> procedures_;
    /// Procedures defined in MEL ("proc"), kept with the parsed text they come from.
    std::map<std::string, std::shared_ptr<MelStmt>> melProcedures_;
    std::map<std::string, MelValue> globals_;
    std::vector<Frame> frames_;
    std::vector<MelValue> results_;
    int commandDepth_ = 0;
    int procedureDepth_ = 0;
    /// Nested MEL procedure calls allowed before a call fails (runaway recursion).
    static constexpr int kMaxProcedureDepth = 256;
};

/// The error raised inside the interpreter when a statement fails; carries the status.
struct MelError
{
    MStatus status;
    bool reported;
};

} // namespace MayaHost
