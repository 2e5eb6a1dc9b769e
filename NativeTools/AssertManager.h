// The process-wide assertion manager: failed checks are counted, repeats merged, the last ten distinct failures
// kept, the first hits logged with a stack trace and, on the main thread, shown through a host callback.
#pragma once

#include "NativeTools/ILogger.h"
#include "NativeTools/LogLocation.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Zantiv
{

/// One failure as stored by the manager.
struct AssertFailure
{
    Log::Location location;
    /// Reports of this same failure while it is stored.
    std::int32_t hitCount = 0;
    /// Zero-terminated copies; null when the site gave none or an empty text.
    std::shared_ptr<const char> condition;
    std::shared_ptr<const char> message;
};

/// Called for failures reported on the main thread, with the report text (without stack trace).
using AssertCallback = void (*)(const AssertFailure& failure, const char* text);

/// Not copyable. One default instance per library; a host may store its own manager, or null (silence), in the
/// pointer that Instance gives. Code running under a report (loggers, the callback) must not report to the same
/// manager: its mutex is not recursive.
class AssertManager
{
public:
    /// A null logger is replaced now: by the assertion fallback logger while the current logger is the default
    /// logger, else by the current logger. Stack depth 40, no failures stored.
    explicit AssertManager(Log::ILogger* logger = nullptr, AssertCallback callback = nullptr);

    AssertManager(const AssertManager&) = delete;
    AssertManager& operator=(const AssertManager&) = delete;

    /// The address of this library's manager pointer, set to the default manager on the first call
    /// (thread-safe). The default manager uses the fallback or current logger and PrintFailure.
    static AssertManager** Instance();

    /// Reports a failed check to manager (null: nothing happens). condition and message may be null or empty.
    /// Never throws for a well-formed call except std::bad_alloc; exceptions of the logger or callback are
    /// swallowed so that the checking site always carries on.
    static void OnAssertFailed(AssertManager* manager, const Log::Location& location, const char* condition,
                               const char* message);

    /// Reports since start or the last Clear, repeats included (read without the lock).
    std::uint32_t GetFailureCount() const { return totalCount_.load(); }
    /// Number of stored failures, 0 to 10 (read without the lock).
    std::uint32_t GetStoredCount() const { return storedCount_.load(); }
    /// The most recently stored failure, or null (read without the lock).
    const AssertFailure* GetLastFailure() const;
    /// Stored failure i (0 is the oldest), or null past the stored count.
    const AssertFailure* GetFailure(std::uint32_t index) const;
    /// Sets both counts to 0.
    void Clear();

    /// Non-owning; null means each report uses the current logger.
    Log::ILogger* logger;
    AssertCallback callback;
    /// Stack frames recorded with a failure's first hit; 0 turns stack traces off.
    std::int32_t stackDepth = 40;

private:
    void Report(AssertFailure failure);

    AssertFailure failures_[10];
    std::atomic<std::uint32_t> totalCount_{0};
    std::atomic<std::uint32_t> storedCount_{0};
    std::mutex mutex_;
};

/// The full source path, "(", the line, "): ", the kind (null: "error") and ": "; empty when the location has
/// neither file nor function.
std::string FailureToText(const AssertFailure& failure, const char* kind);

/// The default callback: FailureToText(failure, null), text and a line feed on standard output.
void PrintFailure(const AssertFailure& failure, const char* text);

/// The assertion fallback logger, made once: threshold Info, the template "[fileline]error: {message}",
/// debugger output.
Log::ILogger* GetAssertLogger();

} // namespace Zantiv
