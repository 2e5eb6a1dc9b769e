// Stream writer.
#include "NativeTools/StreamWriter.h"

#include "NativeTools/StringTools.h"

#include <iostream>

namespace Zantiv::Log
{

StreamWriter::StreamWriter(std::ostream* stream)
    : stream_(stream != nullptr ? stream : &std::cout)
{
}

void StreamWriter::WriteLocked(const Record& record)
{
    *stream_ << ToNarrowString(record.message);
    if (record.message.empty() || record.message.back() != L'\n')
    {
        *stream_ << std::endl;
    }
}

} // namespace Zantiv::Log
