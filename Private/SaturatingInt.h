// Float-to-int conversion for counts and indices computed from user values (channels, maps, parameters): values
// beyond the int range give the nearest end of the range instead of an undefined conversion.
#pragma once

#include <cmath>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{

/// The value truncated toward zero as int; values above or below the int range give INT_MAX or INT_MIN, and NaN
/// gives INT_MIN (callers clamp to their lowest meaningful value).
inline int SaturatingInt(double value)
{
    if (std::isnan(value) || value <= double(std::numeric_limits<int>::min()))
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
