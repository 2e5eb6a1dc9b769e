// The per-strand memo of grounded roots.
#include "Private/Mesh/RootPositionMemo.h"

#include <algorithm>
#include <cstring>

namespace Zantiv::Hirsuvel
{

void RootPositionMemo::Resize(std::size_t count)
{
    entries_.resize(count);
}

void RootPositionMemo::Renew(std::size_t count)
{
    entries_ = UnsetVector<Entry>(); // the old block goes back first, for a memo of its size to take
    entries_ = MakeUnsetVector<Entry>(count);
}

void RootPositionMemo::Forget()
{
    std::fill(entries_.begin(), entries_.end(), Entry());
}

void RootPositionMemo::Forget(std::size_t first, std::size_t last)
{
    std::fill(entries_.begin() + std::ptrdiff_t(first), entries_.begin() + std::ptrdiff_t(last), Entry());
}

bool RootPositionMemo::Recall(std::size_t strand, const Vector3& root, InternalHairGrounder::RootState& state) const
{
    if (strand >= entries_.size())
    {
        return false;
    }
    const Entry& entry = entries_[strand];
    // Bits, not values: -0 and +0, or two NaNs, are different roots to a search.
    if (entry.state == InternalHairGrounder::RootState_NotFound ||
        std::memcmp(&entry.root, &root, sizeof(Vector3)) != 0)
    {
        return false;
    }
    state = entry.state;
    return true;
}

void RootPositionMemo::Remember(std::size_t strand, const Vector3& root, InternalHairGrounder::RootState state)
{
    entries_[strand] = Entry{root, state};
}

} // namespace Zantiv::Hirsuvel
