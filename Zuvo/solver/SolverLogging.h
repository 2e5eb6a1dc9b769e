// The solver library's own logger: it keeps records up to Info and hands each to the client's log callback, so a
// client sees the library's messages through Zuvo_SetLogCallback and nothing else.
#pragma once

#include "NativeTools/IWriter.h"
#include "NativeTools/Logger.h"
#include "Zuvo/solver/Zuvo.h"

#include <atomic>
#include <mutex>

namespace Zantiv
{
namespace Zuvo
{

/// Calls the client's callback with the record's level and its text (converted to the system's narrow encoding).
/// Calls are serialised: the callback never runs on two threads at once, though it may run on any thread.
class ClientWriter : public Log::IWriter
{
public:
    void Write(const Log::Record& record) override;
    /// Null stops forwarding.
    void SetCallback(Zuvo_LogCallback callback) { callback_.store(callback); }

private:
    std::atomic<Zuvo_LogCallback> callback_{nullptr};
    std::mutex mutex_;
};

/// The library-wide writer and the logger (threshold Info) whose only writer it is; both live as long as the
/// library.
ClientWriter& GetClientWriter();
Log::Logger& GetModuleLogger();
/// Makes the module logger the library's current logger.
void InstallModuleLogger();

} // namespace Zuvo
} // namespace Zantiv
