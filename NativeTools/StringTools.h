// The string functions every library shares: conversion between narrow text in the system code page (UTF-8
// here), wide text and UTF-8; hexadecimal text of bytes; number parsing with fixed failure texts; trimming,
// replacing and comparing; and line-oriented reading and writing of standard streams. No function keeps state.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Zantiv
{

/// The white-space set " \t\r\n" used by trimming, the path functions and the settings file.
inline constexpr std::string_view WhiteSpaceSet = " \t\r\n";
inline constexpr std::wstring_view WideWhiteSpaceSet = L" \t\r\n";

// Conversions ---------------------------------------------------------------------------------------------------

/// Narrow text in the system code page (UTF-8) to wide text. Malformed bytes become U+FFFD. Never throws
/// except for allocation failure; an empty view gives an empty string.
std::wstring ToWideString(std::string_view text);
std::wstring ToWideString(std::wstring_view text);

/// Wide text to narrow text in the system code page (UTF-8). A surrogate pair is joined into one character;
/// a lone surrogate or a value the code page cannot express becomes the default character '?'.
std::string ToNarrowString(std::wstring_view text);
std::string ToNarrowString(std::string_view text);

/// The conversions above appended to out, which keeps its storage: for callers that reuse one buffer.
void AppendWideString(std::wstring& out, std::string_view text);
void AppendNarrowString(std::string& out, std::wstring_view text);

/// Wide to narrow with one byte per unit: a unit below 256 becomes that byte, any other unit becomes 255.
std::string ToNarrowStringLossy(std::wstring_view text);

/// Wide text to UTF-8, each unit on its own: one to three bytes for units below 0x10000 (a surrogate unit is
/// written as its own three bytes), four bytes for larger values.
std::string ToUtf8(std::wstring_view text);

/// UTF-8 to wide text, one unit per sequence. Continuation bytes are not validated; a stray continuation byte
/// stands for itself. A sequence cut short by the end of the input gives one U+FFFD and nothing past the input
/// is read.
std::wstring FromUtf8(std::string_view text);

// Hexadecimal ---------------------------------------------------------------------------------------------------

/// Bytes as upper-case hex pairs. With a group size and a separator, the separator follows every group; with
/// bytes per line, a line feed follows every line (and restarts the group). A separator or line feed at the very
/// end is removed.
std::string ToHexString(const void* data, std::uint32_t length, std::uint32_t groupSize = 0, char separator = 0,
                        std::uint32_t bytesPerLine = 0);

/// Hex text to bytes. Characters that are neither letters nor digits are skipped; letters and digits must come
/// in pairs of hex digits. An unpaired or non-hex letter or digit gives an empty result.
std::string FromHexString(std::string_view text);

/// '0'-'9' give 0-9, 'a'-'f' and 'A'-'F' give 10-15, anything else -1.
int HexDigitValue(char c);

// Numbers -------------------------------------------------------------------------------------------------------

/// Base-10 32-bit integer with the C library's rules (leading white space and a sign accepted, trailing rest
/// ignored). Throws std::invalid_argument "invalid StringToInt argument" when nothing converts and
/// std::out_of_range "StringToInt argument out of range" outside 32 bits.
int StringToInt(std::string_view text);
/// As StringToInt; returns false and leaves value untouched on failure.
bool TryStringToInt(std::string_view text, int& value);

/// Base-10 64-bit integer. Throws std::invalid_argument "invalid StringToInt64 argument" or
/// std::out_of_range "StringToInt64 argument out of range".
std::int64_t StringToInt64(std::string_view text);
bool TryStringToInt64(std::string_view text, std::int64_t& value);

/// Floating-point number with the C conversion's rules in the classic locale, whatever the process's locale (a
/// point is the decimal separator): leading white space and a sign accepted, decimal digits with an optional
/// exponent, "inf" and "nan", the trailing rest ignored; hexadecimal forms read only their leading 0. Throws
/// std::invalid_argument "invalid StringToDouble argument" when nothing converts and std::out_of_range
/// "StringToDouble argument out of range" beyond double's range or for a non-zero result below its normal range.
double StringToDouble(std::string_view text);
bool TryStringToDouble(std::string_view text, double& value);

// Text ----------------------------------------------------------------------------------------------------------

/// Drops characters of set from the end, then from the front; the result views the input.
std::string_view Trim(std::string_view text, std::string_view set = WhiteSpaceSet);
std::wstring_view Trim(std::wstring_view text, std::wstring_view set = WideWhiteSpaceSet);

/// Compares two zero-terminated texts, either possibly null: two nulls are equal, a null and a text are not.
bool StringsEqual(const char* a, const char* b);
bool StringsEqual(const wchar_t* a, const wchar_t* b);

/// True when every byte of the view is zero (an empty view included).
bool IsAllZero(std::string_view bytes);

/// Copies text and replaces every occurrence of from by to, left to right; the search goes on after each
/// inserted text, so inserted text is never searched again. An empty from is reported as the failed check
/// "!from.empty()" and throws std::invalid_argument with that text.
std::string ReplaceAll_(std::string_view text, std::string_view from, std::string_view to);
std::wstring ReplaceAll_(std::wstring_view text, std::wstring_view from, std::wstring_view to);

// Streams -------------------------------------------------------------------------------------------------------

/// Reads one line: '\n', '\r' or "\r\n" ends it and is not stored. At the end of data the stream's end-of-file
/// state is set, and its fail state too when no character was read.
std::istream& ReadLine(std::istream& stream, std::string& line);

/// Reads the rest of the stream line by line (std::getline), appending every line followed by "\r\n".
std::string ReadAllText(std::istream& stream);
std::wstring ReadAllText(std::wistream& stream);

/// Appends every line of the rest of the stream (std::getline) to lines.
void ReadLines(std::istream& stream, std::vector<std::string>& lines);
void ReadLines(std::wistream& stream, std::vector<std::wstring>& lines);

/// Writes each string followed by a line end and a flush; stops at the first string met with a bad stream.
void WriteLines(std::ostream& stream, const std::vector<std::string>& lines);
void WriteLines(std::wostream& stream, const std::vector<std::wstring>& lines);

/// A function that fills buffer (room for size characters plus a terminator) with a zero-terminated text.
using FillStringFunction = void (*)(char* buffer, std::uint32_t size, void* user1, void* user2);
using FillWideStringFunction = void (*)(wchar_t* buffer, std::uint32_t size, void* user1, void* user2);

/// Calls fill with buffers of 256, 512, ... 16384 characters until the text leaves the last character of the
/// buffer untouched (it fitted); returns the text up to its first zero (16384 characters at most).
std::string GetStringFromCallback(FillStringFunction fill, void* user1, void* user2);
std::wstring GetStringFromCallback(FillWideStringFunction fill, void* user1, void* user2);

} // namespace Zantiv
