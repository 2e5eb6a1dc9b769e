// Debugger output writer.
#include "NativeTools/SystemDebugWriter.h"

#include "NativeTools/DebugOutputBatch.h"
#include "NativeTools/ScratchText.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <string>

namespace Zantiv::Log
{

void SystemDebugWriter::Write(const Record& record)
{
    ScratchText<char> line;
    AppendNarrowString(line.Text(), record.message);
    line.Text() += '\n';
    OutputDebugText(std::string_view(line.Text()));
    if (record.level < Level::Verbose)
    {
        FlushDebugOutput();
    }
}

} // namespace Zantiv::Log
