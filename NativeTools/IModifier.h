// The interface of a log modifier, which rewrites a record (in practice its message) before writers see it.
#pragma once

#include "NativeTools/LogRecord.h"

namespace Zantiv::Log
{

class IModifier
{
public:
    virtual ~IModifier() = default;
    /// Rewrites the record in place. May throw (a malformed template); the exception reaches the caller of Log.
    virtual void Apply(Record& record) = 0;
};

} // namespace Zantiv::Log
