// The plain logger.
#include "NativeTools/Logger.h"

#include "NativeTools/TemplateFormatter.h"

namespace Zantiv::Log
{

Logger::Logger(Level initialThreshold)
    : ILogger(initialThreshold)
{
}

void Logger::Write(Record& record)
{
    if (record.level > threshold)
    {
        return;
    }
    for (const auto& modifier : modifiers)
    {
        modifier->Apply(record);
    }
    for (const auto& writer : writers)
    {
        writer->Write(record);
    }
}

Logger& Logger::AddTemplateFormatter(std::string_view templateText)
{
    modifiers.insert(modifiers.begin(), std::make_shared<TemplateFormatter>(templateText));
    return *this;
}

} // namespace Zantiv::Log
