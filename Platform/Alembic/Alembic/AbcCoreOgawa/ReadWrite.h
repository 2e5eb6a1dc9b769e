// The Ogawa back end's archive constructors, passed to Abc::OArchive and Abc::IArchive.
#pragma once

#include "Alembic/AbcCoreAbstract/All.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

// Creates archives for writing.
class WriteArchive
{
public:
    WriteArchive() = default;
    // Creates fileName (through a temporary file beside it). Throws Util::Exception when it cannot be created.
    ::Alembic::AbcCoreAbstract::ArchiveWriterPtr operator()(const std::string& fileName,
                                                            const ::Alembic::AbcCoreAbstract::MetaData& metaData) const;
};

// Opens archives for reading.
class ReadArchive
{
public:
    ReadArchive() = default;
    // The stream count and memory-mapping switch are accepted for source compatibility; reads are positional and
    // safe from several threads.
    explicit ReadArchive(std::size_t numStreams, bool useMMap = true)
    {
        (void)numStreams;
        (void)useMMap;
    }
    // Opens fileName. Throws Util::Exception when it cannot be read, is an HDF5 archive ("HDF5 Alembic archives are
    // not supported") or is not a valid Ogawa Alembic file.
    ::Alembic::AbcCoreAbstract::ArchiveReaderPtr operator()(const std::string& fileName) const;
};

// True when fileName starts with the HDF5 signature, as archives of the HDF5 back end do (ReadArchive refuses them).
// False for a file that cannot be read. Never throws.
bool IsHDF5Archive(const std::string& fileName);

} // namespace AbcCoreOgawa
} // namespace Alembic
