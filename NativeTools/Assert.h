// The check macros used at every checking site, over the assertion manager.
//
//   ZANTIV_CHECK(cond)                      bool expression: true when cond holds; otherwise reports the
//                                           condition text and yields false.
//                                           Use as: if (!ZANTIV_CHECK(i < n)) return false;
//   ZANTIV_CHECK_MSG(cond, message)         the same with an extra message (const char* or std::string).
//   ZANTIV_FAIL(message)                    reports an unconditional failure (null condition); yields false.
//   ZANTIV_REQUIRE(cond, ExceptionType)     when cond fails: reports it and throws ExceptionType with the
//                                           condition text (RaiseAssertFailure).
//   ZANTIV_REQUIRE_MSG(cond, ExceptionType, message)
//                                           the same, throwing with the message.
//   ZANTIV_RAISE(ExceptionType, message)    reports an unconditional failure and throws with the message.
//
// Every report goes to the manager that AssertManager::Instance gives, with ZANTIV_LOCATION.
#pragma once

#include "NativeTools/AssertManager.h"
#include "NativeTools/LogLocation.h"
#include "NativeTools/RaiseAssertFailure.h"

#include <string>

namespace Zantiv
{

/// Reports a failed check to the current manager and returns false.
inline bool ReportCheckFailure(const Log::Location& location, const char* condition, const char* message)
{
    AssertManager::OnAssertFailed(*AssertManager::Instance(), location, condition, message);
    return false;
}

inline bool ReportCheckFailure(const Log::Location& location, const char* condition, const std::string& message)
{
    return ReportCheckFailure(location, condition, message.c_str());
}

} // namespace Zantiv

#define ZANTIV_CHECK(cond) (static_cast<bool>(cond) || ::Zantiv::ReportCheckFailure(ZANTIV_LOCATION, #cond, nullptr))

#define ZANTIV_CHECK_MSG(cond, message)                                                                                \
    (static_cast<bool>(cond) || ::Zantiv::ReportCheckFailure(ZANTIV_LOCATION, #cond, (message)))

#define ZANTIV_FAIL(message) ::Zantiv::ReportCheckFailure(ZANTIV_LOCATION, nullptr, (message))

#define ZANTIV_REQUIRE(cond, ExceptionType)                                                                            \
    (static_cast<bool>(cond) ? void() : ::Zantiv::RaiseAssertFailure<ExceptionType>(#cond, "", ZANTIV_LOCATION))

#define ZANTIV_REQUIRE_MSG(cond, ExceptionType, message)                                                               \
    (static_cast<bool>(cond) ? void() : ::Zantiv::RaiseAssertFailure<ExceptionType>(#cond, (message), ZANTIV_LOCATION))

#define ZANTIV_RAISE(ExceptionType, message)                                                                           \
    ::Zantiv::RaiseAssertFailure<ExceptionType>(nullptr, (message), ZANTIV_LOCATION)
