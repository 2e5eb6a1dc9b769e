// Time mappings of world geometries.
#include "Plugins/Prisk/Public/IModel.h"

#include <cmath>

namespace Zantiv::Plugins::Prisk
{

double TimeMapping::Evaluate(double t) const
{
    if (samples.empty())
    {
        return reversed ? static_cast<double>(frameCount) * step + start - t : t;
    }
    const double u = (t - start) / step;
    if (!std::isfinite(u))
    {
        return u > 0 ? samples.back() : samples.front();
    }
    const double position = std::floor(u);
    const double fraction = u - position;
    const auto count = static_cast<double>(samples.size());
    if (position >= count)
    {
        return samples.back();
    }
    if (position < 0.0)
    {
        return samples.front();
    }
    const auto i = static_cast<std::size_t>(position);
    if (i + 1 < samples.size())
    {
        return (1.0 - fraction) * samples[i] + fraction * samples[i + 1];
    }
    return samples[i];
}

} // namespace Zantiv::Plugins::Prisk
