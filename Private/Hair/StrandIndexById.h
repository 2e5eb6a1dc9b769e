// A small open-addressing table from strand ids to strand indices, built once for a pass that looks up many ids among
// few strands (the guides of every root's entries): a look-up probes a few slots of an array that stays in the cache
// instead of searching the hair's id map.
#pragma once

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class StrandIndexById
{
public:
    // Indexes ids[0 .. count): strand i has ids[i]. False, leaving the table empty, when two strands share an id or
    // count is not positive.
    bool Build(const unsigned* ids, int count);

    // The index of the strand with the id, -1 when none has it (always -1 on an empty table). Never fails.
    int Find(unsigned id) const
    {
        if (slots_.empty())
        {
            return -1;
        }
        for (std::uint32_t slot = Slot(id);; slot = (slot + 1u) & mask_)
        {
            const Entry& entry = slots_[slot];
            if (entry.index < 0 || entry.id == id)
            {
                return entry.index;
            }
        }
    }

private:
    struct Entry
    {
        unsigned id;
        int index;
    };

    std::uint32_t Slot(unsigned id) const
    {
        return std::uint32_t((std::uint64_t(id) * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    // At least twice as many slots as strands, so every probe meets an empty slot.
    std::vector<Entry> slots_;
    std::uint32_t mask_ = 0;
    int shift_ = 64;
};

} // namespace Hirsuvel
} // namespace Zantiv
