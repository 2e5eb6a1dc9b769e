#include "LogCapture.h"

#include "NativeTools/StringTools.h"

#include <memory>

namespace Zantiv::Core::Tests
{

class LogCapture::Writer : public Log::IWriter
{
public:
    explicit Writer(LogCapture& owner)
        : owner_(owner)
    {
    }
    void Write(const Log::Record& record) override
    {
        std::lock_guard<std::mutex> lock(owner_.mutex_);
        owner_.entries_.push_back({record.level, ToNarrowString(std::wstring_view(record.message))});
    }

private:
    LogCapture& owner_;
};

LogCapture::LogCapture()
    : logger_(Log::Level::Debug)
    , previous_(Log::GetLogger())
{
    logger_.writers.push_back(std::make_shared<Writer>(*this));
    Log::SetLogger(&logger_);
}

LogCapture::~LogCapture()
{
    Log::SetLogger(previous_ == Log::GetDefaultLogger() ? nullptr : previous_);
}

std::vector<std::string> LogCapture::Errors() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> errors;
    for (const Entry& entry : entries_)
    {
        if (entry.level == Log::Level::Error)
        {
            errors.push_back(entry.message);
        }
    }
    return errors;
}

std::vector<std::string> LogCapture::Messages() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> messages;
    for (const Entry& entry : entries_)
    {
        messages.push_back(entry.message);
    }
    return messages;
}

bool LogCapture::HasError(const std::string& text) const
{
    for (const std::string& error : Errors())
    {
        if (error.find(text) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

} // namespace Zantiv::Core::Tests
