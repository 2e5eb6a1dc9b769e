// Reporting a failed check and then raising it as an exception of a chosen standard type.
#pragma once

#include "NativeTools/AssertManager.h"

#include <string>

namespace Zantiv
{

/// Reports the failed check to the manager that AssertManager::Instance gives (nothing when it is null), then
/// throws E whose text is the message when not empty, else the condition when not null, else empty. Never
/// returns. Used with std::out_of_range, std::logic_error and std::invalid_argument.
template <class E>
[[noreturn]] void RaiseAssertFailure(const char* condition, const char* message, const Log::Location& location)
{
    AssertManager::OnAssertFailed(*AssertManager::Instance(), location, condition, message);
    if (message != nullptr && *message != '\0')
    {
        throw E(message);
    }
    throw E(condition != nullptr ? condition : "");
}

template <class E>
[[noreturn]] void RaiseAssertFailure(const char* condition, const std::string& message, const Log::Location& location)
{
    RaiseAssertFailure<E>(condition, message.c_str(), location);
}

} // namespace Zantiv
