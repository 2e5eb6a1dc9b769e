// Turning messages into records.
#include "NativeTools/ILogger.h"

#include "NativeTools/ScratchText.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

namespace Zantiv::Log
{

ILogger::ILogger(Level initialThreshold)
    : threshold(static_cast<std::int32_t>(initialThreshold) <= 0 ? Level::Info : initialThreshold)
    , creationMs(static_cast<std::int32_t>(GetElapsedMilliseconds()))
{
}

namespace
{

/// Hands the record, whose message storage is borrowed from the thread's spare texts, to the logger.
void WriteWithScratchMessage(ILogger& logger, Record& record, ScratchText<wchar_t>& message, const void* context)
{
    record.message.swap(message.Text());
    record.context = context;
    logger.Write(record);
    // The storage (possibly grown by a formatter) goes back to the spare texts.
    record.message.swap(message.Text());
}

} // namespace

void ILogger::Log(Level level, std::string_view message, const Location& location, const void* context)
{
    ScratchText<wchar_t> text;
    AppendWideString(text.Text(), message);
    Record record(level, static_cast<std::int32_t>(GetElapsedMilliseconds() - creationMs), location);
    WriteWithScratchMessage(*this, record, text, context);
}

void ILogger::Log(Level level, std::wstring_view message, const Location& location, const void* context)
{
    ScratchText<wchar_t> text;
    text.Text().assign(message.data(), message.size());
    Record record(level, static_cast<std::int32_t>(GetElapsedMilliseconds() - creationMs), location);
    WriteWithScratchMessage(*this, record, text, context);
}

} // namespace Zantiv::Log
