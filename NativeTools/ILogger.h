// The logger interface: a threshold, the creation time, and the entry that turns a message into a record.
#pragma once

#include "NativeTools/LogRecord.h"

#include <cstdint>
#include <string_view>

namespace Zantiv::Log
{

class ILogger
{
public:
    /// A threshold of Undefined (0) or less becomes Info; creationMs is taken now.
    explicit ILogger(Level threshold = Level::Info);
    virtual ~ILogger() = default;

    /// Filters by threshold and delivers the record; see Logger and LoggerAggregator.
    virtual void Write(Record& record) = 0;

    /// Makes a record (ticks since creation, thread, memory, local time, the given location and context) and
    /// passes it to Write. The threshold is not tested here. A narrow message is taken as UTF-8. Exceptions of
    /// modifiers and writers pass through.
    void Log(Level level, std::string_view message, const Location& location, const void* context);
    void Log(Level level, std::wstring_view message, const Location& location, const void* context);

    /// Read and changed by owners at any time; applies to the next record.
    Level threshold;
    /// GetElapsedMilliseconds when the logger was made.
    std::int32_t creationMs;
};

} // namespace Zantiv::Log
