// The parallel copy behind the clones of Shared's plain-record arrays, kept out of Shared.h so that the holders'
// header does not bring the task library to every file that includes a hair.
#include "Private/Hair/Shared.h"

#include "Private/Hair/ParallelCopy.h"

namespace Zantiv
{
namespace Core
{
namespace SharedDetail
{

void CopyBytesInParallel(const void* source, std::size_t bytes, void* target)
{
    Hirsuvel::ParallelCopy(static_cast<const unsigned char*>(source), bytes, static_cast<unsigned char*>(target));
}

} // namespace SharedDetail
} // namespace Core
} // namespace Zantiv
