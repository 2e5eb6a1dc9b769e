#include "Private/Hair/StrandIndexById.h"

namespace Zantiv
{
namespace Hirsuvel
{

bool StrandIndexById::Build(const unsigned* ids, int count)
{
    slots_.clear();
    mask_ = 0;
    shift_ = 64;
    if (count <= 0 || count > (1 << 28))
    {
        return false;
    }
    int bits = 4;
    while ((std::int64_t(1) << bits) < 2 * std::int64_t(count))
    {
        ++bits;
    }
    slots_.assign(std::size_t(1) << bits, Entry{0u, -1});
    mask_ = std::uint32_t((std::uint64_t(1) << bits) - 1u);
    shift_ = 64 - bits;
    for (int i = 0; i < count; ++i)
    {
        std::uint32_t slot = Slot(ids[i]);
        while (slots_[slot].index >= 0)
        {
            if (slots_[slot].id == ids[i])
            {
                slots_.clear();
                mask_ = 0;
                shift_ = 64;
                return false;
            }
            slot = (slot + 1u) & mask_;
        }
        slots_[slot] = Entry{ids[i], i};
    }
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
