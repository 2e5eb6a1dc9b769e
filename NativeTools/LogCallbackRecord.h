// The fixed 48-byte record handed to a plain function outside the library, and the hand-over itself.
#pragma once

#include "NativeTools/LogRecord.h"

#include <cstddef>
#include <cstdint>

namespace Zantiv::Log
{

/// Little-endian layout: level at 0, message pointer at 8, ticks at 16, thread id at 20, file pointer at 24,
/// function pointer at 32, line at 40; 48 bytes. The receiver owns the three strings (UTF-8, zero-terminated,
/// any of them may be null when a copy failed) and frees each with FreeTaskMemory (free).
struct LogCallbackRecord
{
    std::int32_t level;
    char* message;
    std::int32_t ticks;
    std::uint32_t threadId;
    char* file;
    char* function;
    std::int32_t line;
};

static_assert(sizeof(LogCallbackRecord) == 48, "LogCallbackRecord is a fixed layout");
static_assert(offsetof(LogCallbackRecord, message) == 8 && offsetof(LogCallbackRecord, ticks) == 16 &&
                  offsetof(LogCallbackRecord, threadId) == 20 && offsetof(LogCallbackRecord, file) == 24 &&
                  offsetof(LogCallbackRecord, function) == 32 && offsetof(LogCallbackRecord, line) == 40,
              "LogCallbackRecord is a fixed layout");

/// A plain function that receives the record; what it returns is passed back.
using LogCallback = int (*)(LogCallbackRecord* record);

/// Fills a LogCallbackRecord from the record (message converted to UTF-8; shown file and function copied, empty
/// texts for null ones) and calls the callback with its address; returns what the callback returns.
int ForwardRecordToCallback(LogCallback callback, const Record& record);

} // namespace Zantiv::Log
