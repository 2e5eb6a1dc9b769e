// The archive information convention: which application wrote an archive, when, with what description and frame
// rate, kept as archive metadata; and the time range an archive covers.
#pragma once

#include "Alembic/Abc/IArchive.h"
#include "Alembic/Abc/OArchive.h"

namespace Alembic
{
namespace Abc
{

static const char* const kApplicationNameKey = "_ai_Application";
static const char* const kDateWrittenKey = "_ai_DateWritten";
static const char* const kUserDescriptionKey = "_ai_Description";
static const char* const kDCCFPSKey = "_ai_DCC_FPS";
static const char* const kAlembicVersionKey = "_ai_AlembicVersion";

// Adds the information keys to md: the application and description when not empty, the current local time as
// ctime text, the frame rate when positive. Throws Util::Exception when a text holds ';' or '='.
void SetArchiveInfo(MetaData& md, const std::string& applicationWriter, const std::string& userDescription,
                    double dccFps = 0.0);

// Creates an archive whose metadata carries the information keys, the frame rate among them when positive (extra
// metadata and the error policy may be given as arguments). Failures follow the policy, as for OArchive.
template <class ARCHIVE_CTOR>
OArchive CreateArchiveWithInfo(const ARCHIVE_CTOR& ctor, const std::string& fileName, double dccFps,
                               const std::string& applicationWriter, const std::string& userDescription,
                               const Argument& a0 = Argument(), const Argument& a1 = Argument())
{
    Arguments args = GetArguments(ErrorHandler::kThrowPolicy, a0, a1);
    MetaData md = args.getMetaData();
    try
    {
        SetArchiveInfo(md, applicationWriter, userDescription, dccFps);
    }
    catch (const std::exception& e)
    {
        ErrorHandler handler(args.getErrorHandlerPolicy());
        handler(e, "CreateArchiveWithInfo()");
        return OArchive();
    }
    return OArchive(ctor, fileName, md, args.getErrorHandlerPolicy());
}

// As above, without a frame rate.
template <class ARCHIVE_CTOR>
OArchive CreateArchiveWithInfo(const ARCHIVE_CTOR& ctor, const std::string& fileName,
                               const std::string& applicationWriter, const std::string& userDescription,
                               const Argument& a0 = Argument(), const Argument& a1 = Argument())
{
    return CreateArchiveWithInfo(ctor, fileName, 0.0, applicationWriter, userDescription, a0, a1);
}

// Reads the information keys of an archive (empty texts and 0 for what is absent or an invalid archive).
void GetArchiveInfo(const IArchive& archive, std::string& applicationWriter, std::string& alembicVersion,
                    uint32_t& alembicApiVersion, std::string& dateWritten, std::string& userDescription);
void GetArchiveInfo(const IArchive& archive, std::string& applicationWriter, std::string& alembicVersion,
                    uint32_t& alembicApiVersion, std::string& dateWritten, std::string& userDescription,
                    double& dccFps);

// The first and last sample times over the archive's time samplings with more than one sample; without any, over
// those with one sample; the default sampling (index 0) counts only when no other has samples. start > end
// (DBL_MAX, -DBL_MAX) when there are none. Never fails.
void GetArchiveStartAndEndTime(const IArchive& archive, double& startTime, double& endTime);

} // namespace Abc
} // namespace Alembic
