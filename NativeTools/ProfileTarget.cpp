// Profile targets.
#include "NativeTools/ProfileTarget.h"

#include "NativeTools/NullDeleter.h"

#include <algorithm>

namespace Zantiv::Profile
{

std::vector<std::string> ProfileTarget::GetEntryNames() const
{
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const ProfileTargetEntry& entry : entries_)
    {
        names.push_back(entry.name);
    }
    return names;
}

std::int64_t ProfileTarget::GetValue(std::string_view name, std::int32_t id, void* context) const
{
    const ProfileTargetEntry* entry = FindEntry(name);
    if (entry == nullptr)
    {
        return -1;
    }
    for (const auto& [storedId, value] : entry->values)
    {
        if (storedId == id)
        {
            return value;
        }
    }
    return entry->component != nullptr ? entry->component->GetValue(id, context) : -1;
}

void ProfileTarget::SetValue(std::string_view name, std::int32_t id, std::int64_t value)
{
    ProfileTargetEntry& entry = GetOrAddEntry(name);
    for (auto& [storedId, storedValue] : entry.values)
    {
        if (storedId == id)
        {
            storedValue = value;
            return;
        }
    }
    entry.values.emplace_back(id, value);
}

void ProfileTarget::SetActiveComponent(std::string_view name, std::shared_ptr<IActiveComponent> component)
{
    if (component != nullptr)
    {
        GetOrAddEntry(name).component = std::move(component);
        return;
    }
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const ProfileTargetEntry& entry) { return entry.name == name; });
    if (found == entries_.end())
    {
        return;
    }
    found->component.reset();
    if (found->values.empty())
    {
        entries_.erase(found);
    }
}

void ProfileTarget::SetActiveComponent(std::string_view name, IActiveComponent* component)
{
    SetActiveComponent(name, component != nullptr ? std::shared_ptr<IActiveComponent>(component, NullDeleter())
                                                  : std::shared_ptr<IActiveComponent>());
}

IActiveComponent* ProfileTarget::GetActiveComponent(std::string_view name) const
{
    const ProfileTargetEntry* entry = FindEntry(name);
    return entry != nullptr ? entry->component.get() : nullptr;
}

ProfileTargetEntry* ProfileTarget::FindEntry(std::string_view name)
{
    for (ProfileTargetEntry& entry : entries_)
    {
        if (entry.name == name)
        {
            return &entry;
        }
    }
    return nullptr;
}

const ProfileTargetEntry* ProfileTarget::FindEntry(std::string_view name) const
{
    return const_cast<ProfileTarget*>(this)->FindEntry(name);
}

ProfileTargetEntry& ProfileTarget::GetOrAddEntry(std::string_view name)
{
    if (ProfileTargetEntry* entry = FindEntry(name))
    {
        return *entry;
    }
    entries_.push_back(ProfileTargetEntry{std::string(name), nullptr, {}});
    return entries_.back();
}

} // namespace Zantiv::Profile
