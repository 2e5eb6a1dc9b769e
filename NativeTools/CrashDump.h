// The last-chance handler for fatal signals (segmentation fault, bus error, arithmetic error, illegal instruction,
// abort): on the main thread it writes a crash report (signal, back-trace, loaded modules) to the dump file, logs
// where it went, and then hands the signal on to the handler that was installed before. The report writer can
// also be used on its own.
#pragma once

#include <csignal>
#include <string>
#include <string_view>

namespace Zantiv
{

/// What a fatal signal tells about itself; every pointer may be null.
struct ExceptionInformation
{
    int signalNumber = 0;
    const siginfo_t* signalInfo = nullptr;
    /// The interrupted thread's machine context (ucontext_t).
    const void* context = nullptr;
};

/// How much a report holds: 0 nothing (no report is written), 1 the signal, the thread and the back-trace, 2 that
/// and the loaded modules (the process's memory map), 3 that and the process's status and memory figures. Any
/// other value is taken as 2.
enum DumpType : int
{
    DumpType_None = 0,
    DumpType_Normal = 1,
    DumpType_WithDataSegments = 2,
    DumpType_FullMemory = 3,
};

/// Installs the handler for the fatal signals, keeping each signal's previous handler (a previous handler that is
/// this one is not kept). Does nothing when already installed: a second call changes neither the type nor the
/// path. A non-empty path replaces the dump path. Also sets up an alternate signal stack for the calling thread,
/// when it has none, so that a stack overflow on it is reported too. Meant for the host's load, on the main
/// thread. Nothing is reported on failure.
void InstallUnhandledExceptionFilter(int dumpType, std::wstring_view path);

/// When installed, gives every fatal signal its previous handler back.
void UninstallUnhandledExceptionFilter();

bool IsUnhandledExceptionFilterInstalled();

/// Replaces the dump path when path is not empty. The handler reads the path when it runs.
void SetDumpFilePath(std::wstring_view path);

/// The dump path; at load "Crash_" + the local load time ("%Y-%m-%d_%H-%M-%S") + ".dmp" in the temporary folder.
std::wstring GetDumpFilePath();

/// Writes a report of the given kind for exception (null: a report of the calling thread without signal
/// details) to path, replacing any file there. Returns false at once for type 0; logs at Warning "Could not
/// create dump file {path}, error: {reason}" and returns false when the file cannot be created; otherwise logs
/// at Info "Unhandled exception detected, writing dump file {path}" and returns whether the report was written
/// whole.
bool WriteMiniDump(const ExceptionInformation* exception, int dumpType, std::wstring_view path);

/// What the installed handler does before it hands the signal on. On a thread other than the main one it logs
/// at Error "Unhandled exception in worker thread" and writes nothing. On the main thread it writes the report
/// to the dump path with the installed type, using only async-signal-safe calls, and only then logs: the
/// messages of WriteMiniDump, followed at Error by "Unhandled exception, wrote dump file to {path}" or
/// "Unhandled exception, could not write dump". Logging last means a crash inside the logger still leaves a
/// report. Returns whether a report was written.
bool UnhandledExceptionFilter(const ExceptionInformation& exception);

} // namespace Zantiv
