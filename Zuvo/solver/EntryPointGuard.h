// The boundary of the C interface: every entry point runs its body through Guarded, so no exception leaves the
// library; a failure is logged at Error and turned into the entry point's failure value.
#pragma once

#include "NativeTools/Log.h"

#include <exception>
#include <new>

namespace Zantiv
{
namespace Zuvo
{

/// Runs body() and returns its result; on any exception logs its text (or "<entry>: unknown error") at Error and
/// returns failure. Logging failures are swallowed too.
template <class Result, class Body>
Result Guarded(const char* entry, Result failure, Body&& body) noexcept
{
    try
    {
        return body();
    }
    catch (const std::exception& error)
    {
        try
        {
            ZANTIV_LOG_ERROR("{}", error.what());
        }
        catch (...)
        {
        }
    }
    catch (...)
    {
        try
        {
            ZANTIV_LOG_ERROR("{}: unknown error", entry);
        }
        catch (...)
        {
        }
    }
    return failure;
}

/// The same for entry points without a result.
template <class Body>
void GuardedVoid(const char* entry, Body&& body) noexcept
{
    Guarded(entry, 0,
            [&]
            {
                body();
                return 0;
            });
}

} // namespace Zuvo
} // namespace Zantiv
