// The choice of the sample (and of the blend with the next one) that the recordings of the simulation library
// answer for a time: regular samples at start, start + interval, ...
#pragma once

#include "NativeTools/Assert.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Zantiv::Geometry
{

/// Fractions within this distance of 0 or 1 do not blend (the float value 1e-5, compared in double).
constexpr double SampleFractionEpsilon = static_cast<double>(1e-5f);

struct SampleSelection
{
    /// The sample to take.
    std::size_t index = 0;
    /// The weight of sample index + 1; meaningful only when blend is true.
    double fraction = 0.0;
    /// Sample index + 1 takes part (fraction above the epsilon).
    bool blend = false;
};

/// Selects for time among count samples: before the start the first sample, past the last one the last sample,
/// between two the earlier one with the fraction towards the next, snapping to the next within the epsilon.
/// False (reported, "coordinateDelta_ > 0") when interval is not above 0, and false when count is 0 or time is
/// not a number.
inline bool SelectSample(double time, double start, double interval, std::size_t count, SampleSelection& selection)
{
    if (!(interval > 0))
    {
        return ReportCheckFailure(ZANTIV_LOCATION, "coordinateDelta_ > 0", nullptr);
    }
    if (count == 0 || std::isnan(time))
    {
        return false;
    }
    selection = SampleSelection();
    if (time > start)
    {
        const double position = (time - start) / interval;
        if (position >= static_cast<double>(count - 1))
        {
            selection.index = count - 1;
        }
        else
        {
            selection.index = static_cast<std::size_t>(position);
            selection.fraction = position - static_cast<double>(selection.index);
        }
    }
    if (std::abs(1.0 - selection.fraction) < SampleFractionEpsilon)
    {
        ++selection.index;
        selection.fraction = 0.0;
    }
    selection.blend = selection.fraction > SampleFractionEpsilon;
    return true;
}

/// The float32 blend (1 - f) a + f b with both weights converted to float32 first.
struct SampleBlend
{
    explicit SampleBlend(double fraction)
        : keep(static_cast<float>(1.0 - fraction))
        , weight(static_cast<float>(fraction))
    {
    }
    template <typename V>
    V operator()(const V& a, const V& b) const
    {
        return a * keep + b * weight;
    }
    float keep;
    float weight;
};

} // namespace Zantiv::Geometry
