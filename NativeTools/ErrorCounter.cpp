// Error and warning counting.
#include "NativeTools/ErrorCounter.h"

namespace Zantiv::Log
{

void ErrorCounter::Write(const Record& record)
{
    if (record.level == Level::Error)
    {
        ++errorCount;
    }
    else if (record.level == Level::Warning)
    {
        ++warningCount;
    }
}

ErrorCounter& GetErrorCounter()
{
    static ErrorCounter* counter = new ErrorCounter();
    return *counter;
}

} // namespace Zantiv::Log
