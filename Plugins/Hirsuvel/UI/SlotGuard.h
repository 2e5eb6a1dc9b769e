// Keeps exceptions inside Qt slots and host callbacks: Qt's event loop and the host's message dispatch must never
// see one. What a guarded call throws is logged as an error naming the call.
#pragma once

#include "NativeTools/Log.h"

#include <exception>
#include <utility>

namespace Zantiv::Plugins::Hirsuvel
{

/// Runs body(); an exception it throws is logged at Error level with `where` and swallowed. Returns whether body
/// ran to its end.
template <class Body>
bool RunGuarded(const char* where, Body&& body) noexcept
{
    try
    {
        std::forward<Body>(body)();
        return true;
    }
    catch (const std::exception& error)
    {
        try
        {
            ZANTIV_LOG_ERROR("{} failed: {}", where, error.what());
        }
        catch (...)
        {
        }
    }
    catch (...)
    {
        try
        {
            ZANTIV_LOG_ERROR("{} failed with an unknown exception", where);
        }
        catch (...)
        {
        }
    }
    return false;
}

} // namespace Zantiv::Plugins::Hirsuvel
