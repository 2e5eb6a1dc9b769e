// The base of writers whose output must be serialised: each holds its own mutex.
#pragma once

#include "NativeTools/IWriter.h"

#include <mutex>

namespace Zantiv::Log
{

class BaseWriter : public IWriter
{
public:
    /// Locks this writer's mutex, calls WriteLocked and unlocks, also when WriteLocked throws.
    void Write(const Record& record) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        WriteLocked(record);
    }

    /// Called with the mutex held.
    virtual void WriteLocked(const Record& record) = 0;

private:
    std::mutex mutex_;
};

} // namespace Zantiv::Log
