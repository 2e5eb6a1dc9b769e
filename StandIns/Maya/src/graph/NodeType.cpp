// Node types: attribute look-up and the affects closure used by dirty propagation.
#include "StandIns/Maya/src/graph/NodeType.h"

#include <algorithm>
#include <functional>

namespace MayaHost
{
namespace
{
void CollectTree(Attribute* attribute, std::vector<Attribute*>& out)
{
    out.push_back(attribute);
    for (const auto& child : attribute->children)
        CollectTree(child.get(), out);
}
} // namespace

std::vector<Attribute*> NodeType::allAttributes() const
{
    std::vector<Attribute*> result;
    if (parent)
        result = parent->allAttributes();
    for (const auto& a : ownAttributes)
        result.push_back(a.get());
    return result;
}

void NodeType::buildTables() const
{
    if (tablesBuilt_)
        return;
    byName_.clear();
    affectedBy_.clear();
    affected_.clear();
    std::vector<Attribute*> every;
    for (Attribute* top : allAttributes())
        CollectTree(top, every);
    for (Attribute* a : every)
    {
        byName_.emplace(a->name, a);
        if (!a->shortName.empty())
            byName_.emplace(a->shortName, a);
    }
    // The direct relations of this type and its ancestors.
    std::map<const Attribute*, std::vector<const Attribute*>> direct;
    for (const NodeType* t = this; t; t = t->parent)
        for (const auto& entry : t->affects)
            for (const Attribute* target : entry.second)
                direct[entry.first].push_back(target);
    for (const auto& entry : direct)
        for (const Attribute* target : entry.second)
        {
            std::vector<Attribute*> tree;
            CollectTree(const_cast<Attribute*>(target), tree);
            for (Attribute* t : tree)
                affected_[t] = true;
        }
    // A change of an attribute dirties what it, its compound ancestors and its descendants affect.
    for (Attribute* a : every)
    {
        std::vector<const Attribute*> sources;
        for (const Attribute* p = a; p; p = p->parent)
            sources.push_back(p);
        std::vector<Attribute*> below;
        CollectTree(a, below);
        for (Attribute* d : below)
            if (d != a)
                sources.push_back(d);
        std::vector<const Attribute*> result;
        for (const Attribute* s : sources)
        {
            auto it = direct.find(s);
            if (it == direct.end())
                continue;
            for (const Attribute* target : it->second)
                if (std::find(result.begin(), result.end(), target) == result.end())
                    result.push_back(target);
        }
        if (!result.empty())
            affectedBy_[a] = std::move(result);
    }
    tablesBuilt_ = true;
}

Attribute* NodeType::findAttribute(const std::string& attributeName) const
{
    buildTables();
    auto it = byName_.find(attributeName);
    return it == byName_.end() ? nullptr : it->second;
}

bool NodeType::ownsAttribute(const Attribute* attribute) const
{
    for (const NodeType* t = this; t; t = t->parent)
        if (attribute->ownerType == t)
            return true;
    return false;
}

const std::vector<const Attribute*>& NodeType::affectedBy(const Attribute* attribute) const
{
    static const std::vector<const Attribute*> none;
    buildTables();
    auto it = affectedBy_.find(attribute);
    return it == affectedBy_.end() ? none : it->second;
}

bool NodeType::isAffected(const Attribute* attribute) const
{
    buildTables();
    return affected_.count(attribute) != 0;
}

bool NodeType::isA(const NodeType* other) const
{
    for (const NodeType* t = this; t; t = t->parent)
        if (t == other)
            return true;
    return false;
}

bool NodeType::isA(const std::string& typeName) const
{
    for (const NodeType* t = this; t; t = t->parent)
        if (t->name == typeName)
            return true;
    return false;
}

void NodeType::invalidate() const
{
    tablesBuilt_ = false;
}

} // namespace MayaHost
