#include "Alembic/Abc/ArchiveInfo.h"

#include <cfloat>
#include <cstdlib>
#include <ctime>
#include <string>

namespace Alembic
{
namespace Abc
{

void SetArchiveInfo(MetaData& md, const std::string& applicationWriter, const std::string& userDescription,
                    double dccFps)
{
    if (!applicationWriter.empty())
    {
        md.set(kApplicationNameKey, applicationWriter);
    }
    const std::time_t now = std::time(nullptr);
    char buffer[64] = {};
    std::tm local;
    if (localtime_r(&now, &local) && std::strftime(buffer, sizeof(buffer), "%a %b %e %H:%M:%S %Y", &local) > 0)
    {
        md.set(kDateWrittenKey, buffer);
    }
    if (!userDescription.empty())
    {
        md.set(kUserDescriptionKey, userDescription);
    }
    if (dccFps > 0.0)
    {
        md.set(kDCCFPSKey, std::to_string(dccFps));
    }
}

void GetArchiveInfo(const IArchive& archive, std::string& applicationWriter, std::string& alembicVersion,
                    uint32_t& alembicApiVersion, std::string& dateWritten, std::string& userDescription)
{
    applicationWriter.clear();
    alembicVersion.clear();
    dateWritten.clear();
    userDescription.clear();
    alembicApiVersion = 0;
    if (!archive.getPtr())
    {
        return;
    }
    const MetaData& md = archive.getPtr()->getMetaData();
    applicationWriter = md.get(kApplicationNameKey);
    alembicVersion = md.get(kAlembicVersionKey);
    dateWritten = md.get(kDateWrittenKey);
    userDescription = md.get(kUserDescriptionKey);
    alembicApiVersion = static_cast<uint32_t>(archive.getArchiveVersion());
}

void GetArchiveInfo(const IArchive& archive, std::string& applicationWriter, std::string& alembicVersion,
                    uint32_t& alembicApiVersion, std::string& dateWritten, std::string& userDescription, double& dccFps)
{
    GetArchiveInfo(archive, applicationWriter, alembicVersion, alembicApiVersion, dateWritten, userDescription);
    dccFps = 0.0;
    if (archive.getPtr())
    {
        const std::string fps = archive.getPtr()->getMetaData().get(kDCCFPSKey);
        if (!fps.empty())
        {
            dccFps = std::strtod(fps.c_str(), nullptr);
        }
    }
}

void GetArchiveStartAndEndTime(const IArchive& archive, double& startTime, double& endTime)
{
    startTime = DBL_MAX;
    endTime = -DBL_MAX;
    const uint32_t count = archive.getNumTimeSamplings();
    // Extends the range by every sampling from first on whose sample count passes the test.
    auto extend = [&](uint32_t first, uint32_t end, bool (*counts)(index_t))
    {
        for (uint32_t i = first; i < end; ++i)
        {
            const index_t n = archive.getMaxNumSamplesForTimeSamplingIndex(i);
            const TimeSamplingPtr ts = archive.getTimeSampling(i);
            if (counts(n) && ts)
            {
                startTime = std::min(startTime, ts->getSampleTime(0));
                endTime = std::max(endTime, ts->getSampleTime(n - 1));
            }
        }
        return startTime <= endTime;
    };
    // Animated samplings first; samplings of one sample only when there is none; the default sampling last.
    extend(1, count, [](index_t n) { return n > 1; }) || extend(1, count, [](index_t n) { return n == 1; }) ||
        extend(0, std::min<uint32_t>(count, 1), [](index_t n) { return n > 0; });
}

} // namespace Abc
} // namespace Alembic
