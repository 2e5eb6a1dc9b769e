// Settings file of key=value lines.
#include "NativeTools/SettingsFile.h"

#include "NativeTools/AtomicFile.h"
#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <cstring>
#include <fstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Zantiv
{

namespace
{

/// Reads the next line; a CR before the line feed is not part of it. False at the end of the data.
bool NextLine(std::istream& stream, std::string& line)
{
    if (!std::getline(stream, line))
    {
        return false;
    }
    if (!line.empty() && line.back() == '\r')
    {
        line.pop_back();
    }
    return true;
}

bool IsSettingFor(std::string_view line, std::string_view prefix)
{
    return line.size() >= prefix.size() && line.compare(0, prefix.size(), prefix) == 0;
}

std::string PrefixOf(const char* key)
{
    std::string prefix = key;
    prefix += '=';
    return prefix;
}

enum class ReadResult
{
    Read,
    Missing,
    Unreadable,
};

/// All lines of the file at path. A file that is not there is Missing; one that is there but cannot be opened
/// or read through is Unreadable.
ReadResult ReadAllLines(const std::wstring& path, std::vector<std::string>& lines)
{
    const std::string narrow = ToNarrowString(path);
    std::ifstream file(narrow, std::ios::binary);
    if (!file.is_open())
    {
        return ::access(narrow.c_str(), F_OK) == 0 ? ReadResult::Unreadable : ReadResult::Missing;
    }
    std::string line;
    while (NextLine(file, line))
    {
        lines.push_back(line);
    }
    return file.bad() || !file.eof() ? ReadResult::Unreadable : ReadResult::Read;
}

bool Rewrite(const std::wstring& path, const std::vector<std::string>& lines)
{
    std::string content;
    for (const std::string& line : lines)
    {
        content += line;
        content += '\n';
    }
    std::string error;
    if (!WriteFileAtomically(path, content, &error))
    {
        ZANTIV_LOG_WARNING("Could not write the settings file {}, error: {}", ToNarrowString(path), error);
        return false;
    }
    return true;
}

bool IsValidKey(const char* key)
{
    return key != nullptr && key[0] != '\0' && std::strpbrk(key, "=\r\n") == nullptr;
}

} // namespace

SettingsFile::SettingsFile(std::wstring path)
    : path_(std::move(path))
{
}

bool SettingsFile::Exists() const
{
    return !path_.empty() && FileExists(path_);
}

bool SettingsFile::GetValue(const char* key, std::string& value) const
{
    if (key == nullptr || path_.empty())
    {
        return false;
    }
    std::ifstream file(ToNarrowString(path_), std::ios::binary);
    if (!file.is_open())
    {
        return false;
    }
    const std::string prefix = PrefixOf(key);
    std::string line;
    while (NextLine(file, line))
    {
        if (IsSettingFor(line, prefix))
        {
            value = std::string(Trim(std::string_view(line).substr(prefix.size())));
            return true;
        }
    }
    return false;
}

bool SettingsFile::GetValue(const char* key, std::wstring& value) const
{
    std::string narrow;
    if (!GetValue(key, narrow))
    {
        return false;
    }
    value = FromUtf8(narrow);
    return true;
}

std::string SettingsFile::ReadString(const char* key, std::string_view defaultValue) const
{
    std::string value;
    if (GetValue(key, value))
    {
        return value;
    }
    return std::string(defaultValue);
}

bool SettingsFile::GetAllValues(std::map<std::string, std::string>& values) const
{
    if (path_.empty())
    {
        return false;
    }
    std::ifstream file(ToNarrowString(path_), std::ios::binary);
    if (!file.is_open())
    {
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (NextLine(file, line))
    {
        ++lineNumber;
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == ';')
        {
            continue;
        }
        const std::size_t equals = trimmed.find('=');
        if (equals == std::string_view::npos || equals == 0)
        {
            ZANTIV_LOG_WARNING("Settings file {}: line {} is not a key=value setting and is skipped",
                               ToNarrowString(path_), lineNumber);
            continue;
        }
        values[std::string(trimmed.substr(0, equals))] = std::string(trimmed.substr(equals + 1));
    }
    return true;
}

bool SettingsFile::SetValue(const char* key, std::string_view value)
{
    if (!IsValidKey(key) || value.find_first_of("\r\n") != std::string_view::npos)
    {
        ZANTIV_LOG_WARNING("Settings file {}: the setting {} is refused: a key must not be empty nor hold '=' or a "
                           "line break, and a value must not hold a line break",
                           ToNarrowString(path_), key != nullptr ? key : "");
        return false;
    }
    std::vector<std::string> lines;
    if (ReadAllLines(path_, lines) == ReadResult::Unreadable)
    {
        ZANTIV_LOG_WARNING("Could not read the settings file {}, it is left unchanged", ToNarrowString(path_));
        return false;
    }
    const std::string prefix = PrefixOf(key);
    std::string newLine = prefix;
    newLine += value;
    bool replaced = false;
    for (std::string& line : lines)
    {
        if (IsSettingFor(line, prefix))
        {
            line = newLine;
            replaced = true;
            break;
        }
    }
    if (!replaced)
    {
        lines.push_back(newLine);
    }
    return Rewrite(path_, lines);
}

bool SettingsFile::SetValue(const char* key, std::wstring_view value)
{
    return SetValue(key, std::string_view(ToUtf8(value)));
}

bool SettingsFile::RemoveValue(const char* key)
{
    if (key == nullptr)
    {
        return true;
    }
    std::vector<std::string> lines;
    switch (ReadAllLines(path_, lines))
    {
    case ReadResult::Missing:
        return true;
    case ReadResult::Unreadable:
        ZANTIV_LOG_WARNING("Could not read the settings file {}, it is left unchanged", ToNarrowString(path_));
        return false;
    case ReadResult::Read:
        break;
    }
    const std::string prefix = PrefixOf(key);
    std::vector<std::string> kept;
    kept.reserve(lines.size());
    for (std::string& line : lines)
    {
        if (!IsSettingFor(line, prefix))
        {
            kept.push_back(std::move(line));
        }
    }
    return Rewrite(path_, kept);
}

} // namespace Zantiv
