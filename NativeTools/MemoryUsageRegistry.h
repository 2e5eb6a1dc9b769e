// The registry a memory report is gathered with: components register the arrays they hold under the address of
// each array's shared holder, so that an array several components share is counted by the first one only.
#pragma once

#include "NativeTools/IActiveComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Zantiv::Profile
{

/// What a registration describes: the data's address (null when none), its size in bytes (-1 when not given)
/// and a field kept for the report's readers (-1).
struct MemoryRecord
{
    const void* address = nullptr;
    std::int64_t byteSize = -1;
    std::int64_t reserved = -1;
};

class MemoryUsageRegistry
{
public:
    struct Entry
    {
        std::weak_ptr<const void> holder;
        std::vector<IActiveComponent*> components;
        std::string name;
        MemoryRecord record;

        /// The first registration stores the holder, the name and the record, lists the component and answers
        /// true; later ones list a component not listed yet and answer false.
        bool Register(std::weak_ptr<const void> holder, IActiveComponent* component, std::string_view name,
                      const MemoryRecord& record);
    };

    /// The entry of a key, added empty when the registry has none.
    Entry& GetEntry(const void* key) { return entries_[key]; }
    /// GetEntry(key).Register(...): true when the key was not registered before.
    bool Register(const void* key, std::weak_ptr<const void> holder, IActiveComponent* component, std::string_view name,
                  const MemoryRecord& record)
    {
        return GetEntry(key).Register(std::move(holder), component, name, record);
    }
    std::size_t GetEntryCount() const { return entries_.size(); }
    /// The number of entries whose holder has a different number of owners than the components that registered
    /// it: data held by something the report did not reach. Entries without a live holder are not compared.
    std::size_t CountUnaccountedHolders() const;

private:
    std::unordered_map<const void*, Entry> entries_;
};

} // namespace Zantiv::Profile
