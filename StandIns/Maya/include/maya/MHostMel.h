// Host extensions (not part of Maya's API): MEL procedures implemented in C++, the message receiver, the idle
// queue, and what the Python package and the batch runner need: running MEL and commands with typed results,
// listing commands and their flags, and the Python interpreter that MEL's python() uses.
// A procedure receives its arguments as an argument list and sets its result with MPxCommand::setResult, like a
// command; MEL calls it as "name(args)" or "name args".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <maya/MArgList.h>
#include <maya/MHostValue.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

typedef std::function<MStatus(const MArgList& args)> MHostMelProcedure;

/// Registers a procedure; fails with kFailure when a procedure or command already has the name.
OPENMAYA_EXPORT MStatus MHostRegisterMelProcedure(const MString& name, MHostMelProcedure procedure);
OPENMAYA_EXPORT MStatus MHostDeregisterMelProcedure(const MString& name);
/// Receives every message the host shows: level -1 for MEL print output, 0 info, 1 warning, 2 error. With echo
/// off, messages are no longer written to standard output and error. An empty callback removes the receiver.
typedef std::function<void(int level, const MString& text)> MHostMessageCallback;
OPENMAYA_EXPORT void MHostSetMessageCallback(MHostMessageCallback callback, bool echo = true);
/// Runs the commands queued with MGlobal::executeCommandOnIdle (and those they queue); returns how many ran.
OPENMAYA_EXPORT int MHostProcessIdleEvents();

/// Runs MEL text; errors are shown and returned. The value of the last statement goes to *result.
OPENMAYA_EXPORT MStatus MHostExecuteMel(const MString& text, MHostValue* result, bool undoEnabled = true);
/// Runs one command (or C++ procedure) with an argument list, recorded for undo as MEL would record it. A failure
/// is returned, and shown too (unless the command showed it) when showFailure is set; maya.cmds leaves it to the
/// exception it raises, as Maya's Python does.
OPENMAYA_EXPORT MStatus MHostRunCommand(const MString& name, const MArgList& args, MHostValue* result,
                                        bool showFailure = true);
/// The names of the commands and C++ procedures, sorted.
OPENMAYA_EXPORT std::vector<std::string> MHostCommandNames();
OPENMAYA_EXPORT bool MHostCommandExists(const MString& name);

/// A flag of a command's syntax (names without the dash).
struct MHostFlagInfo
{
    std::string shortName;
    std::string longName;
    unsigned argumentCount = 0;
    bool multiUse = false;
};
/// The flags of a command; false when the command does not exist. *hasSyntax is false for commands that parse
/// their arguments themselves (and procedures).
OPENMAYA_EXPORT bool MHostCommandFlags(const MString& name, std::vector<MHostFlagInfo>& flags, bool* hasSyntax);
/// Called whenever commands are registered or removed.
OPENMAYA_EXPORT void MHostAddCommandListener(std::function<void()> listener);

/// The Python interpreter behind MEL's python() and MGlobal::executePythonCommand: runs the code and writes the
/// value of an expression (as text) to *result when it is not null.
typedef std::function<MStatus(const MString& code, MString* result)> MHostPythonExecutor;
OPENMAYA_EXPORT void MHostSetPythonExecutor(MHostPythonExecutor executor);

/// A plug-in object for registrations made by code already in the process (a test registering its own node
/// types): use it with MFnPlugin as initializePlugin would. The plug-in is loaded under the name; asking again for
/// a loaded name gives the same plug-in. unloadPlugin removes what it registered.
OPENMAYA_EXPORT MObject MHostCreatePlugin(const MString& name, const MString& vendor = "Unknown",
                                          const MString& version = "Unknown");
