#include "Alembic/Ogawa/IArchive.h"

#include <cstring>
#include <fstream>

namespace Alembic
{
namespace Ogawa
{

namespace
{
const unsigned char kHdf5Signature[8] = {0x89, 'H', 'D', 'F', '\r', '\n', 0x1a, '\n'};
}

bool IsHDF5File(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    unsigned char head[8] = {};
    if (!in.read(reinterpret_cast<char*>(head), 8))
    {
        return false;
    }
    return std::memcmp(head, kHdf5Signature, 8) == 0;
}

IArchive::IArchive(const std::string& fileName)
    : streams_(std::make_shared<IStreams>(fileName))
{
    unsigned char header[16] = {};
    if (streams_->getSize() >= 8)
    {
        streams_->read(0, header, 8);
        if (std::memcmp(header, kHdf5Signature, 8) == 0)
        {
            ABC_THROW("HDF5 Alembic archives are not supported: \"" << fileName << "\"");
        }
    }
    if (streams_->getSize() < 16)
    {
        ABC_THROW("\"" << fileName << "\" is not an Alembic file: too short for an Ogawa header");
    }
    streams_->read(0, header, 16);
    if (std::memcmp(header, "Ogawa", 5) != 0)
    {
        ABC_THROW("\"" << fileName << "\" is not an Alembic Ogawa file (wrong magic)");
    }
    const int version = (header[6] << 8) + header[7];
    if (version != 1)
    {
        ABC_THROW("Unsupported Ogawa container version " << version << " in \"" << fileName << "\"");
    }
    if (header[5] != 0xff)
    {
        ABC_THROW("Alembic file \"" << fileName << "\" was not cleanly closed");
    }
    Util::uint64_t rootPos;
    std::memcpy(&rootPos, header + 8, 8);
    if (rootPos & 0x8000000000000000ULL)
    {
        ABC_THROW("Damaged Alembic file \"" << fileName << "\": the root reference is not a group");
    }
    root_ = std::make_shared<IGroup>(streams_, rootPos);
}

} // namespace Ogawa
} // namespace Alembic
