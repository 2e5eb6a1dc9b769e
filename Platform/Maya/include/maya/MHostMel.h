// Host extension: MEL procedures implemented in C++. A procedure receives its arguments as an argument list and
// sets its result with MPxCommand::setResult, like a command; MEL calls it as "name(args)" or "name args".
#pragma once

#include <functional>

#include <maya/MArgList.h>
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
