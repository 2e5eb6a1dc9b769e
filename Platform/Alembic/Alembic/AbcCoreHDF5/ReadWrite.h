// The HDF5 back end's archive constructors. HDF5-backed archives are not supported by this library: both refuse
// with a clear error, so code written for either back end builds and fails cleanly.
#pragma once

#include "Alembic/AbcCoreAbstract/All.h"

namespace Alembic
{
namespace AbcCoreHDF5
{

class WriteArchive
{
public:
    // Always throws Util::Exception("HDF5 Alembic archives are not supported").
    ::Alembic::AbcCoreAbstract::ArchiveWriterPtr operator()(const std::string& fileName,
                                                            const ::Alembic::AbcCoreAbstract::MetaData& metaData) const;
};

class ReadArchive
{
public:
    ReadArchive() = default;
    explicit ReadArchive(bool cacheHierarchy) { (void)cacheHierarchy; }
    // Always throws Util::Exception("HDF5 Alembic archives are not supported").
    ::Alembic::AbcCoreAbstract::ArchiveReaderPtr operator()(const std::string& fileName) const;
};

} // namespace AbcCoreHDF5
} // namespace Alembic
