// Records what the code under test logs, for as long as the object lives.
#pragma once

#include "NativeTools/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace Zantiv::Core::Tests
{

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Messages logged at level Error, as UTF-8.
    std::vector<std::string> Errors() const;
    /// All messages at any level, as UTF-8.
    std::vector<std::string> Messages() const;
    /// True when an Error message contains text.
    bool HasError(const std::string& text) const;

private:
    struct Entry
    {
        Log::Level level;
        std::string message;
    };
    class Writer;

    Log::Logger logger_;
    Log::ILogger* previous_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace Zantiv::Core::Tests
