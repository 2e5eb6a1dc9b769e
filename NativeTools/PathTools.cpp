// Path splitting and joining.
#include "NativeTools/PathTools.h"

#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <fstream>

namespace Zantiv
{

namespace
{

bool HasDrivePrefix(std::wstring_view path)
{
    return path.size() > 1 && path[1] == L':';
}

/// Position of the '.' that starts the file name's extension, or npos.
std::size_t ExtensionPosition(std::wstring_view path)
{
    const std::size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring_view::npos)
    {
        return dot;
    }
    const std::size_t separator = path.find_last_of(GetPathSeparators());
    if (separator != std::wstring_view::npos && separator > dot)
    {
        return std::wstring_view::npos;
    }
    if (HasDrivePrefix(path) && dot < 2)
    {
        return std::wstring_view::npos;
    }
    return dot;
}

template <class Char>
std::basic_string<Char> CombineImpl(std::basic_string_view<Char> first, std::basic_string_view<Char> second,
                                    std::basic_string_view<Char> whiteSpace)
{
    first = Trim(first, whiteSpace);
    second = Trim(second, whiteSpace);
    if (second.empty())
    {
        return std::basic_string<Char>(first);
    }
    if (first.empty())
    {
        return std::basic_string<Char>(second);
    }
    std::basic_string<Char> result(first);
    if (result.back() != Char('/') && result.back() != Char('\\'))
    {
        result += static_cast<Char>(GetPathSeparator());
    }
    result += second;
    return result;
}

} // namespace

std::wstring_view GetPathSeparators()
{
    static const std::wstring separators = []
    {
        std::wstring set(1, GetPathSeparator());
        set += set[0] == L'/' ? L'\\' : L'/';
        return set;
    }();
    return separators;
}

bool IsPathSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

std::wstring_view GetWhiteSpace()
{
    return WideWhiteSpaceSet;
}

bool IsRootedPath(std::wstring_view path)
{
    if (path.empty())
    {
        return false;
    }
    if (IsPathSeparator(path[0]))
    {
        return true;
    }
    return path.size() > 2 && path[1] == L':' && IsPathSeparator(path[2]);
}

std::wstring GetAbsolutePath(std::wstring_view path)
{
    if (path.empty())
    {
        return GetCurrentDirectory();
    }
    if (IsPathSeparator(path[0]) || HasDrivePrefix(path))
    {
        return std::wstring(path);
    }
    if (path.size() > 1 && path[0] == L'.' && IsPathSeparator(path[1]))
    {
        path.remove_prefix(2);
    }
    return CombinePath(GetCurrentDirectory(), path);
}

std::wstring GetDirectoryName(std::wstring_view path)
{
    if (path.empty())
    {
        return {};
    }
    std::wstring_view drive;
    if (HasDrivePrefix(path))
    {
        drive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    const std::size_t separator = path.find_last_of(GetPathSeparators());
    if (separator == std::wstring_view::npos)
    {
        return std::wstring(drive);
    }
    std::wstring result(drive);
    if (separator == 0)
    {
        result += GetPathSeparator();
        return result;
    }
    result += path.substr(0, separator);
    return result;
}

std::wstring GetFileName(std::wstring_view path)
{
    if (HasDrivePrefix(path))
    {
        path.remove_prefix(2);
    }
    const std::size_t separator = path.find_last_of(GetPathSeparators());
    return std::wstring(separator == std::wstring_view::npos ? path : path.substr(separator + 1));
}

std::wstring GetFileNameWithoutExtension(std::wstring_view path)
{
    std::wstring name = GetFileName(path);
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos)
    {
        name.resize(dot);
    }
    return name;
}

std::wstring RemoveExtension(std::wstring_view path)
{
    const std::size_t dot = ExtensionPosition(path);
    return std::wstring(dot == std::wstring_view::npos ? path : path.substr(0, dot));
}

std::wstring GetExtension(std::wstring_view path)
{
    const std::size_t dot = ExtensionPosition(path);
    return dot == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(dot));
}

std::wstring CombinePath(std::wstring_view first, std::wstring_view second)
{
    return CombineImpl(first, second, WideWhiteSpaceSet);
}

std::string CombinePath(std::string_view first, std::string_view second)
{
    return CombineImpl(first, second, WhiteSpaceSet);
}

std::uint64_t GetFileSize(std::wstring_view path)
{
    if (DirectoryExists(path))
    {
        return 0;
    }
    std::ifstream file(ToNarrowString(path), std::ios::binary);
    if (!file.is_open())
    {
        return 0;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    return size > 0 ? static_cast<std::uint64_t>(size) : 0u;
}

std::wstring GetCommonApplicationDataPath(std::wstring_view company, std::wstring_view product)
{
    std::wstring path = GetCommonAppDataFolder();
    if (path.empty())
    {
        return path;
    }
    if (!company.empty())
    {
        path = CombinePath(path, company);
    }
    if (!product.empty())
    {
        path = CombinePath(path, product);
    }
    return path;
}

} // namespace Zantiv
