#include "Zuvo/solver/SolverLogging.h"

#include "NativeTools/GlobalLogger.h"
#include "NativeTools/NullDeleter.h"
#include "NativeTools/StringTools.h"

#include <string>

namespace Zantiv
{
namespace Zuvo
{

void ClientWriter::Write(const Log::Record& record)
{
    if (callback_.load() == nullptr)
    {
        return;
    }
    const std::string text = ToNarrowString(record.message);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (const Zuvo_LogCallback callback = callback_.load())
    {
        callback(static_cast<int>(record.level), text.c_str());
    }
}

// Both are made once and never destroyed, so that code running while the process ends can still log.
ClientWriter& GetClientWriter()
{
    static ClientWriter* writer = new ClientWriter();
    return *writer;
}

Log::Logger& GetModuleLogger()
{
    static Log::Logger* logger = []
    {
        auto* made = new Log::Logger(Log::Level::Info);
        made->writers.push_back(std::shared_ptr<Log::IWriter>(&GetClientWriter(), NullDeleter()));
        return made;
    }();
    return *logger;
}

void InstallModuleLogger()
{
    Log::SetLogger(&GetModuleLogger());
}

} // namespace Zuvo
} // namespace Zantiv
