// Scoped timers that measure a block's own time in milliseconds, without the time of timers nested inside it on
// the same thread; the node computes time themselves this way. Also the process-wide switch that turns them on.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace Zantiv::Profile
{

/// True at start. While false, new timers measure nothing and Stop gives -1. A timer started while it was true
/// still ends correctly after it was switched off.
extern std::atomic<bool> TimersEnabled;

class ScopedTimer;

/// The calling thread's stack of running timers, created on first use and kept until the process ends. Only its
/// own thread touches it.
std::vector<ScopedTimer*>& GetThreadTimerStack();

/// Timers on one thread must end in the reverse order of their starts (a timer ended out of order is still
/// removed from its thread's stack, but the time it charges goes to whatever timer is then on top). A timer
/// belongs to the thread that started it.
class ScopedTimer
{
public:
    /// When TimersEnabled is set, takes the steady clock and pushes itself on the calling thread's stack;
    /// otherwise the timer stays inactive.
    ScopedTimer();
    /// Ends the timer as Stop does, when Stop has not.
    ~ScopedTimer();

    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;

    /// Ends the timer: its elapsed whole milliseconds (rounded toward zero) are charged to the enclosing timer
    /// of the thread, and the result is the elapsed time minus the time of the timers that ended inside it.
    /// -1 when the timer is inactive (TimersEnabled was off at its start, or it was already stopped).
    std::int32_t Stop();

    /// True from a start while TimersEnabled was set until the first end.
    bool IsActive() const { return nestedTime_ >= 0; }

private:
    std::int64_t startTime_ = 0;
    bool running_ = false;
    /// Milliseconds of the timers nested in this one; -1 while inactive.
    std::int32_t nestedTime_ = -1;
};

} // namespace Zantiv::Profile
