// The message service of the renderer context, and the message log behind it.
#include "RenderMan/PrmanHost.h"
#include "RixInterfaces.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace
{

using PrmanHost::Message;
using PrmanHost::Severity;

struct MessageLog
{
    std::mutex mutex;
    std::vector<Message> messages;
};

MessageLog& Log()
{
    static MessageLog log;
    return log;
}

void Format(Severity severity, const char* format, std::va_list arguments)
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
    PrmanHost::Report(severity, text.data());
}

class Messages final : public RixMessages
{
public:
    void Error(const char* format, ...) override
    {
        std::va_list arguments;
        va_start(arguments, format);
        Format(Severity::Error, format, arguments);
        va_end(arguments);
    }
    void Warning(const char* format, ...) override
    {
        std::va_list arguments;
        va_start(arguments, format);
        Format(Severity::Warning, format, arguments);
        va_end(arguments);
    }
    void Info(const char* format, ...) override
    {
        std::va_list arguments;
        va_start(arguments, format);
        Format(Severity::Info, format, arguments);
        va_end(arguments);
    }
};

class Context final : public RixContext
{
public:
    RixInterface* GetRixInterface(RixInterfaceId id) const override
    {
        static Messages messages;
        return id == k_RixMessages ? &messages : nullptr;
    }
};

} // namespace

RixContext* RixGetContext()
{
    static Context context;
    return &context;
}

namespace PrmanHost
{

void Report(Severity severity, const std::string& text)
{
    if (severity != Severity::Info)
    {
        std::fprintf(stderr, "[prman] %s: %s\n", severity == Severity::Error ? "ERROR" : "WARNING", text.c_str());
    }
    MessageLog& log = Log();
    const std::lock_guard<std::mutex> lock(log.mutex);
    log.messages.push_back({severity, text});
}

std::vector<Message> Messages()
{
    MessageLog& log = Log();
    const std::lock_guard<std::mutex> lock(log.mutex);
    return log.messages;
}

std::vector<std::string> MessageTexts(Severity severity)
{
    std::vector<std::string> texts;
    for (const Message& message : Messages())
    {
        if (message.severity == severity)
        {
            texts.push_back(message.text);
        }
    }
    return texts;
}

void ClearMessages()
{
    MessageLog& log = Log();
    const std::lock_guard<std::mutex> lock(log.mutex);
    log.messages.clear();
}

} // namespace PrmanHost
