// A writer that counts Error and Warning records, and this library's process-wide instance of it.
#pragma once

#include "NativeTools/IWriter.h"

#include <atomic>
#include <cstdint>

namespace Zantiv::Log
{

/// Counts with atomic increments and takes no lock. Users read and reset the counters directly.
class ErrorCounter : public IWriter
{
public:
    void Write(const Record& record) override;

    std::atomic<std::uint32_t> errorCount{0};
    std::atomic<std::uint32_t> warningCount{0};
};

/// This library's counter, made on the first call with both counts 0.
ErrorCounter& GetErrorCounter();

} // namespace Zantiv::Log
