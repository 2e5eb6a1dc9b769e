// A plain text file of key=value lines holding per-user configuration. The object keeps only the path: every
// operation opens the file anew, so hand edits between calls are honoured, and a rewrite replaces the file as a
// whole (a new file written beside it, then renamed into place), so a failed write never leaves a half file.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Zantiv
{

/// File format: lines separated by line feeds (a CR before the line feed is dropped when reading). A setting for
/// a key is a line that starts with the key directly followed by '='; the value is the rest of the line. Keys are
/// case-sensitive and compared byte for byte; leading blanks are not skipped. Other lines (blank lines, comments
/// starting with ';', anything else) are kept in their places when the file is rewritten. Narrow values are
/// passed through unchanged; wide values are stored as UTF-8.
///
/// No operation throws for a missing or unreadable file; they report through their result. There is no locking:
/// two writers that overlap can lose one another's update, but the file itself is always whole.
class SettingsFile
{
public:
    /// The path is kept as given; it is opened through its UTF-8 form.
    explicit SettingsFile(std::wstring path);

    const std::wstring& GetPath() const { return path_; }

    /// True when the path is not empty and names an existing file that is not a folder.
    bool Exists() const;

    /// The value of the first setting for key, with spaces, tabs, CR and LF removed from both of its ends.
    /// Returns false, leaving value as it was, when the file cannot be opened or has no setting for key.
    bool GetValue(const char* key, std::string& value) const;
    /// The same, the value decoded from UTF-8.
    bool GetValue(const char* key, std::wstring& value) const;

    /// The value GetValue finds, else defaultValue.
    std::string ReadString(const char* key, std::string_view defaultValue = {}) const;

    /// Every setting of the file: each line is trimmed of spaces, tabs, CR and LF; empty lines and lines starting
    /// with ';' are skipped; the key is the text before the first '=' and the value the text after it (blanks
    /// next to the '=' belong to them). A later line with the same key replaces the earlier value, so for a key
    /// set twice this gives the last value while GetValue gives the first. A line without '=' or with an empty
    /// key is skipped with a warning in the log. Returns false only when the file cannot be opened; values is
    /// then unchanged.
    bool GetAllValues(std::map<std::string, std::string>& values) const;

    /// Replaces the first setting for key by "key=value" (the value not trimmed), or appends that line when
    /// there is none, and rewrites the file (a missing file is created with the one line). Returns false when the
    /// file cannot be written; the old file then stays as it was. A key that is empty or holds '=', CR or LF, or
    /// a value holding CR or LF, would change other settings when read back: it is refused with a warning and
    /// false, and nothing is written.
    bool SetValue(const char* key, std::string_view value);
    /// The same with the value stored as UTF-8.
    bool SetValue(const char* key, std::wstring_view value);

    /// Removes every setting for key and rewrites the file. A file that cannot be opened has nothing to remove:
    /// true. Returns false when the rewritten file cannot be written; the old file then stays as it was.
    bool RemoveValue(const char* key);

private:
    std::wstring path_;
};

} // namespace Zantiv
