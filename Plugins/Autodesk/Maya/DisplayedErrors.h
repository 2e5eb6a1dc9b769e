// Reporting a bad command argument: the message is shown as a Maya error line, then thrown as a standard exception
// carrying the same text, so that the command's doIt ends with it. Formats are fmt-style: each "{}" takes the next
// value in order.
#pragma once

#include <maya/MString.h>

#include <stdexcept>
#include <string_view>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// What every exception thrown by the helpers below also derives from: its message has been shown already.
class DisplayedErrorMark
{
public:
    virtual ~DisplayedErrorMark() = default;
};

/// Shows the message (never used as a format) and throws std::invalid_argument with it.
[[noreturn]] void ThrowDisplayedError(std::string_view message);
/// The format with its one "{}" replaced by the value; std::invalid_argument.
[[noreturn]] void ThrowDisplayedError(std::string_view format, int value);
[[noreturn]] void ThrowDisplayedError(std::string_view format, const MString& value);
/// Shows the message and throws std::logic_error with it.
[[noreturn]] void ThrowDisplayedLogicError(std::string_view message);
/// The format with its two "{}" replaced by the two integers in order; std::logic_error.
[[noreturn]] void ThrowDisplayedLogicError(std::string_view format, int first, int second);
/// Shows the message and throws std::out_of_range with it.
[[noreturn]] void ThrowDisplayedOutOfRange(std::string_view message);

/// The helpers above, called only when the condition is false.
void CheckOrThrowDisplayedError(bool condition, std::string_view message);
/// Returns value when the condition holds.
int CheckOrThrowDisplayedError(bool condition, std::string_view format, int value);
void CheckOrThrowDisplayedLogicError(bool condition, std::string_view message);
/// Returns first when the condition holds.
int CheckOrThrowDisplayedLogicError(bool condition, std::string_view format, int first, int second);
void CheckOrThrowDisplayedOutOfRange(bool condition, std::string_view message);

} // namespace Zantiv::Plugins::Autodesk::Maya
