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

} // namespace Zantiv::Profile
