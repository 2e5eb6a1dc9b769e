// Interface of an archive being written: its top object, metadata and time-sampling table. The file is finished by
// close, or when the last reference to the archive and everything in it is released.
#pragma once

#include "Alembic/AbcCoreAbstract/ForwardDeclarations.h"
#include "Alembic/AbcCoreAbstract/MetaData.h"
#include "Alembic/AbcCoreAbstract/TimeSampling.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class ArchiveWriter
{
public:
    virtual ~ArchiveWriter() = default;

    virtual const std::string& getName() const = 0;
    virtual const MetaData& getMetaData() const = 0;
    // The root object ("/"); holding it keeps the archive open.
    virtual ObjectWriterPtr getTop() = 0;

    // Adds a time sampling, or returns the index of an equal one already present. Never fails.
    virtual Util::uint32_t addTimeSampling(const TimeSampling& ts) = 0;
    // Throws Util::Exception for an index past the table.
    virtual TimeSamplingPtr getTimeSampling(Util::uint32_t index) = 0;
    virtual Util::uint32_t getNumTimeSamplings() = 0;
    // The largest sample count of the properties on a sampling, as stored in the table; throws for a bad index.
    virtual index_t getMaxNumSamplesForTimeSamplingIndex(Util::uint32_t index) = 0;
    virtual void setMaxNumSamplesForTimeSamplingIndex(Util::uint32_t index, index_t maxNumSamples) = 0;

    // Compression is not used by the Ogawa layout; kept for source compatibility.
    virtual void setCompressionHint(Util::int8_t) {}
    virtual Util::int8_t getCompressionHint() const { return -1; }

    // Finishes the file now, so that a failure reaches the caller: every object and property written into the
    // archive must have been released, and the caller's must be the only reference to the archive. Throws
    // Util::Exception when something is still held, or the file cannot be finished and moved into place (the
    // target is then left untouched). The archive takes nothing more afterwards.
    virtual void close() = 0;

    virtual ArchiveWriterPtr asArchivePtr() = 0;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
