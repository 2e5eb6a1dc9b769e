/*
 * Refuses both creating and opening an archive by throwing before any file is touched; the message
 * carries the file name, and the metadata parameter stays unnamed because nothing reads it.
 */
#include "Alembic/AbcCoreHDF5/ReadWrite.h"

namespace Alembic
{
namespace AbcCoreHDF5
{

::Alembic::AbcCoreAbstract::ArchiveWriterPtr WriteArchive::operator()(const std::string& fileName,
                                                                      const ::Alembic::AbcCoreAbstract::MetaData&) const
{
    ABC_THROW("HDF5 Alembic archives are not supported: cannot create \"" << fileName << "\"");
}

::Alembic::AbcCoreAbstract::ArchiveReaderPtr ReadArchive::operator()(const std::string& fileName) const
{
    ABC_THROW("HDF5 Alembic archives are not supported: cannot open \"" << fileName << "\"");
}

} // namespace AbcCoreHDF5
} // namespace Alembic
