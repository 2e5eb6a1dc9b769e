// RefreshLimiter: paces how often one viewport buffer (or one operation of the sub-scene override) may be
// refreshed: due when more than 1000 / rate milliseconds passed since the last refresh, measured by a stopwatch
// started with the limiter. The clock is injectable so that tests control time.
#pragma once

#include <cstdint>
#include <functional>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class RefreshLimiter
{
public:
    /// Nanoseconds of a monotonic clock.
    using Clock = std::function<std::int64_t()>;

    /// The process's monotonic high-resolution clock.
    static std::int64_t SteadyNanoseconds();

    /// Starts the stopwatch on the clock (the steady clock when none is given).
    explicit RefreshLimiter(std::int32_t rate = 30, Clock clock = {});

    void SetRate(std::int32_t rate) { rate_ = rate; }
    std::int32_t GetRate() const { return rate_; }
    /// Whether more than 1000 / rate milliseconds passed since the last refresh (or since the start).
    bool IsDue() const;
    /// Records a refresh now.
    void MarkRefreshed() { lastRefresh_ = ElapsedMilliseconds(); }

private:
    std::int32_t ElapsedMilliseconds() const;

    std::int32_t rate_;
    std::int32_t lastRefresh_ = 0;
    Clock clock_;
    std::int64_t start_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
