// An active component that totals the answers of several others, such as the hair of every element of a node.
#pragma once

#include "NativeTools/IActiveComponent.h"

#include <memory>
#include <vector>

namespace Zantiv::Profile
{

class AggregateActiveComponent : public IActiveComponent
{
public:
    /// Appends each component as a child held without ownership; the owners must outlive this object or be
    /// removed with it.
    void AddComponents(const std::vector<IActiveComponent*>& components);

    /// The sum of the children's answers that are not -1; -1 when no child answered (or there is none).
    std::int64_t GetValue(std::int32_t id, void* context) override;

    const std::vector<std::shared_ptr<IActiveComponent>>& GetComponents() const { return components_; }

private:
    std::vector<std::shared_ptr<IActiveComponent>> components_;
};

} // namespace Zantiv::Profile
