#include "Zuvo/solver/GlobalIdSet.h"

#include "Zuvo/solver/GlobalId.h"

#include <algorithm>
#include <stdexcept>

namespace Zantiv
{
namespace Zuvo
{

void GlobalIdSet::Insert(Zuvo_GlobalId id)
{
    const std::uint32_t engineId = GetEngineId(id);
    IdSet* ids = FindEngine(engineId);
    if (ids == nullptr)
    {
        sets_.emplace_back(engineId);
        ids = &sets_.back();
    }
    ids->Insert(GetLocalId(id));
}

void GlobalIdSet::Erase(Zuvo_GlobalId id)
{
    if (IdSet* ids = FindEngine(GetEngineId(id)))
    {
        ids->Erase(GetLocalId(id));
        RemoveEmpty();
    }
}

void GlobalIdSet::AddIdSet(const IdSet& ids)
{
    if (ids.Empty())
    {
        return;
    }
    if (IdSet* own = FindEngine(ids.engineId))
    {
        own->UnionWith(ids);
        return;
    }
    sets_.push_back(ids);
}

void GlobalIdSet::Union(const GlobalIdSet& other)
{
    if (&other == this)
    {
        return;
    }
    for (const IdSet& ids : other.sets_)
    {
        AddIdSet(ids);
    }
}

void GlobalIdSet::SubtractIdSet(const IdSet& ids)
{
    if (IdSet* own = FindEngine(ids.engineId))
    {
        own->SubtractSet(ids);
        RemoveEmpty();
    }
}

void GlobalIdSet::Subtract(const GlobalIdSet& other)
{
    if (&other == this)
    {
        sets_.clear();
        return;
    }
    for (const IdSet& ids : other.sets_)
    {
        SubtractIdSet(ids);
    }
}

std::uint32_t GlobalIdSet::Count() const
{
    std::uint32_t total = 0;
    for (const IdSet& ids : sets_)
    {
        total += ids.count;
    }
    return total;
}

bool GlobalIdSet::Contains(Zuvo_GlobalId id) const
{
    const std::uint32_t engineId = GetEngineId(id);
    for (const IdSet& ids : sets_)
    {
        if (ids.engineId == engineId)
        {
            return ids.Contains(GetLocalId(id));
        }
    }
    return false;
}

Zuvo_GlobalId GlobalIdSet::At(std::uint32_t position) const
{
    for (const IdSet& ids : sets_)
    {
        if (position < ids.count)
        {
            return MakeGlobalId(ids[position], ids.engineId);
        }
        position -= ids.count;
    }
    throw std::runtime_error("Global id set: index out of bounds.");
}

IdSet* GlobalIdSet::FindEngine(std::uint32_t engineId)
{
    for (IdSet& ids : sets_)
    {
        if (ids.engineId == engineId)
        {
            return &ids;
        }
    }
    return nullptr;
}

void GlobalIdSet::RemoveEmpty()
{
    sets_.erase(std::remove_if(sets_.begin(), sets_.end(), [](const IdSet& ids) { return ids.Empty(); }), sets_.end());
}

} // namespace Zuvo
} // namespace Zantiv
