// Record hand-over to plain functions.
#include "NativeTools/LogCallbackRecord.h"

#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

namespace Zantiv::Log
{

int ForwardRecordToCallback(LogCallback callback, const Record& record)
{
    LogCallbackRecord out{};
    out.level = static_cast<std::int32_t>(record.level);
    out.message = CopyToTaskMemory(std::string_view(ToNarrowString(record.message)));
    out.ticks = record.ticks;
    out.threadId = record.threadId;
    out.file = CopyToTaskMemory(std::string_view(record.location.file != nullptr ? record.location.file : ""));
    out.function =
        CopyToTaskMemory(std::string_view(record.location.function != nullptr ? record.location.function : ""));
    out.line = record.location.line;
    return callback(&out);
}

} // namespace Zantiv::Log
