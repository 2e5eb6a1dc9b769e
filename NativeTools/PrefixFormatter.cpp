// Prefix formatter.
#include "NativeTools/PrefixFormatter.h"

#include "NativeTools/StringTools.h"

namespace Zantiv::Log
{

PrefixFormatter::PrefixFormatter(const char* text)
    : prefix(ToWideString(std::string_view(text != nullptr ? text : "")))
{
}

void PrefixFormatter::Apply(Record& record)
{
    if (record.message.empty() || record.message == L"\n")
    {
        return;
    }
    record.message.insert(0, prefix);
}

} // namespace Zantiv::Log
