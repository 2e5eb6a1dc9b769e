// A scope that sets the calling thread's division-by-zero trap and restores the process-wide mode on exit.
#pragma once

#include <mutex>

namespace Zantiv
{

/// Unmasks (enable) or masks the division-by-zero exception for the calling thread for the scope's life. A
/// scope that changes the process-wide mode (GetFloatingPointExceptionsEnabled) holds one process-wide mutex
/// until it ends, so such scopes are serialised; scopes that keep the mode do not wait. The destructor sets the
/// thread back to the process-wide mode. Must end on the thread that made it. Does not fail.
class FloatingPointExceptionsScope
{
public:
    explicit FloatingPointExceptionsScope(bool enable);
    ~FloatingPointExceptionsScope();

    FloatingPointExceptionsScope(const FloatingPointExceptionsScope&) = delete;
    FloatingPointExceptionsScope& operator=(const FloatingPointExceptionsScope&) = delete;

private:
    std::mutex* mutex_;
    bool ownsLock_ = false;
};

} // namespace Zantiv
