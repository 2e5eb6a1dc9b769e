// Registrations of shared memory for one memory report.
#include "NativeTools/MemoryUsageRegistry.h"

#include <algorithm>

namespace Zantiv::Profile
{

bool MemoryUsageRegistry::Entry::Register(std::weak_ptr<const void> heldBy, IActiveComponent* component,
                                          std::string_view memberName, const MemoryRecord& described)
{
    if (components.empty())
    {
        holder = std::move(heldBy);
        name = std::string(memberName);
        record = described;
        components.push_back(component);
        return true;
    }
    if (std::find(components.begin(), components.end(), component) == components.end())
    {
        components.push_back(component);
    }
    return false;
}

std::size_t MemoryUsageRegistry::CountUnaccountedHolders() const
{
    return std::size_t(std::count_if(entries_.begin(), entries_.end(),
                                     [](const auto& keyAndEntry)
                                     {
                                         const long owners = keyAndEntry.second.holder.use_count();
                                         return owners > 0 &&
                                                std::size_t(owners) != keyAndEntry.second.components.size();
                                     }));
}

} // namespace Zantiv::Profile
