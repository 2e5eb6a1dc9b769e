#include "Alembic/Abc/OArchive.h"

#include "Alembic/Abc/OObject.h"

namespace Alembic
{
namespace Abc
{

MetaData OArchive::WithLibraryVersion(const MetaData& md)
{
    MetaData out = md;
    if (!out.hasKey("_ai_AlembicVersion"))
    {
        out.set("_ai_AlembicVersion", AbcA::GetLibraryVersion());
    }
    return out;
}

std::string OArchive::getName() const
{
    return archive_ ? archive_->getName() : std::string();
}

OObject OArchive::getTop() const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OArchive::getTop()");
    if (archive_)
    {
        return OObject(archive_->getTop(), kWrapExisting, getErrorHandlerPolicy());
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return OObject();
}

uint32_t OArchive::addTimeSampling(const TimeSampling& ts)
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OArchive::addTimeSampling()");
    if (!archive_)
    {
        ABC_THROW("OArchive::addTimeSampling(): invalid archive");
    }
    return archive_->addTimeSampling(ts);
    ALEMBIC_ABC_SAFE_CALL_END();
    return 0;
}

TimeSamplingPtr OArchive::getTimeSampling(uint32_t index) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OArchive::getTimeSampling()");
    if (archive_)
    {
        return archive_->getTimeSampling(index);
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return TimeSamplingPtr();
}

uint32_t OArchive::getNumTimeSamplings() const
{
    return archive_ ? archive_->getNumTimeSamplings() : 0;
}

index_t OArchive::getMaxNumSamplesForTimeSamplingIndex(uint32_t index) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OArchive::getMaxNumSamplesForTimeSamplingIndex()");
    if (archive_)
    {
        return archive_->getMaxNumSamplesForTimeSamplingIndex(index);
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return 0;
}

void OArchive::setMaxNumSamplesForTimeSamplingIndex(uint32_t index, index_t maxNumSamples)
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OArchive::setMaxNumSamplesForTimeSamplingIndex()");
    if (archive_)
    {
        archive_->setMaxNumSamplesForTimeSamplingIndex(index, maxNumSamples);
    }
    ALEMBIC_ABC_SAFE_CALL_END();
}

} // namespace Abc
} // namespace Alembic
