// Calls into code the host does not own (a plug-in's functions, a node's compute, a command, a data value's
// writers): an exception thrown there stops at this boundary and becomes a failed status.
#pragma once

#include <exception>

#include <maya/MStatus.h>

namespace MayaHost
{

/// Returns what `call()` returns; when it throws, what `failed(what)` makes of the exception instead (`what` is
/// the exception's what(), or null for an exception that is not a std::exception).
template <typename Call, typename Failed>
MStatus GuardedCall(Call call, Failed failed)
{
    try
    {
        return call();
    }
    catch (const std::exception& e)
    {
        return failed(e.what());
    }
    catch (...)
    {
        return failed(nullptr);
    }
}

/// The text of a caught exception for messages.
inline const char* ExceptionText(const char* what)
{
    return what ? what : "unknown exception";
}

} // namespace MayaHost
