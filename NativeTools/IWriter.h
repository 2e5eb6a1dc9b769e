// The interface of a log writer, which delivers a record somewhere.
#pragma once

#include "NativeTools/LogRecord.h"

namespace Zantiv::Log
{

/// Writers deriving directly from IWriter must be safe to call from several threads at once.
class IWriter
{
public:
    virtual ~IWriter() = default;
    virtual void Write(const Record& record) = 0;
};

} // namespace Zantiv::Log
