// Reading side of the Ogawa container: checks the file header and gives the root group.
#pragma once

#include "Alembic/Ogawa/IGroup.h"

namespace Alembic
{
namespace Ogawa
{

class IArchive
{
public:
    // Opens fileName. Throws Util::Exception when it cannot be opened, is an HDF5 file ("HDF5 Alembic archives are
    // not supported"), has no Ogawa header, has another container version, or was not cleanly closed.
    explicit IArchive(const std::string& fileName);

    IGroupPtr getGroup() const { return root_; }
    const IStreamsPtr& getStreams() const { return streams_; }

private:
    IStreamsPtr streams_;
    IGroupPtr root_;
};

// True when the first bytes of the file are the HDF5 signature. False when the file cannot be read.
bool IsHDF5File(const std::string& fileName);

} // namespace Ogawa
} // namespace Alembic
