// Turning messages into records.
#include "NativeTools/ILogger.h"

#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

namespace Zantiv::Log
{

ILogger::ILogger(Level initialThreshold)
    : threshold(static_cast<std::int32_t>(initialThreshold) <= 0 ? Level::Info : initialThreshold)
    , creationMs(static_cast<std::int32_t>(GetElapsedMilliseconds()))
{
}

void ILogger::Log(Level level, std::string_view message, const Location& location, const void* context)
{
    Log(level, std::wstring_view(ToWideString(message)), location, context);
}

void ILogger::Log(Level level, std::wstring_view message, const Location& location, const void* context)
{
    Record record(level, static_cast<std::int32_t>(GetElapsedMilliseconds() - creationMs), location);
    record.message.assign(message.data(), message.size());
    record.context = context;
    Write(record);
}

} // namespace Zantiv::Log
