// A value computed on first use and kept: readers on several threads may ask for it at the same time, and it is
// computed once, by the first of them, while the others wait for it.
#pragma once

#include <atomic>
#include <mutex>

namespace MayaHost
{

template <typename T>
class OnceValue
{
public:
    /// The value, computed by `compute()` (which returns a T) on the first call. An exception from `compute`
    /// reaches the caller and leaves the value to be computed by the next call.
    template <typename Compute>
    const T& get(Compute compute) const
    {
        if (!ready_.load(std::memory_order_acquire))
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!ready_.load(std::memory_order_relaxed))
            {
                value_ = compute();
                ready_.store(true, std::memory_order_release);
            }
        }
        return value_;
    }
    /// Whether the value was computed.
    bool ready() const { return ready_.load(std::memory_order_acquire); }

private:
    mutable std::mutex mutex_;
    mutable std::atomic<bool> ready_{false};
    mutable T value_{};
};

} // namespace MayaHost
