// Debugger output writer.
#include "NativeTools/SystemDebugWriter.h"

#include "NativeTools/SystemTools.h"

namespace Zantiv::Log
{

void SystemDebugWriter::Write(const Record& record)
{
    OutputDebugText(std::wstring_view(record.message));
    OutputDebugText(std::wstring_view(L"\n"));
}

} // namespace Zantiv::Log
