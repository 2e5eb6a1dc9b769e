// Test helper: a capture of the log records at Error level and above.
#pragma once

#include "NativeTools/GlobalLogger.h"
#include "NativeTools/Logger.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zantiv::Testing
{

/// While alive, log records go to an Error-level logger that keeps their messages.
class LogCapture
{
public:
    LogCapture()
        : logger_(Log::Level::Error)
        , previous_(Log::GetLogger())
    {
        logger_.writers.push_back(std::make_shared<Writer>(*this));
        Log::SetLogger(&logger_);
    }

    ~LogCapture() { Log::SetLogger(previous_); }

    std::vector<std::wstring> Messages() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }

private:
    class Writer : public Log::IWriter
    {
    public:
        explicit Writer(LogCapture& owner)
            : owner_(owner)
        {
        }
        void Write(const Log::Record& record) override
        {
            std::lock_guard<std::mutex> lock(owner_.mutex_);
            owner_.messages_.push_back(record.message);
        }

    private:
        LogCapture& owner_;
    };

    Log::Logger logger_;
    Log::ILogger* previous_;
    mutable std::mutex mutex_;
    std::vector<std::wstring> messages_;
};

} // namespace Zantiv::Testing
