// File writer.
#include "NativeTools/FileWriter.h"

#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <cerrno>
#include <fmt/format.h>
#include <fstream>

namespace Zantiv::Log
{

FileWriter::FileWriter(std::wstring_view path, bool append, std::wstring_view header)
    : path_(path)
    , appendNext_(append)
{
    if (!header.empty())
    {
        WriteText(header);
    }
}

FileWriter::FileWriter(std::wstring_view path, bool append, std::string_view header)
    : FileWriter(path, append, std::wstring_view(ToWideString(header)))
{
}

void FileWriter::WriteLocked(const Record& record)
{
    WriteText(record.message);
}

void FileWriter::WriteText(std::wstring_view text)
{
    const std::string narrowPath = ToNarrowString(path_);
    errno = 0;
    std::ofstream file(narrowPath, std::ios::binary | (appendNext_ ? std::ios::app : std::ios::trunc));
    appendNext_ = true;
    if (!file.good())
    {
        if (!openFailureReported_)
        {
            openFailureReported_ = true;
            OutputDebugText(fmt::format("Cannot open the log file {}: {}\n", narrowPath, GetLastErrorText()));
        }
        return;
    }
    openFailureReported_ = false;
    file << ToUtf8(text);
    if (text.empty() || text.back() != L'\n')
    {
        file << '\n';
    }
    file.flush();
}

} // namespace Zantiv::Log
