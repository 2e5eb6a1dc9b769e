#include "Private/Hair/StrandIdSets.h"

#include "Private/Hair/IHair.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

void GetHiddenStrandIdSet(const IHair& hair, std::unordered_set<unsigned>& out)
{
    out.clear();
    std::vector<unsigned> ids(static_cast<std::size_t>(hair.GetHiddenStrandCount()));
    if (!ids.empty() && hair.GetHiddenStrandIds(0, int(ids.size()), ids.data()))
    {
        out.insert(ids.begin(), ids.end());
    }
}

void GetFrozenStrandIdSet(const IHair& hair, std::unordered_set<unsigned>& out)
{
    out.clear();
    std::vector<unsigned> ids(static_cast<std::size_t>(hair.GetFrozenStrandCount()));
    if (!ids.empty() && hair.GetFrozenStrandIds(0, int(ids.size()), ids.data()))
    {
        out.insert(ids.begin(), ids.end());
    }
}

void CollectSelectedStrandIds(const IHair& hair, std::unordered_set<unsigned>& out)
{
    out.clear();
    std::vector<unsigned> ids(static_cast<std::size_t>(hair.GetSelectedStrandCount()));
    if (!ids.empty() && hair.GetSelectedStrandIds(0, int(ids.size()), ids.data()))
    {
        out.insert(ids.begin(), ids.end());
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
