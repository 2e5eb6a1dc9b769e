#include "Private/Hair/StrandIndexById.h"

namespace Zantiv
{
namespace Hirsuvel
{

bool StrandIndexById::Build(const unsigned* ids, int count)
{
    buckets_.clear();
    mask_ = 0;
    if (count <= 0 || count > (1 << 28))
    {
        return false;
    }
    std::uint32_t bucketCount = 1;
    while (bucketCount < std::uint32_t(count))
    {
        bucketCount *= 2u;
    }
    buckets_.assign(bucketCount, Bucket{{0u, 0u, 0u, 0u}, {-1, -1, -1, -1}});
    mask_ = bucketCount - 1u;
    for (int i = 0; i < count; ++i)
    {
        // Each id goes to the first slot left in its chain; a second strand with the id finds the first.
        for (std::uint32_t b = Mix(ids[i]) & mask_;; b = (b + 1u) & mask_)
        {
            Bucket& bucket = buckets_[b];
            int k = 0;
            while (k < slotsPerBucket && bucket.indices[k] >= 0 && bucket.ids[k] != ids[i])
            {
                ++k;
            }
            if (k < slotsPerBucket && bucket.indices[k] >= 0)
            {
                buckets_.clear();
                mask_ = 0;
                return false;
            }
            if (k < slotsPerBucket)
            {
                bucket.ids[k] = ids[i];
                bucket.indices[k] = i;
                break;
            }
        }
    }
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
