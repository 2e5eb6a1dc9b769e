// An object that can be profiled: named entries, each with counter values, read by the profiling commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Zantiv::Profile
{

class IProfileTarget
{
public:
    virtual ~IProfileTarget() = default;

    /// The names of all entries in the order in which they were added.
    virtual std::vector<std::string> GetEntryNames() const = 0;

    /// The value of counter id of the named entry; -1 when there is no such entry or value. context is handed
    /// unchanged to the entry's active component.
    virtual std::int64_t GetValue(std::string_view name, std::int32_t id, void* context) const = 0;

    /// The sum of counter id over the entries, in their order, leaving out those that answer -1; -1 when every
    /// entry answers -1 or there are none. context is handed to every GetValue unchanged.
    std::int64_t GetTotalValue(std::int32_t id, void* context = nullptr) const
    {
        std::int64_t total = -1;
        for (const std::string& name : GetEntryNames())
        {
            const std::int64_t value = GetValue(name, id, context);
            if (value != -1)
            {
                total = (total == -1 ? 0 : total) + value;
            }
        }
        return total;
    }
};

} // namespace Zantiv::Profile
