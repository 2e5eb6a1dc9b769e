/*
 * Adds time samplings to an archive being written, records their sample counts and closes the
 * archive. Closing needs sole ownership of the writer and leaves this handle invalid.
 */
#include "Alembic/Abc/OArchive.h"

namespace Alembic
{
namespace Abc
{

MetaData OArchive::WithLibraryVersion(const MetaData& md)
{
    MetaData out = md;
    // A version already in the metadata is kept; the caller's md is not changed in either case.
    if (!out.hasKey("_ai_AlembicVersion"))
    {
        out.set("_ai_AlembicVersion", AbcA::GetLibraryVersion());
    }
    return out;
}

uint32_t OArchive::addTimeSampling(const TimeSampling& ts)
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OArchive::addTimeSampling()");
    if (!archive_)
    {
        // Thrown rather than answered with 0, because 0 is itself a valid time sampling index.
        ABC_THROW("OArchive::addTimeSampling(): invalid archive");
    }
    return archive_->addTimeSampling(ts);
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

void OArchive::close()
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OArchive::close()");
    if (!archive_)
    {
        ABC_THROW("OArchive::close(): invalid archive");
    }
    // The count includes this handle, so 1 means sole owner and one further copy makes it 2.
    // Refusing happens before archive_ is released, so close can be called again once the others
    // are gone.
    if (archive_.use_count() > 1)
    {
        ABC_THROW("Alembic file \"" << archive_->getName()
                                    << "\" cannot be closed while objects, properties or other copies of the archive "
                                       "are still open");
    }
    // Released first, so that the archive is invalid whatever the outcome.
    const AbcA::ArchiveWriterPtr archive = std::move(archive_);
    archive_.reset();
    archive->close();
    ALEMBIC_ABC_SAFE_CALL_END();
}

} // namespace Abc
} // namespace Alembic
