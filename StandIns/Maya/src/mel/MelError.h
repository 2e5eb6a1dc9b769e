// How MEL fails: the error raised inside the interpreter when a statement fails, and the boundary that turns it,
// or any other failure below the language (memory, a container's limit), into a status.
#pragma once

#include <exception>
#include <new>
#include <string>

#include <maya/MStatus.h>

namespace MayaHost
{

/// The error raised inside the interpreter when a statement fails; carries the status, and whether the failure
/// was shown already (a command that showed its own error).
struct MelError
{
    MStatus status;
    bool reported;
};

/// Raises the MEL error "line N: message".
[[noreturn]] inline void ThrowMelError(int line, const std::string& message,
                                       MS::MStatusCode code = MS::kInvalidParameter)
{
    throw MelError{MStatus(code, "line " + std::to_string(line) + ": " + message), false};
}

/// The MEL error that a failure below the language becomes, on the line it stopped (0 where no line is known);
/// failure is null for an exception that is not a std::exception.
inline MelError ErrorBelowMel(int line, const std::exception* failure)
{
    std::string what = dynamic_cast<const std::bad_alloc*>(failure) ? std::string("out of memory")
                       : failure                                    ? std::string(failure->what())
                                                                    : std::string("an unknown failure");
    return MelError{MStatus(MS::kFailure, (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + what),
                    false};
}

/// Runs MEL, and returns its failure as a status: a MEL error as it was raised, any other failure as the MEL error
/// it becomes on the given line. *reported tells whether the failure was shown already.
template <typename Run>
MStatus RunAsMel(Run run, bool* reported, int line = 0)
{
    try
    {
        run();
        return MS::kSuccess;
    }
    catch (const MelError& e)
    {
        *reported = e.reported;
        return e.status;
    }
    catch (const std::exception& e)
    {
        *reported = false;
        return ErrorBelowMel(line, &e).status;
    }
    catch (...)
    {
        *reported = false;
        return ErrorBelowMel(line, nullptr).status;
    }
}

} // namespace MayaHost
