// A writer that appends each record to a UTF-8 text file, opening and closing the file for every record.
#pragma once

#include "NativeTools/BaseWriter.h"

#include <string>
#include <string_view>

namespace Zantiv::Log
{

class FileWriter : public BaseWriter
{
public:
    /// With append false the first write (the header, when not empty) truncates the file and later writes
    /// append; with append true everything appends. A non-empty header is written at once. A narrow header is
    /// taken as UTF-8.
    FileWriter(std::wstring_view path, bool append, std::wstring_view header = {});
    FileWriter(std::wstring_view path, bool append, std::string_view header);

    void WriteLocked(const Record& record) override;

    /// Opens the file (appending or truncating as above), writes text as UTF-8 and a line end unless text ends
    /// with a line feed, and closes it. When the file cannot be opened the text is lost and the failure is
    /// reported once on the debugger output with the path and the system's reason; after a later successful open
    /// a new failure is reported again. The next write tries again, appending.
    void WriteText(std::wstring_view text);

    const std::wstring& GetPath() const { return path_; }

private:
    std::wstring path_;
    bool appendNext_;
    bool openFailureReported_ = false;
};

} // namespace Zantiv::Log
