// Record construction.
#include "NativeTools/LogRecord.h"

#include "NativeTools/SystemTools.h"

#include <ctime>

namespace Zantiv::Log
{

namespace
{

/// Local time now, broken down once per second and thread: the break-down looks the time zone up, which would
/// cost more than the rest of the record.
DateTime GetRecordTime()
{
    thread_local std::int64_t brokenDownSecond = -1;
    thread_local DateTime brokenDown;
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    if (now != brokenDownSecond)
    {
        brokenDown = DateTime(now, DateTimeKind::Local);
        brokenDownSecond = now;
    }
    return brokenDown;
}

} // namespace

Record::Record(Level recordLevel, std::int32_t recordTicks, const Location& recordLocation)
    : level(recordLevel)
    , ticks(recordTicks)
    , threadId(GetThreadId())
    , memory(static_cast<std::uint32_t>(GetRecentProcessMemoryUsage()))
    , location(recordLocation)
    , time(GetRecordTime())
    , context(NoContext())
{
}

} // namespace Zantiv::Log
