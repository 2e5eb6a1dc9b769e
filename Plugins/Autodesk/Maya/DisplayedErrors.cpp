#include "Plugins/Autodesk/Maya/DisplayedErrors.h"

#include <maya/MGlobal.h>

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya
{
namespace
{
template <class TException>
class Displayed : public TException, public DisplayedErrorMark
{
public:
    using TException::TException;
};

template <class TException>
[[noreturn]] void ShowAndThrow(const std::string& text)
{
    MGlobal::displayError(MString(text.c_str()));
    throw Displayed<TException>(text);
}
} // namespace

void ThrowDisplayedError(std::string_view message)
{
    ShowAndThrow<std::invalid_argument>(std::string(message));
}

void ThrowDisplayedError(std::string_view format, int value)
{
    ShowAndThrow<std::invalid_argument>(fmt::format(fmt::runtime(format), value));
}

void ThrowDisplayedError(std::string_view format, const MString& value)
{
    ShowAndThrow<std::invalid_argument>(fmt::format(fmt::runtime(format), value.asChar()));
}

void ThrowDisplayedLogicError(std::string_view message)
{
    ShowAndThrow<std::logic_error>(std::string(message));
}

void ThrowDisplayedLogicError(std::string_view format, int first, int second)
{
    ShowAndThrow<std::logic_error>(fmt::format(fmt::runtime(format), first, second));
}

void ThrowDisplayedOutOfRange(std::string_view message)
{
    ShowAndThrow<std::out_of_range>(std::string(message));
}

void CheckOrThrowDisplayedError(bool condition, std::string_view message)
{
    if (!condition)
    {
        ThrowDisplayedError(message);
    }
}

int CheckOrThrowDisplayedError(bool condition, std::string_view format, int value)
{
    if (!condition)
    {
        ThrowDisplayedError(format, value);
    }
    return value;
}

void CheckOrThrowDisplayedLogicError(bool condition, std::string_view message)
{
    if (!condition)
    {
        ThrowDisplayedLogicError(message);
    }
}

int CheckOrThrowDisplayedLogicError(bool condition, std::string_view format, int first, int second)
{
    if (!condition)
    {
        ThrowDisplayedLogicError(format, first, second);
    }
    return first;
}

void CheckOrThrowDisplayedOutOfRange(bool condition, std::string_view message)
{
    if (!condition)
    {
        ThrowDisplayedOutOfRange(message);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya
