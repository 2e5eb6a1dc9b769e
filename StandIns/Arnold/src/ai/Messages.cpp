// The message functions: printf formatting into the stand-in's message log.
#include "StandIns/Arnold/src/ai/Universe.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace
{

void Format(ArnoldHost::Severity severity, const char* format, std::va_list arguments)
{
    if (format == nullptr)
    {
        return;
    }
    std::va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(std::size_t(length > 0 ? length : 0) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    ArnoldHost::Detail::Report(severity, text.data());
}

} // namespace

void AiMsgInfo(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    Format(ArnoldHost::Severity::Info, format, arguments);
    va_end(arguments);
}

void AiMsgWarning(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    Format(ArnoldHost::Severity::Warning, format, arguments);
    va_end(arguments);
}

void AiMsgError(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    Format(ArnoldHost::Severity::Error, format, arguments);
    va_end(arguments);
}
