// Interface of an archive open for reading: its top object, metadata and time samplings.
#pragma once

#include "Alembic/AbcCoreAbstract/ForwardDeclarations.h"
#include "Alembic/AbcCoreAbstract/MetaData.h"
#include "Alembic/AbcCoreAbstract/TimeSampling.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class ArchiveReader
{
public:
    virtual ~ArchiveReader() = default;

    virtual const std::string& getName() const = 0;
    virtual const MetaData& getMetaData() const = 0;
    virtual ObjectReaderPtr getTop() = 0;
    virtual std::size_t getNumTimeSamplings() = 0;
    // Throws Util::Exception for an index past the table.
    virtual TimeSamplingPtr getTimeSampling(std::size_t index) = 0;
    // Throws Util::Exception for an index past the table.
    virtual index_t getMaxNumSamplesForTimeSamplingIndex(Util::uint32_t index) = 0;
    // The writing library's version number (major*10000 + minor*100 + patch).
    virtual Util::int32_t getArchiveVersion() = 0;

    virtual ArchiveReaderPtr asArchivePtr() = 0;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
