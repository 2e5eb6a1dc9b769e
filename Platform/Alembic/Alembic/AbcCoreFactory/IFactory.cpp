/*
 * Tries to open a file as an Ogawa archive and turns failure into either an exception or an
 * invalid archive, depending on the policy. HDF5 files are recognised first, so they get their own
 * message instead of a generic read error.
 */
#include "Alembic/AbcCoreFactory/IFactory.h"

#include <cstring>
#include <fstream>

#include "Alembic/AbcCoreOgawa/ReadWrite.h"

namespace Alembic
{
namespace AbcCoreFactory
{

namespace
{
// An invalid archive carrying the reason in its error log.
Abc::IArchive Refused(const std::string& why)
{
    // The quiet policy lets the next line log the reason without throwing, whatever policy the
    // factory has.
    Abc::IArchive archive(AbcCoreAbstract::ArchiveReaderPtr(), Abc::kWrapExisting, Abc::ErrorHandler::kQuietNoopPolicy);
    archive.getErrorHandler()(Util::Exception(why), "IFactory::getArchive()");
    return archive;
}

bool StartsWithOgawa(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    char head[5] = {};
    // A file that is missing or shorter than five bytes fails the read and counts as not Ogawa.
    return in.read(head, 5) && std::memcmp(head, "Ogawa", 5) == 0;
}
} // namespace

Abc::IArchive IFactory::getArchive(const std::string& fileName, CoreType& coreType) const
{
    // Set first so that each failing path, including the throwing ones, leaves kUnknown behind.
    coreType = kUnknown;
    if (AbcCoreOgawa::IsHDF5Archive(fileName))
    {
        const std::string why = "HDF5 Alembic archives are not supported: \"" + fileName + "\"";
        if (policy_ == Abc::ErrorHandler::kThrowPolicy)
        {
            throw Util::Exception(why);
        }
        if (policy_ == Abc::ErrorHandler::kNoisyNoopPolicy)
        {
            Abc::ErrorHandler noisy(policy_);
            noisy(Util::Exception(why));
        }
        return Refused(why);
    }
    try
    {
        Abc::IArchive archive(AbcCoreOgawa::ReadArchive()(fileName), Abc::kWrapExisting, policy_);
        coreType = kOgawa;
        return archive;
    }
    catch (const std::exception& e)
    {
        // A damaged Ogawa file is reported under the throw policy; anything else is simply not an archive.
        if (policy_ == Abc::ErrorHandler::kThrowPolicy && StartsWithOgawa(fileName))
        {
            throw;
        }
        return Refused(e.what());
    }
}

} // namespace AbcCoreFactory
} // namespace Alembic
