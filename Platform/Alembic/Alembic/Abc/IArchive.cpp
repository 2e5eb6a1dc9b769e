/*
 * Forwards queries about an archive to its reader, archive_, and answers with a fallback value
 * when there is no reader. Fetching the top object and the lookups by index run between the
 * safe-call macros, so an exception from the reader follows the error policy. The plain getters
 * run outside them.
 */
#include "Alembic/Abc/IArchive.h"

#include "Alembic/Abc/IObject.h"

namespace Alembic
{
namespace Abc
{

std::string IArchive::getName() const
{
    return archive_ ? archive_->getName() : std::string();
}

IObject IArchive::getTop() const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IArchive::getTop()");
    if (archive_)
    {
        // Passes this archive's policy on, so that objects reached from here report failures in
        // the same way.
        return IObject(archive_->getTop(), kWrapExisting, getErrorHandlerPolicy());
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return IObject();
}

uint32_t IArchive::getNumTimeSamplings() const
{
    return archive_ ? static_cast<uint32_t>(archive_->getNumTimeSamplings()) : 0;
}

TimeSamplingPtr IArchive::getTimeSampling(uint32_t index) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IArchive::getTimeSampling()");
    if (archive_)
    {
        return archive_->getTimeSampling(index);
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return TimeSamplingPtr();
}

index_t IArchive::getMaxNumSamplesForTimeSamplingIndex(uint32_t index) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IArchive::getMaxNumSamplesForTimeSamplingIndex()");
    if (archive_)
    {
        return archive_->getMaxNumSamplesForTimeSamplingIndex(index);
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return 0;
}

int32_t IArchive::getArchiveVersion() const
{
    return archive_ ? archive_->getArchiveVersion() : -1;
}

} // namespace Abc
} // namespace Alembic
