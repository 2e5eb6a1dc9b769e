// Attribute storage.
#include "StandIns/Maya/src/graph/Slot.h"

#include "StandIns/Maya/src/graph/Attribute.h"

namespace MayaHost
{

std::unique_ptr<Slot> Slot::Make(const Attribute& attribute, bool asElement)
{
    auto slot = std::make_unique<Slot>();
    if (attribute.array && !asElement)
        return slot;
    if (attribute.isNumericCompound() || attribute.children.empty())
    {
        slot->value = attribute.makeDefault();
        return slot;
    }
    for (const auto& child : attribute.children)
        slot->children.push_back(Make(*child, false));
    return slot;
}

std::unique_ptr<Slot> Slot::clone() const
{
    auto copy = std::make_unique<Slot>();
    copy->value = value;
    copy->dirty = dirty;
    for (const auto& child : children)
        copy->children.push_back(child ? child->clone() : nullptr);
    for (const auto& element : elements)
        copy->elements.emplace(element.first, element.second->clone());
    return copy;
}

void Slot::setDirtyDeep(bool isDirty)
{
    dirty = isDirty;
    for (auto& child : children)
        if (child)
            child->setDirtyDeep(isDirty);
    for (auto& element : elements)
        element.second->setDirtyDeep(isDirty);
}

bool Slot::anyDirty() const
{
    if (dirty)
        return true;
    for (const auto& child : children)
        if (child && child->anyDirty())
            return true;
    for (const auto& element : elements)
        if (element.second->anyDirty())
            return true;
    return false;
}

} // namespace MayaHost
