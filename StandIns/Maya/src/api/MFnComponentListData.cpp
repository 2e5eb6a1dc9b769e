// The component list function set.
#include <maya/MFnComponentListData.h>

#include <algorithm>
#include <set>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
ComponentData* ListOf(const MObject& object)
{
    return dynamic_cast<ComponentData*>(object.hostObject().get());
}

bool HoldsAny(const ComponentData& list)
{
    return list.componentType != MFn::kInvalid && (list.complete || list.indices.length() > 0);
}

std::set<int> Elements(const ComponentData& c)
{
    const MIntArray all = c.allIndices();
    return std::set<int>(all.begin(), all.end());
}
} // namespace

MFnComponentListData::MFnComponentListData(const MObject& object, MStatus* status)
{
    attach(object, status);
}

bool MFnComponentListData::accepts(const MObject& object) const
{
    return ListOf(object) != nullptr;
}

MObject MFnComponentListData::create(MStatus* status)
{
    auto data = std::make_shared<ComponentData>();
    data->componentType = MFn::kInvalid;
    MObject object(data);
    SetStatus(status, setObject(object));
    return object;
}

unsigned int MFnComponentListData::length(MStatus* status) const
{
    ComponentData* list = ListOf(object_);
    SetStatus(status, list ? MStatus(MS::kSuccess) : MStatus(MS::kFailure, "no component list is attached"));
    return list && HoldsAny(*list) ? 1u : 0u;
}

MObject MFnComponentListData::operator[](unsigned int index) const
{
    ComponentData* list = ListOf(object_);
    if (!list || index > 0 || !HoldsAny(*list))
        return MObject::kNullObj;
    return MObject(list->clone());
}

MStatus MFnComponentListData::add(const MObject& component)
{
    ComponentData* list = ListOf(object_);
    ComponentData* added = ListOf(component);
    if (!list || !added)
        return MStatus(MS::kInvalidParameter, "a component list and a component are needed");
    if (!HoldsAny(*list))
    {
        list->componentType = added->componentType;
        list->complete = false;
        list->indices.clear();
    }
    if (added->componentType != list->componentType)
        return MStatus(MS::kInvalidParameter, "the host's component lists hold components of one type");
    if (added->complete)
    {
        *list = *added;
        return MS::kSuccess;
    }
    if (list->complete)
        return MS::kSuccess;
    std::set<int> present = Elements(*list);
    for (int i : added->indices)
        if (present.insert(i).second)
            list->indices.append(i);
    return MS::kSuccess;
}

bool MFnComponentListData::has(const MObject& component) const
{
    ComponentData* list = ListOf(object_);
    ComponentData* wanted = ListOf(component);
    if (!list || !wanted || !HoldsAny(*list) || list->componentType != wanted->componentType)
        return false;
    const std::set<int> held = Elements(*list), asked = Elements(*wanted);
    return std::includes(held.begin(), held.end(), asked.begin(), asked.end());
}

MStatus MFnComponentListData::remove(const MObject& component)
{
    ComponentData* list = ListOf(object_);
    ComponentData* removed = ListOf(component);
    if (!list || !removed)
        return MStatus(MS::kInvalidParameter, "a component list and a component are needed");
    if (!HoldsAny(*list) || removed->componentType != list->componentType)
        return MS::kSuccess;
    const std::set<int> gone = Elements(*removed);
    MIntArray kept;
    for (int i : list->allIndices())
        if (!gone.count(i))
            kept.append(i);
    list->complete = false;
    list->indices = kept;
    return MS::kSuccess;
}

MStatus MFnComponentListData::remove(unsigned int index)
{
    if (index >= length())
        return MStatus(MS::kInvalidParameter, "the component list has no component at that index");
    return clear();
}

MStatus MFnComponentListData::clear()
{
    ComponentData* list = ListOf(object_);
    if (!list)
        return MStatus(MS::kFailure, "no component list is attached");
    list->componentType = MFn::kInvalid;
    list->complete = false;
    list->indices.clear();
    list->weights.clear();
    return MS::kSuccess;
}
