// The float-to-int conversion for counts, indices, groups and ids computed from user values or read from stored
// data (channels, maps, parameters, float arrays): values beyond the int range give the nearest end of the range
// instead of an undefined conversion.
#pragma once

#include <cmath>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{

/// The value truncated toward zero as int; values above or below the int range give INT_MAX or INT_MIN, and NaN
/// gives notANumber (by default INT_MIN: callers clamp to their lowest meaningful value).
inline int SaturatingInt(double value, int notANumber = std::numeric_limits<int>::min())
{
    if (std::isnan(value))
    {
        return notANumber;
    }
    if (value <= double(std::numeric_limits<int>::min()))
    {
        return std::numeric_limits<int>::min();
    }
    if (value >= double(std::numeric_limits<int>::max()))
    {
        return std::numeric_limits<int>::max();
    }
    return int(value);
}

} // namespace Hirsuvel
} // namespace Zantiv
