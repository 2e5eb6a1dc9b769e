// A small table from strand ids to strand indices, built once for a pass that looks up many ids among few strands (the
// guides of every root entry of a strand pass). Ids are filed in buckets of four that one vector compare reads at once,
// so a look-up almost always reads one bucket and takes no branch that depends on where in it the id lies.
#pragma once

#include <cstdint>
#include <vector>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace Zantiv
{
namespace Hirsuvel
{

class StrandIndexById
{
public:
    // Files ids[0 .. count): strand i has ids[i]. False, leaving the table empty, when two strands share an id or
    // count is not positive (or above 2^28). Throws only what allocation throws.
    bool Build(const unsigned* ids, int count);

    // The index of the strand with the id, -1 when none has it (always -1 on an empty table). Never fails.
    int Find(unsigned id) const
    {
        if (buckets_.empty())
        {
            return -1;
        }
        for (std::uint32_t b = Mix(id) & mask_;; b = (b + 1u) & mask_)
        {
            const Bucket& bucket = buckets_[b];
            // Ids fill a bucket from its first slot: an id that is there comes before the empty slots (id 0,
            // index -1), which a look-up of 0 meets only when no strand of this chain has id 0.
#if defined(__x86_64__)
            const __m128i slots = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bucket.ids));
            const int matches = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(slots, _mm_set1_epi32(int(id)))));
            if (matches != 0)
            {
                return bucket.indices[__builtin_ctz(unsigned(matches))];
            }
#else
            for (int k = 0; k < slotsPerBucket; ++k)
            {
                if (bucket.ids[k] == id)
                {
                    return bucket.indices[k];
                }
            }
#endif
            // A bucket with an empty slot ends the chain: no id filed later went past it.
            if (bucket.indices[slotsPerBucket - 1] < 0)
            {
                return -1;
            }
        }
    }

private:
    static constexpr int slotsPerBucket = 4;

    struct Bucket
    {
        unsigned ids[slotsPerBucket];
        int indices[slotsPerBucket];
    };

    // A mix of every bit of the id into the low bits (ids that are multiples of a large number still spread).
    static std::uint32_t Mix(std::uint32_t h)
    {
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        h *= 0x846ca68bu;
        h ^= h >> 16;
        return h;
    }

    // At least as many buckets as strands: a quarter of the slots are used at most, so chains are rare and short.
    std::vector<Bucket> buckets_;
    std::uint32_t mask_ = 0;
};

} // namespace Hirsuvel
} // namespace Zantiv
