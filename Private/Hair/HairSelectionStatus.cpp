#include "Private/Hair/HairSelectionStatus.h"

#include "NativeTools/Assert.h"
#include "Private/Hair/IHair.h"

#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
void PrepareSet(std::unordered_set<int>& set)
{
    set.max_load_factor(1.0f);
    set.rehash(8);
}

// Replaces the set with count ids read by the reader (first 0).
template <typename Reader>
void FillSet(std::unordered_set<int>& set, int count, Reader reader)
{
    set.clear();
    if (count <= 0)
    {
        return;
    }
    std::vector<unsigned> ids(static_cast<std::size_t>(count), 0u);
    if (!reader(ids.data(), count))
    {
        return;
    }
    for (unsigned id : ids)
    {
        set.insert(int(id));
    }
}
} // namespace

HairSelectionStatus::HairSelectionStatus()
{
    PrepareSet(selectedStrandIds_);
    PrepareSet(hiddenStrandIds_);
    PrepareSet(frozenStrandIds_);
}

HairSelectionStatus::HairSelectionStatus(const IHair& hair, bool includeSelected, bool includeHidden,
                                         bool includeFrozen)
    : HairSelectionStatus()
{
    Update(hair, includeSelected, includeHidden, includeFrozen);
}

void HairSelectionStatus::Update(const IHair& hair, bool selected, bool hidden, bool frozen)
{
    const int strandCount = hair.GetStrandCount();
    strandIds_.assign(std::size_t(strandCount > 0 ? strandCount : 0), 0);
    if (strandCount > 0)
    {
        std::vector<unsigned> ids(static_cast<std::size_t>(strandCount), 0u);
        if (IHair::GetStrandIds(hair, 0, strandCount, ids.data()))
        {
            for (int i = 0; i < strandCount; ++i)
            {
                strandIds_[std::size_t(i)] = int(ids[std::size_t(i)]);
            }
        }
        else
        {
            for (int i = 0; i < strandCount; ++i)
            {
                strandIds_[std::size_t(i)] = i;
            }
        }
    }
    if (selected)
    {
        FillSet(selectedStrandIds_, hair.GetSelectedStrandCount(),
                [&](unsigned* out, int count) { return hair.GetSelectedStrandIds(0, count, out); });
    }
    if (hidden)
    {
        FillSet(hiddenStrandIds_, hair.GetHiddenStrandCount(),
                [&](unsigned* out, int count) { return hair.GetHiddenStrandIds(0, count, out); });
    }
    if (frozen)
    {
        FillSet(frozenStrandIds_, hair.GetFrozenStrandCount(),
                [&](unsigned* out, int count) { return hair.GetFrozenStrandIds(0, count, out); });
    }
}

int HairSelectionStatus::GetStrandId(int strandIndex) const
{
    ZANTIV_REQUIRE(strandIndex >= 0 && strandIndex < int(strandIds_.size()), std::out_of_range);
    return strandIds_[std::size_t(strandIndex)];
}

} // namespace Hirsuvel
} // namespace Zantiv
