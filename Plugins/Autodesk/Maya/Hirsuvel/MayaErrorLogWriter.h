// The log writer that adds records to Maya's error log (MGlobal::doErrorLogEntry), serialised by its own lock.
#pragma once

#include "NativeTools/BaseWriter.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class MayaErrorLogWriter : public Log::BaseWriter
{
public:
    /// With startLogging set and Maya's error logging off, starts it, and stops it again when destroyed.
    explicit MayaErrorLogWriter(bool startLogging);
    ~MayaErrorLogWriter() override;
    void WriteLocked(const Log::Record& record) override;

private:
    bool startedLogging_ = false;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
