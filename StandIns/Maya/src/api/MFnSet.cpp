// The set function set: membership through the runtime's set edits.
#include <maya/MFnSet.h>

#include <maya/MDGModifier.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MPlug.h>

#include "StandIns/Maya/src/commands/SetMembership.h"
#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/SelectionItem.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
/// The restriction attributes of sets, by restriction (kVerticesOnly first).
const char* const kRestrictionAttributes[] = {"verticesOnlySet", "edgesOnlySet", "facetsOnlySet", "editPointsOnlySet",
                                              "renderableOnlySet"};

SetMember MemberOf(const SelectionItem& item)
{
    SetMember member;
    member.node = item.node;
    if (item.component)
    {
        member.componentType = item.component->componentType;
        for (int i : item.component->allIndices())
            member.components.insert(i);
    }
    return member;
}

/// Whether a member suits the restriction.
bool Suits(const SetMember& member, MFnSet::Restriction restriction)
{
    switch (restriction)
    {
    case MFnSet::kVerticesOnly:
        return member.componentType == MFn::kMeshVertComponent || member.componentType == MFn::kCurveCVComponent;
    case MFnSet::kEdgesOnly:
        return member.componentType == MFn::kMeshEdgeComponent;
    case MFnSet::kFacetsOnly:
        return member.componentType == MFn::kMeshPolygonComponent;
    case MFnSet::kEditPointsOnly:
        return member.componentType == MFn::kCurveEPComponent;
    case MFnSet::kRenderableOnly:
        return member.whole() && member.node->type->isDag;
    default:
        return true;
    }
}

/// The selection item of a member: a DAG node by its first path, with its components.
void AddMember(const SetMember& member, MSelectionList& list)
{
    MObject node(member.node);
    if (!member.node->type->isDag)
    {
        list.add(node);
        return;
    }
    MDagPath path;
    if (!MDagPath::getAPathTo(node, path))
        return;
    if (member.whole())
    {
        list.add(path);
        return;
    }
    MFnSingleIndexedComponent fn;
    MObject component = fn.create(member.componentType);
    for (int i : member.components)
        fn.addElement(i);
    list.add(path, component, true);
}
} // namespace

MFnSet::MFnSet(const MObject& object, MStatus* status)
{
    attach(object, status);
}

bool MFnSet::accepts(const MObject& object) const
{
    return object.hasFn(MFn::kSet);
}

MObject MFnSet::create(const MSelectionList& members, Restriction restriction, MStatus* status)
{
    for (const auto& item : members.hostItems())
        if (item.node && !Suits(MemberOf(item), restriction))
        {
            SetStatus(status, MStatus(MS::kInvalidParameter,
                                      "MFnSet: " + item.node->name + " does not suit the set's restriction"));
            return MObject::kNullObj;
        }
    MDGModifier modifier;
    MStatus s;
    MObject set = modifier.createNode("objectSet", &s);
    if (s)
        s = modifier.renameNode(set, "set#");
    if (s)
        s = modifier.doIt();
    if (s)
        s = setObject(set);
    if (s && restriction != kNone)
        s = findPlug(kRestrictionAttributes[restriction - 1], true).setBool(true);
    if (s)
        s = addMembers(members);
    SetStatus(status, s);
    return s ? set : MObject::kNullObj;
}

MStatus MFnSet::edit(const MSelectionList& list, bool add)
{
    Node* set = NodeOf(object_);
    if (!set)
        return MStatus(MS::kFailure, "MFnSet: no set is attached");
    const Restriction kind = restriction();
    MDGModifier modifier;
    SetMembershipEdit edits(modifier);
    for (const auto& item : list.hostItems())
    {
        if (!item.node || item.isPlug())
            return MStatus(MS::kInvalidParameter, "MFnSet: sets hold nodes and components, not plugs");
        const SetMember member = MemberOf(item);
        if (add && !Suits(member, kind))
            return MStatus(MS::kInvalidParameter,
                           "MFnSet: " + item.node->name + " does not suit the set's restriction");
        MStatus s = add ? edits.add(set->self(), member) : edits.remove(set->self(), member);
        if (!s)
            return s;
    }
    return MS::kSuccess;
}

MStatus MFnSet::addMember(const MObject& object)
{
    MSelectionList list;
    MStatus s = list.add(object);
    return s ? edit(list, true) : s;
}

MStatus MFnSet::addMember(const MDagPath& path, const MObject& component)
{
    MSelectionList list;
    MStatus s = list.add(path, component);
    return s ? edit(list, true) : s;
}

MStatus MFnSet::addMembers(const MSelectionList& list)
{
    return edit(list, true);
}

MStatus MFnSet::removeMember(const MObject& object)
{
    MSelectionList list;
    MStatus s = list.add(object);
    return s ? edit(list, false) : s;
}

MStatus MFnSet::removeMember(const MDagPath& path, const MObject& component)
{
    MSelectionList list;
    MStatus s = list.add(path, component);
    return s ? edit(list, false) : s;
}

MStatus MFnSet::removeMembers(const MSelectionList& list)
{
    return edit(list, false);
}

MStatus MFnSet::clear()
{
    MSelectionList members;
    MStatus s = getMembers(members, false);
    return s ? edit(members, false) : s;
}

MStatus MFnSet::getMembers(MSelectionList& members, bool flatten) const
{
    Node* set = NodeOf(object_);
    if (!set)
        return MStatus(MS::kFailure, "MFnSet: no set is attached");
    std::vector<Node*> open{set};
    std::vector<Node*> seen{set};
    while (!open.empty())
    {
        Node* current = open.back();
        open.pop_back();
        for (const SetMember& member : SetMembers(*current))
        {
            const bool nested = flatten && member.whole() && member.node->type->isA("objectSet");
            if (!nested)
                AddMember(member, members);
            else if (std::find(seen.begin(), seen.end(), member.node.get()) == seen.end())
            {
                seen.push_back(member.node.get());
                open.push_back(member.node.get());
            }
        }
    }
    return MS::kSuccess;
}

bool MFnSet::isMember(const MObject& object, MStatus* status) const
{
    Node* set = NodeOf(object_);
    Node* node = NodeOf(object);
    SetStatus(status, set && node ? MStatus(MS::kSuccess) : MStatus(MS::kInvalidParameter, "MFnSet: no set or node"));
    if (!set || !node)
        return false;
    for (const SetMember& member : SetMembers(*set))
        if (member.whole() && member.node.get() == node)
            return true;
    return false;
}

bool MFnSet::isMember(const MDagPath& path, const MObject& component, MStatus* status) const
{
    if (component.isNull())
        return isMember(path.node(), status);
    MSelectionList list;
    MStatus s = list.add(path, component);
    Node* set = NodeOf(object_);
    if (!s || !set || list.hostItems().empty())
    {
        SetStatus(status, s ? MStatus(MS::kFailure, "MFnSet: no set is attached") : s);
        return false;
    }
    SetStatus(status, MS::kSuccess);
    const SetMember wanted = MemberOf(list.hostItems().front());
    std::set<int> held;
    for (const SetMember& member : SetMembers(*set))
    {
        if (member.node != wanted.node)
            continue;
        if (member.whole())
            return true;
        if (member.componentType == wanted.componentType)
            held.insert(member.components.begin(), member.components.end());
    }
    return std::includes(held.begin(), held.end(), wanted.components.begin(), wanted.components.end());
}

MFnSet::Restriction MFnSet::restriction(MStatus* status) const
{
    MStatus s;
    for (int r = 0; r < 5; ++r)
    {
        MPlug plug = findPlug(kRestrictionAttributes[r], true, &s);
        if (s && plug.asBool())
        {
            SetStatus(status, MS::kSuccess);
            return static_cast<Restriction>(r + 1);
        }
    }
    SetStatus(status, object_.isNull() ? MStatus(MS::kFailure, "MFnSet: no set is attached") : MStatus(MS::kSuccess));
    return kNone;
}

bool MFnSet::hasRestrictions(MStatus* status) const
{
    return restriction(status) != kNone;
}

MString MFnSet::annotation(MStatus* status) const
{
    MStatus s;
    MPlug plug = findPlug("annotation", true, &s);
    MString text = s ? plug.asString(&s) : MString();
    SetStatus(status, s);
    return text;
}

MStatus MFnSet::setAnnotation(const MString& text)
{
    MStatus s;
    MPlug plug = findPlug("annotation", true, &s);
    return s ? plug.setString(text) : s;
}
