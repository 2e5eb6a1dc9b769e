// Aggregate active component.
#include "NativeTools/AggregateActiveComponent.h"

#include "NativeTools/NullDeleter.h"

namespace Zantiv::Profile
{

void AggregateActiveComponent::AddComponents(const std::vector<IActiveComponent*>& components)
{
    for (IActiveComponent* component : components)
    {
        components_.emplace_back(component, NullDeleter());
    }
}

std::int64_t AggregateActiveComponent::GetValue(std::int32_t id, void* context)
{
    std::int64_t sum = 0;
    bool answered = false;
    for (const std::shared_ptr<IActiveComponent>& component : components_)
    {
        if (component == nullptr)
        {
            continue;
        }
        const std::int64_t value = component->GetValue(id, context);
        if (value != -1)
        {
            sum += value;
            answered = true;
        }
    }
    return answered ? sum : -1;
}

} // namespace Zantiv::Profile
