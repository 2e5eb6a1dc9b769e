// Evaluation of ramp entries at a position.
#include "StandIns/Maya/src/api/RampCurve.h"

#include <maya/MRampAttribute.h>

#include <algorithm>
#include <cmath>

namespace MayaHost
{

namespace
{

float Blend(float a, float b, float t)
{
    return (1.0f - t) * a + t * b;
}

/// The Hermite segment from a to b with the slopes sa and sb (per unit of t), at t.
float Hermite(float a, float b, float sa, float sb, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return a * (2.0f * t3 - 3.0f * t2 + 1.0f) + b * (3.0f * t2 - 2.0f * t3) + sa * (t3 - 2.0f * t2 + t) +
           sb * (t3 - t2);
}

/// The spline segment from keys[i] to keys[i + 1] at t.
float SplineSegment(const std::vector<RampKey>& keys, std::size_t i, float t)
{
    const float before = i > 0 ? keys[i - 1].value : keys[i].value;
    const float after = i + 2 < keys.size() ? keys[i + 2].value : keys[i + 1].value;
    const float a = keys[i].value;
    const float b = keys[i + 1].value;
    return Hermite(a, b, (b - before) * 0.5f, (after - a) * 0.5f, t);
}

} // namespace

float EvaluateRamp(const std::vector<RampKey>& keys, float position)
{
    if (keys.empty())
    {
        return 0.0f;
    }
    if (std::isnan(position) || position <= keys.front().position)
    {
        return keys.front().value;
    }
    if (position >= keys.back().position)
    {
        return keys.back().value;
    }
    // The last entry at or before the position; the next one lies after it.
    const auto next = std::upper_bound(keys.begin(), keys.end(), position,
                                       [](float p, const RampKey& key) { return p < key.position; });
    const std::size_t i = std::size_t(next - keys.begin()) - 1;
    const RampKey& from = keys[i];
    const RampKey& to = keys[i + 1];
    const float t = (position - from.position) / (to.position - from.position);
    switch (from.interpolation)
    {
    case MRampAttribute::kNone:
        return from.value;
    case MRampAttribute::kSmooth:
        return Blend(from.value, to.value, (3.0f - 2.0f * t) * t * t);
    case MRampAttribute::kSpline:
        return SplineSegment(keys, i, t);
    default:
        return Blend(from.value, to.value, t);
    }
}

} // namespace MayaHost
