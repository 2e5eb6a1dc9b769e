// Linear interpolation in a sequence of values (floats, points or 3x4 frames) at a position from 0 to 1, as the
// strand operators use it to read stems and frames at a position along a strand.
#pragma once

#include "NativeTools/Assert.h"
#include "NativeTools/Span.h"

#include <cmath>
#include <stdexcept>

namespace Zantiv
{
namespace Geometry
{

// The value at position in [0, 1] of count values spread evenly over [0, 1]: the last value when position is
// within 1e-5 of 1, else (1 - a) v[i] + a v[i + 1] with x = (count - 1) position, i = floor(x), a = x - i, element
// by element (frames are not renormalised). One value is returned as it is. A position outside [0, 1] or NaN is
// reported as "position >= 0.0f && position <= 1.0f" and raised as std::invalid_argument; an empty sequence is
// reported and raised as std::out_of_range.
template <typename Value>
Value GetLinearlyInterpolatedValue(const Value* values, int count, float position)
{
    ZANTIV_REQUIRE(position >= 0.0f && position <= 1.0f, std::invalid_argument);
    ZANTIV_REQUIRE(count > 0 && values != nullptr, std::out_of_range);
    if (count == 1 || std::abs(1.0f - position) < 1e-5f)
    {
        return values[count - 1];
    }
    const float x = float(count - 1) * position;
    int i = int(std::floor(x));
    if (i > count - 2)
    {
        i = count - 2;
    }
    const float a = x - float(i);
    return values[i] * (1.0f - a) + values[i + 1] * a;
}

template <typename Value>
Value GetLinearlyInterpolatedValue(Span<const Value> values, float position)
{
    return GetLinearlyInterpolatedValue(values.data(), values.size(), position);
}

} // namespace Geometry
} // namespace Zantiv
