// A logger that filters by its threshold, runs its modifiers over the record and hands it to its writers.
#pragma once

#include "NativeTools/ILogger.h"
#include "NativeTools/IModifier.h"
#include "NativeTools/IWriter.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Zantiv::Log
{

/// Owns its modifiers and writers through shared pointers (add an object it must not own with NullDeleter).
/// Copying shares the same modifier and writer objects. Takes no lock: finish building it before other threads
/// log through it.
class Logger : public ILogger
{
public:
    explicit Logger(Level threshold = Level::Info);

    /// A record above the threshold is dropped; otherwise every modifier applies in order, then every writer
    /// writes the final message. The record keeps the rewritten message.
    void Write(Record& record) override;

    /// Inserts a TemplateFormatter made from one narrow template at the front of the modifiers; returns *this.
    Logger& AddTemplateFormatter(std::string_view templateText);

    std::vector<std::shared_ptr<IModifier>> modifiers;
    std::vector<std::shared_ptr<IWriter>> writers;
};

} // namespace Zantiv::Log
