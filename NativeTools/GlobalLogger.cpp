// The current-logger slot.
#include "NativeTools/GlobalLogger.h"

#include "NativeTools/Logger.h"
#include "NativeTools/SystemDebugWriter.h"

#include <atomic>

namespace Zantiv::Log
{

namespace
{
std::atomic<ILogger*> s_currentLogger{nullptr};
}

ILogger* GetDefaultLogger()
{
    static Logger* logger = []
    {
        auto* made = new Logger(Level::Info);
        made->AddTemplateFormatter("[{level:{0}}] {message}");
        made->writers.push_back(std::make_shared<SystemDebugWriter>());
        return made;
    }();
    return logger;
}

ILogger* GetLogger()
{
    ILogger* current = s_currentLogger.load(std::memory_order_acquire);
    return current != nullptr ? current : GetDefaultLogger();
}

void SetLogger(ILogger* logger)
{
    s_currentLogger.store(logger, std::memory_order_release);
}

} // namespace Zantiv::Log
