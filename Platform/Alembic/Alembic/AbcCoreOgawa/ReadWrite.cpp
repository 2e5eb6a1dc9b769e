#include "Alembic/AbcCoreOgawa/ReadWrite.h"

#include "Alembic/AbcCoreOgawa/ArImpl.h"
#include "Alembic/AbcCoreOgawa/AwImpl.h"
#include "Alembic/Ogawa/IArchive.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

AbcA::ArchiveWriterPtr WriteArchive::operator()(const std::string& fileName, const AbcA::MetaData& metaData) const
{
    auto archive = std::make_shared<AwImpl>(fileName, metaData);
    archive->init();
    return archive;
}

AbcA::ArchiveReaderPtr ReadArchive::operator()(const std::string& fileName) const
{
    auto archive = std::make_shared<ArImpl>(fileName);
    archive->init();
    return archive;
}

bool IsHDF5Archive(const std::string& fileName)
{
    return Ogawa::IsHDF5File(fileName);
}

} // namespace AbcCoreOgawa
} // namespace Alembic
