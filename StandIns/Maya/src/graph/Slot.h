// The storage of one attribute instance on a node: its value and dirty flag, its compound children and, for
// arrays, its elements by logical index. Numeric compounds keep their components in their own value.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "StandIns/Maya/src/graph/Value.h"

namespace MayaHost
{

class Attribute;

struct Slot
{
    Value value;
    /// Needs computing (outputs) or pulling from a source (destinations).
    bool dirty = false;
    /// Children of a non-numeric compound, parallel to the attribute's children.
    std::vector<std::unique_ptr<Slot>> children;
    /// Elements of an array attribute, by logical index; each is a non-array instance of the attribute.
    std::map<unsigned, std::unique_ptr<Slot>> elements;

    /// A fresh slot for an instance of the attribute (element of an array when asElement, or the array itself).
    static std::unique_ptr<Slot> Make(const Attribute& attribute, bool asElement);
    /// A deep copy.
    std::unique_ptr<Slot> clone() const;
    /// Marks this slot and everything below it dirty or clean.
    void setDirtyDeep(bool isDirty);
    /// Whether this slot or anything below it is dirty.
    bool anyDirty() const;
};

} // namespace MayaHost
