// Tolerant comparison of two numbers, used by the geometry checks and the profile curves.
#pragma once

namespace Zantiv
{

/// True when a - b lies strictly between -epsilon and epsilon. Never fails; a NaN operand gives false.
template <typename T>
constexpr bool NearEqual(T a, T b, T epsilon = T(1e-6))
{
    const T difference = a - b;
    return difference > -epsilon && difference < epsilon;
}

} // namespace Zantiv
