// Selection lists and their iterator.
#include <maya/MItSelectionList.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>

#include <algorithm>
#include <sstream>
#include <unordered_set>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/SelectionNames.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
bool SamePath(const SelectionItem& a, const SelectionItem& b)
{
    if (a.isPlug() || b.isPlug())
        return a.node == b.node && a.plug == b.plug;
    if (!a.path.empty() || !b.path.empty())
        return a.path == b.path;
    return a.node == b.node;
}

/// The same path and the same kind of selection: the object itself, or components of one type.
bool SameItem(const SelectionItem& a, const SelectionItem& b)
{
    if (!SamePath(a, b) || static_cast<bool>(a.component) != static_cast<bool>(b.component))
        return false;
    return !a.component || a.component->componentType == b.component->componentType;
}

void MergeComponent(SelectionItem& into, const SelectionItem& from, bool remove, bool toggle)
{
    if (!into.component || !from.component || into.component->componentType != from.component->componentType)
        return;
    auto merged = std::static_pointer_cast<ComponentData>(into.component->clone());
    if (!remove && !toggle)
    {
        std::unordered_set<int> present(merged->indices.begin(), merged->indices.end());
        for (int index : from.component->indices)
            if (present.insert(index).second)
                merged->indices.append(index);
        into.component = merged;
        return;
    }
    for (int index : from.component->indices)
    {
        auto& list = merged->indices;
        auto it = std::find(list.begin(), list.end(), index);
        bool present = it != list.end();
        if ((remove || toggle) && present)
            list.remove(static_cast<unsigned>(it - list.begin()));
        else if (!remove && !present)
            list.append(index);
    }
    into.component = merged;
}
} // namespace

MSelectionList::MSelectionList()
    : items_(std::make_unique<std::vector<SelectionItem>>())
{
}
MSelectionList::MSelectionList(const MSelectionList& other)
    : items_(std::make_unique<std::vector<SelectionItem>>(*other.items_))
{
}
MSelectionList& MSelectionList::operator=(const MSelectionList& other)
{
    *items_ = *other.items_;
    return *this;
}
MSelectionList::~MSelectionList() = default;

const std::vector<SelectionItem>& MSelectionList::hostItems() const
{
    return *items_;
}
std::vector<SelectionItem>& MSelectionList::hostItems()
{
    return *items_;
}

MStatus MSelectionList::clear()
{
    items_->clear();
    return MS::kSuccess;
}

bool MSelectionList::isEmpty(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return items_->empty();
}

unsigned int MSelectionList::length(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return static_cast<unsigned int>(items_->size());
}

MStatus MSelectionList::add(const MString& matchString, bool)
{
    std::vector<SelectionItem> found;
    std::istringstream words(matchString.asChar());
    std::string word;
    MStatus status = MS::kSuccess;
    bool any = false;
    while (words >> word)
    {
        any = true;
        MStatus s = ResolveSelectionString(Session::Get().scene(), word, found);
        if (!s)
            status = s;
    }
    if (!any)
        return MStatus(MS::kInvalidParameter, "No object matches name: ");
    for (const auto& item : found)
    {
        bool duplicate = false;
        for (auto& existing : *items_)
            if (SamePath(existing, item) && !item.component && !existing.component)
                duplicate = true;
            else if (SameItem(existing, item) && item.component)
            {
                MergeComponent(existing, item, false, false);
                duplicate = true;
            }
        if (!duplicate)
            items_->push_back(item);
    }
    return status;
}

MStatus MSelectionList::add(const MObject& object, bool)
{
    if (object.isNull())
        return MStatus(MS::kInvalidParameter, "the object is null");
    SelectionItem item;
    item.node = NodePtrOf(object);
    if (!item.node)
        return MStatus(MS::kInvalidParameter, "only nodes can be added as objects");
    if (item.node->type->isDag)
    {
        auto paths = item.node->scene->dagPaths(item.node.get());
        if (!paths.empty())
            for (Node* n : paths.front())
                item.path.push_back(n->self());
    }
    for (const auto& existing : *items_)
        if (SamePath(existing, item) && !existing.component)
            return MS::kSuccess;
    items_->push_back(item);
    return MS::kSuccess;
}

MStatus MSelectionList::add(const MDagPath& path, const MObject& component, bool mergeWithExisting)
{
    if (!path.isValid())
        return MStatus(MS::kInvalidParameter, "the path is not valid");
    SelectionItem item;
    item.path = path.hostNodes();
    item.node = item.path.back();
    if (!component.isNull())
    {
        auto c = std::dynamic_pointer_cast<ComponentData>(component.hostObject());
        if (!c)
            return MStatus(MS::kInvalidParameter, "the component is not a component list");
        item.component = c;
    }
    if (mergeWithExisting)
        for (auto& existing : *items_)
            if (SameItem(existing, item))
            {
                if (existing.component && item.component)
                    MergeComponent(existing, item, false, false);
                return MS::kSuccess;
            }
    items_->push_back(item);
    return MS::kSuccess;
}

MStatus MSelectionList::add(const MPlug& plug, bool)
{
    if (plug.isNull())
        return MStatus(MS::kInvalidParameter, "the plug is null");
    SelectionItem item;
    item.node = plug.hostNode();
    item.plug = plug.hostPath();
    for (const auto& existing : *items_)
        if (SamePath(existing, item))
            return MS::kSuccess;
    items_->push_back(item);
    return MS::kSuccess;
}

MStatus MSelectionList::merge(const MSelectionList& other, MergeStrategy strategy)
{
    for (const auto& item : *other.items_)
    {
        auto it =
            std::find_if(items_->begin(), items_->end(), [&](const SelectionItem& e) { return SameItem(e, item); });
        if (strategy == kMergeNormal)
        {
            if (it == items_->end())
                items_->push_back(item);
            else if (it->component && item.component)
                MergeComponent(*it, item, false, false);
        }
        else if (strategy == kRemoveFromList)
        {
            if (it != items_->end())
            {
                if (it->component && item.component)
                {
                    MergeComponent(*it, item, true, false);
                    if (it->component->indices.length() == 0)
                        items_->erase(it);
                }
                else
                    items_->erase(it);
            }
        }
        else
        {
            if (it == items_->end())
                items_->push_back(item);
            else if (it->component && item.component)
            {
                MergeComponent(*it, item, false, true);
                if (it->component->indices.length() == 0)
                    items_->erase(it);
            }
            else
                items_->erase(it);
        }
    }
    return MS::kSuccess;
}

MStatus MSelectionList::merge(const MDagPath& path, const MObject& component, MergeStrategy strategy)
{
    MSelectionList other;
    MStatus s = other.add(path, component);
    if (!s)
        return s;
    return merge(other, strategy);
}

MStatus MSelectionList::remove(unsigned int index)
{
    if (index >= items_->size())
        return MStatus(MS::kInvalidParameter, "index out of range");
    items_->erase(items_->begin() + index);
    return MS::kSuccess;
}

MStatus MSelectionList::replace(unsigned int index, const MObject& item)
{
    if (index >= items_->size())
        return MStatus(MS::kInvalidParameter, "index out of range");
    MSelectionList one;
    MStatus s = one.add(item);
    if (!s)
        return s;
    (*items_)[index] = one.hostItems()[0];
    return MS::kSuccess;
}

MStatus MSelectionList::toggle(const MDagPath& path, const MObject& component)
{
    return merge(path, component, kXORWithList);
}

bool MSelectionList::hasItem(const MObject& item, MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    Node* n = NodeOf(item);
    for (const auto& e : *items_)
        if (n && e.node.get() == n && !e.isPlug())
            return true;
    return false;
}

bool MSelectionList::hasItem(const MDagPath& item, const MObject& component, MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    for (const auto& e : *items_)
        if (e.path == item.hostNodes())
        {
            if (component.isNull())
                return !e.component;
            auto* c = dynamic_cast<ComponentData*>(component.hostObject().get());
            if (e.component && c && e.component->componentType == c->componentType)
            {
                for (int i : c->indices)
                    if (std::find(e.component->indices.begin(), e.component->indices.end(), i) ==
                        e.component->indices.end())
                        return false;
                return true;
            }
        }
    return false;
}

bool MSelectionList::hasItemPartly(const MDagPath& item, const MObject& component, MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    auto* c = dynamic_cast<ComponentData*>(component.hostObject().get());
    for (const auto& e : *items_)
        if (e.path == item.hostNodes())
        {
            if (!c || !e.component)
                return true;
            for (int i : c->indices)
                if (std::find(e.component->indices.begin(), e.component->indices.end(), i) !=
                    e.component->indices.end())
                    return true;
        }
    return false;
}

MStatus MSelectionList::getDependNode(unsigned int index, MObject& depNode) const
{
    if (index >= items_->size())
        return MStatus(MS::kInvalidParameter, "index out of range");
    const auto& item = (*items_)[index];
    if (!item.node)
        return MS::kFailure;
    depNode = MObject(item.node);
    return MS::kSuccess;
}

MStatus MSelectionList::getDagPath(unsigned int index, MDagPath& dagPath, MObject& component) const
{
    if (index >= items_->size())
        return MStatus(MS::kInvalidParameter, "index out of range");
    const auto& item = (*items_)[index];
    if (item.path.empty())
        return MStatus(MS::kFailure, "the item is not a DAG node");
    dagPath = MDagPath(item.path);
    component = item.component ? MObject(item.component) : MObject();
    return MS::kSuccess;
}

MStatus MSelectionList::getDagPath(unsigned int index, MDagPath& dagPath) const
{
    MObject component;
    return getDagPath(index, dagPath, component);
}

MStatus MSelectionList::getPlug(unsigned int index, MPlug& plug) const
{
    if (index >= items_->size())
        return MStatus(MS::kInvalidParameter, "index out of range");
    const auto& item = (*items_)[index];
    if (!item.isPlug())
        return MStatus(MS::kFailure, "the item is not a plug");
    plug = MPlug(item.node, item.plug);
    return MS::kSuccess;
}

MStatus MSelectionList::getSelectionStrings(MStringArray& array) const
{
    array.clear();
    for (unsigned int i = 0; i < items_->size(); ++i)
    {
        MStringArray one;
        getSelectionStrings(i, one);
        for (const auto& s : one)
            array.append(s);
    }
    return MS::kSuccess;
}

MStatus MSelectionList::getSelectionStrings(unsigned int index, MStringArray& array) const
{
    array.clear();
    if (index >= items_->size())
        return MStatus(MS::kInvalidParameter, "index out of range");
    std::istringstream words(SelectionItemName(Session::Get().scene(), (*items_)[index]));
    std::string word;
    while (words >> word)
        array.append(MString(word.c_str()));
    return MS::kSuccess;
}

MItSelectionList::MItSelectionList(const MSelectionList& list, MFn::Type filter, MStatus* status)
    : list_(list)
    , filter_(filter)
{
    skip();
    SetStatus(status, MS::kSuccess);
}

bool MItSelectionList::matches(unsigned int index) const
{
    if (filter_ == MFn::kInvalid)
        return true;
    const auto& item = list_.hostItems()[index];
    if (item.component && TypeInherits(item.component->componentType, filter_))
        return true;
    return item.node && TypeInherits(item.node->apiType(), filter_);
}

void MItSelectionList::skip()
{
    while (position_ < list_.length() && !matches(position_))
        ++position_;
}

bool MItSelectionList::isDone(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return position_ >= list_.length();
}

MStatus MItSelectionList::next()
{
    if (isDone())
        return MS::kFailure;
    ++position_;
    skip();
    return MS::kSuccess;
}

MStatus MItSelectionList::reset()
{
    position_ = 0;
    skip();
    return MS::kSuccess;
}

MStatus MItSelectionList::getDependNode(MObject& depNode) const
{
    return list_.getDependNode(position_, depNode);
}
MStatus MItSelectionList::getDagPath(MDagPath& dagPath, MObject& component) const
{
    return list_.getDagPath(position_, dagPath, component);
}
MStatus MItSelectionList::getDagPath(MDagPath& dagPath) const
{
    return list_.getDagPath(position_, dagPath);
}
MStatus MItSelectionList::getPlug(MPlug& plug) const
{
    return list_.getPlug(position_, plug);
}
MStatus MItSelectionList::getStrings(MStringArray& array) const
{
    return list_.getSelectionStrings(position_, array);
}

MItSelectionList::selItemType MItSelectionList::itemType(MStatus* status) const
{
    if (isDone())
    {
        SetStatus(status, MS::kFailure);
        return kUnknownItem;
    }
    SetStatus(status, MS::kSuccess);
    const auto& item = list_.hostItems()[position_];
    if (item.isPlug())
        return kPlugSelectionItem;
    return item.path.empty() ? kDNselectionItem : kDagSelectionItem;
}

bool MItSelectionList::hasComponents(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return !isDone() && list_.hostItems()[position_].component != nullptr;
}

MStatus MItSelectionList::setFilter(MFn::Type filter)
{
    filter_ = filter;
    return reset();
}
