// Portable functions that take paths apart and put them together, find the machine-wide data folder and ask a
// file's size. Both '/' and '\' separate components and a two-character drive prefix ending in ':' is recognised.
// Nothing here checks that a path exists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Zantiv
{

/// The separator set: the platform separator and the other slash ("/\").
std::wstring_view GetPathSeparators();
/// True for '/' and '\'.
bool IsPathSeparator(wchar_t c);
/// The white-space set " \t\r\n" that CombinePath trims with.
std::wstring_view GetWhiteSpace();

/// False for an empty path; true when it starts with a separator, or has more than two characters with ':'
/// second and a separator third.
bool IsRootedPath(std::wstring_view path);

/// An empty path gives the current folder; a path starting with a separator or a drive prefix is returned
/// unchanged; otherwise a leading "./" is dropped and the rest joined to the current folder.
std::wstring GetAbsolutePath(std::wstring_view path);

/// The folder part: the drive prefix plus everything before the last separator; the root when that separator
/// starts the path; the drive prefix alone (maybe empty) when there is no separator.
std::wstring GetDirectoryName(std::wstring_view path);

/// Everything after the last separator (after a drive prefix); empty when the path ends with a separator.
std::wstring GetFileName(std::wstring_view path);

/// GetFileName without the text from its last '.'.
std::wstring GetFileNameWithoutExtension(std::wstring_view path);

/// The path without the extension of its file name: a '.' in a folder name is never taken.
std::wstring RemoveExtension(std::wstring_view path);

/// The extension of the file name with its dot; empty when the file name has no '.'.
std::wstring GetExtension(std::wstring_view path);

/// Trims both parts of white space; an empty part gives the other; otherwise joins them with the platform
/// separator unless the first already ends with '/' or '\'. No other normalisation.
std::wstring CombinePath(std::wstring_view first, std::wstring_view second);
std::string CombinePath(std::string_view first, std::string_view second);

/// The file's size in bytes; 0 when it cannot be opened.
std::uint64_t GetFileSize(std::wstring_view path);

/// The machine-wide application-data folder with the company and product folders (each when not empty)
/// joined on. Empty when the base folder is unavailable.
std::wstring GetCommonApplicationDataPath(std::wstring_view company, std::wstring_view product);

} // namespace Zantiv
