// What every C entry point of the simulation library does around its work: exceptions are caught and logged, null
// handles and indices out of range are refused with a Warning, and the entry point's failure value is returned.
#pragma once

#include "NativeTools/Log.h"

#include <exception>
#include <utility>

namespace Zantiv::Plugins::Prisk
{

/// Runs body and returns its result; an exception is logged at Error with the entry point's name and gives
/// failure.
template <typename Result, typename Body>
Result GuardEntryPoint(const char* entryPoint, Result failure, Body&& body) noexcept
{
    try
    {
        try
        {
            return std::forward<Body>(body)();
        }
        catch (const std::exception& error)
        {
            ZANTIV_LOG_ERROR("{}: {}", entryPoint, error.what());
        }
        catch (...)
        {
            ZANTIV_LOG_ERROR("{}: unknown exception", entryPoint);
        }
    }
    catch (...)
    {
        // Logging itself failed; the failure value still goes back.
    }
    return failure;
}

/// The same for entry points without a result.
template <typename Body>
void GuardEntryPoint(const char* entryPoint, Body&& body) noexcept
{
    GuardEntryPoint(entryPoint, 0,
                    [&]
                    {
                        std::forward<Body>(body)();
                        return 0;
                    });
}

/// Logs at Warning that the entry point refused its arguments; answers false, so that `return Refuse(...)`
/// reads naturally in a check.
inline bool Refuse(const char* entryPoint, const char* what)
{
    ZANTIV_LOG_WARNING("{}: {}", entryPoint, what);
    return false;
}

} // namespace Zantiv::Plugins::Prisk
