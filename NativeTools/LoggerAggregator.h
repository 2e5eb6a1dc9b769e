// A logger that passes each record on to child loggers, each starting from the message it received.
#pragma once

#include "NativeTools/ILogger.h"

#include <memory>
#include <vector>

namespace Zantiv::Log
{

/// Never owns its children: they must outlive it. Takes no lock: finish building it before installing it.
class LoggerAggregator : public ILogger
{
public:
    /// Adds each non-null logger in argument order; the threshold is Verbose, so Debug records stop here unless
    /// the owner raises it.
    explicit LoggerAggregator(ILogger* a = nullptr, ILogger* b = nullptr, ILogger* c = nullptr, ILogger* d = nullptr,
                              ILogger* e = nullptr);

    /// Appends a non-owning child (no duplicate check: a logger added twice gets each record twice).
    LoggerAggregator& AddLogger(ILogger* logger);

    /// A record above the threshold is dropped; otherwise each child writes it in turn and the message is put
    /// back to the received text after each child. An exception from a child leaves the message as it is.
    void Write(Record& record) override;

    std::vector<std::shared_ptr<ILogger>> children;
};

} // namespace Zantiv::Log
