// Opens an archive for reading without knowing its back end: tries Ogawa, and reports which back end (if any)
// opened the file.
#pragma once

#include "Alembic/Abc/IArchive.h"

namespace Alembic
{
namespace AbcCoreFactory
{

class IFactory
{
public:
    enum CoreType
    {
        kHDF5,
        kOgawa,
        kLayer,
        kUnknown
    };

    IFactory() = default;

    // Policy of the archives returned (default throw).
    void setPolicy(Abc::ErrorHandler::Policy policy) { policy_ = policy; }
    Abc::ErrorHandler::Policy getPolicy() const { return policy_; }
    // Accepted for source compatibility; reads are positional and thread-safe.
    void setOgawaNumStreams(std::size_t numStreams) { (void)numStreams; }

    // Opens fileName. A file that is not a readable Ogawa archive gives an invalid archive and kUnknown; its
    // error log says why (an HDF5 archive: "HDF5 Alembic archives are not supported"). Under the throw policy an
    // HDF5 archive or a damaged Ogawa archive raises Util::Exception instead; a missing or foreign file never does.
    Abc::IArchive getArchive(const std::string& fileName, CoreType& coreType) const;
    Abc::IArchive getArchive(const std::string& fileName) const
    {
        CoreType ignored;
        return getArchive(fileName, ignored);
    }

private:
    Abc::ErrorHandler::Policy policy_ = Abc::ErrorHandler::kThrowPolicy;
};

} // namespace AbcCoreFactory
} // namespace Alembic
