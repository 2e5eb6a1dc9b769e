// A writer that sends each message to the debugger output (standard error here).
#pragma once

#include "NativeTools/IWriter.h"

namespace Zantiv::Log
{

/// Takes no lock: the message and the line feed go out in two calls and may interleave with other threads.
class SystemDebugWriter : public IWriter
{
public:
    void Write(const Record& record) override;
};

} // namespace Zantiv::Log
