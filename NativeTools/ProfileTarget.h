// The profile target every profiled node carries: entries in insertion order, each with counter values stored by
// the object itself and optionally an active component that computes values on demand.
#pragma once

#include "NativeTools/IActiveComponent.h"
#include "NativeTools/IProfileTarget.h"

#include <memory>
#include <utility>

namespace Zantiv::Profile
{

/// One named entry of a target.
struct ProfileTargetEntry
{
    std::string name;
    /// Null when none; may own the component or not (NullDeleter).
    std::shared_ptr<IActiveComponent> component;
    /// (counter id, value) pairs in insertion order, at most one per id.
    std::vector<std::pair<std::int32_t, std::int64_t>> values;
};

/// No lock: a target is written by the compute of its own node and read by commands on the main thread. No
/// operation reports errors; a missing entry, id or component reads as -1.
class ProfileTarget : public IProfileTarget
{
public:
    std::vector<std::string> GetEntryNames() const override;

    /// The stored value of id in the named entry (even when it is -1); else the entry's component's answer;
    /// else -1. A name without an entry gives -1.
    std::int64_t GetValue(std::string_view name, std::int32_t id, void* context) const override;

    /// Finds or adds the entry and overwrites the value of id, or appends it.
    void SetValue(std::string_view name, std::int32_t id, std::int64_t value);

    /// A non-null component: finds or adds the entry and makes it hold component, releasing the one it held.
    /// Null: the entry (when there is one) drops its component, and an entry left without stored values is
    /// removed.
    void SetActiveComponent(std::string_view name, std::shared_ptr<IActiveComponent> component);
    /// The same with the component held without ownership: the owner must call this with null before it
    /// destroys the component.
    void SetActiveComponent(std::string_view name, IActiveComponent* component);

    /// The entry's component; null when there is no such entry or it has no component.
    IActiveComponent* GetActiveComponent(std::string_view name) const;

    /// The entry with the name, or null.
    ProfileTargetEntry* FindEntry(std::string_view name);
    const ProfileTargetEntry* FindEntry(std::string_view name) const;
    /// The entry with the name, appended with no component and no values when missing.
    ProfileTargetEntry& GetOrAddEntry(std::string_view name);

private:
    std::vector<ProfileTargetEntry> entries_;
};

} // namespace Zantiv::Profile
