// Records in Maya's error log.
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaErrorLogWriter.h"

#include <maya/MGlobal.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MayaErrorLogWriter::MayaErrorLogWriter(bool startLogging)
{
    if (startLogging && !MGlobal::errorLoggingIsOn())
    {
        startedLogging_ = static_cast<bool>(MGlobal::startErrorLogging());
    }
}

MayaErrorLogWriter::~MayaErrorLogWriter()
{
    if (startedLogging_)
    {
        MGlobal::stopErrorLogging();
    }
}

void MayaErrorLogWriter::WriteLocked(const Log::Record& record)
{
    MGlobal::doErrorLogEntry(MString(record.message.c_str(), static_cast<int>(record.message.size())));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
