#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/RefreshLimiter.h"

#include <chrono>
#include <utility>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

std::int64_t RefreshLimiter::SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

RefreshLimiter::RefreshLimiter(std::int32_t rate, Clock clock)
    : rate_(rate)
    , clock_(clock ? std::move(clock) : Clock(&SteadyNanoseconds))
    , start_(clock_())
{
}

bool RefreshLimiter::IsDue() const
{
    return float(ElapsedMilliseconds() - lastRefresh_) > 1000.0f / float(rate_);
}

std::int32_t RefreshLimiter::ElapsedMilliseconds() const
{
    return std::int32_t((clock_() - start_) / 1000000);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
