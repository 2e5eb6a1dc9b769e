// The aggregating logger.
#include "NativeTools/LoggerAggregator.h"

#include "NativeTools/NullDeleter.h"
#include "NativeTools/ScratchText.h"

namespace Zantiv::Log
{

LoggerAggregator::LoggerAggregator(ILogger* a, ILogger* b, ILogger* c, ILogger* d, ILogger* e)
{
    threshold = Level::Verbose;
    for (ILogger* logger : {a, b, c, d, e})
    {
        if (logger != nullptr)
        {
            AddLogger(logger);
        }
    }
}

LoggerAggregator& LoggerAggregator::AddLogger(ILogger* logger)
{
    children.push_back(std::shared_ptr<ILogger>(logger, NullDeleter()));
    return *this;
}

void LoggerAggregator::Write(Record& record)
{
    if (record.level > threshold)
    {
        return;
    }
    ScratchText<wchar_t> received;
    received.Text().assign(record.message);
    for (const auto& child : children)
    {
        child->Write(record);
        record.message.assign(received.Text());
    }
}

} // namespace Zantiv::Log
