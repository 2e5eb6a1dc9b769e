#include "Alembic/AbcCoreOgawa/SpwImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

void SpwImpl::setSample(const void* sample)
{
    if (!sample)
    {
        ABC_THROW("Scalar property \"" << header_.getName() << "\": no sample given");
    }
    const FileBytes bytes = fileBytes(sample, header_.getDataType().getExtent());
    SampleIdentity id;
    id.numBytes = bytes.size;
    id.digest = Util::SampleDigest(bytes.data, bytes.size, header_.getDataType().getPod());
    if (repeatsPrevious(id, bytes))
    {
        samples_.addRepeat();
        return;
    }
    const Util::uint64_t ref = archive_->writeSample(id.digest, {{bytes.data, bytes.size}}, bytes.podClass);
    samples_.add(id, &ref, id.digest);
}

} // namespace AbcCoreOgawa
} // namespace Alembic
