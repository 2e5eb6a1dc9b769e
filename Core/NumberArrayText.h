// Lists of numbers as one line of wide text and back, the form that groom templates, operator templates and
// curve presets store number lists in. Callers pass the blank as separator.
#pragma once

#include "NativeTools/SplitString.h"

#include <string>
#include <string_view>
#include <vector>

namespace Zantiv
{

/// The separator value that stands for no separator at all.
inline constexpr wchar_t NoSeparator = wchar_t(0xFFFF);

/// Replaces values with one integer per piece of SplitString, each narrowed by ToNarrowStringLossy and parsed by
/// StringToInt. Throws the parse errors of StringToInt (an empty piece or a word: std::invalid_argument; a value
/// outside 32 bits: std::out_of_range); values then hold the numbers converted so far.
void StringToIntArray(std::wstring_view text, wchar_t separator, std::vector<int>& values);

/// As StringToIntArray with StringToDouble, each result narrowed to float (a double beyond the float range
/// becomes an infinite float). Throws the parse errors of StringToDouble.
void StringToFloatArray(std::wstring_view text, wchar_t separator, std::vector<float>& values);

/// The integers in decimal, the separator between two values (none when it is NoSeparator). Never fails.
std::wstring IntArrayToString(const std::vector<int>& values, wchar_t separator);

/// The floats with six significant digits by the rule of the C conversion g (exponent form below 1e-4 and from
/// 1e6; trailing zeros and a trailing point dropped), the separator between two values. Never fails.
std::wstring FloatArrayToString(const std::vector<float>& values, wchar_t separator);

} // namespace Zantiv
