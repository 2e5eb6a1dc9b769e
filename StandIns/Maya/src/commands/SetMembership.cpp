// Members of sets, whole and in parts.
#include "StandIns/Maya/src/commands/SetMembership.h"

#include <algorithm>

#include <maya/MFnDependencyNode.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MIntArray.h>
#include <maya/MPlug.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/graph/SelectionNames.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/nodes/ObjectGroups.h"

namespace MayaHost
{
namespace
{
/// A member's connection into a set.
struct MemberLink
{
    MPlug source, destination;
    bool isGroup() const { return source.attribute() == ObjectGroups().objectGroups; }
};

std::vector<MemberLink> MemberLinks(Node& set)
{
    std::vector<MemberLink> links;
    Attribute* dag = set.findAttribute("dagSetMembers");
    Attribute* dn = set.findAttribute("dnSetMembers");
    for (const auto& c : set.inputs)
        if (c->dst.attribute == dag || c->dst.attribute == dn)
            links.push_back({MPlug(c->srcNode, c->src), MPlug(c->dstNode, c->dst)});
    return links;
}

/// The components an object group's list names (all of them for a complete list).
SetMember GroupMember(const NodePtr& node, const MPlug& group)
{
    SetMember member;
    member.node = node;
    MObject list = group.child(0).asMObject();
    if (list.isNull())
        return member;
    member.componentType = list.apiType();
    MFnSingleIndexedComponent fn(list);
    if (fn.isComplete())
        for (int i = 0; i < ShapeComponentCount(*node, member.componentType); ++i)
            member.components.insert(i);
    MIntArray elements;
    fn.getElements(elements);
    member.components.insert(elements.begin(), elements.end());
    return member;
}

MPlug InstanceGroups(Node& node)
{
    return MFnDependencyNode(MObject(node.self())).findPlug("instObjGroups", true).elementByLogicalIndex(0).child(0);
}

/// The next logical index after those an array plug uses.
unsigned NextMemberIndex(MPlug array)
{
    MIntArray used;
    unsigned next = 0;
    if (array.getExistingArrayAttributeIndices(used))
        for (int i : used)
            next = std::max(next, static_cast<unsigned>(i) + 1);
    return next;
}

/// An id no groupId node of the scene has.
int NewGroupId()
{
    int id = 0;
    for (const auto& node : Session::Get().scene().nodes())
        if (node->type->name == "groupId")
            id = std::max(id, MFnDependencyNode(MObject(node)).findPlug("groupId", true).asInt());
    return id + 1;
}

std::set<int> Without(const std::set<int>& from, const std::set<int>& taken)
{
    std::set<int> rest;
    std::set_difference(from.begin(), from.end(), taken.begin(), taken.end(), std::inserter(rest, rest.end()));
    return rest;
}
} // namespace

std::vector<SetMember> SetMembers(Node& set)
{
    std::vector<SetMember> members;
    for (const auto& link : MemberLinks(set))
    {
        NodePtr node = link.source.hostNode();
        if (link.isGroup())
            members.push_back(GroupMember(node, link.source));
        else
            members.push_back(SetMember{node, MFn::kInvalid, {}});
    }
    return members;
}

std::vector<NodePtr> PartitionPeers(Node& set)
{
    std::vector<NodePtr> peers;
    if (!set.type->isA("shadingEngine"))
        return peers;
    for (const auto& node : Session::Get().scene().nodes())
        if (node.get() != &set && node->type->isA("shadingEngine"))
            peers.push_back(node);
    return peers;
}

bool SetHoldsAnyOf(Node& set, const SetMember& member)
{
    for (const auto& held : SetMembers(set))
    {
        if (held.node != member.node)
            continue;
        if (held.whole() || member.whole())
            return true;
        if (held.componentType == member.componentType &&
            std::any_of(member.components.begin(), member.components.end(),
                        [&](int c) { return held.components.count(c) > 0; }))
            return true;
    }
    return false;
}

MStatus SetMembershipEdit::add(const NodePtr& set, const SetMember& member)
{
    if (!member.whole())
        return addComponents(set, member);
    std::vector<MemberLink> links = MemberLinks(*set);
    for (const auto& link : links)
        if (link.source.hostNode() == member.node && !link.isGroup())
            return MS::kSuccess;
    // The whole node supersedes groups of its components.
    for (const auto& link : links)
        if (link.source.hostNode() == member.node)
            modifier_.disconnect(link.source, link.destination);
    const bool isDag = member.node->type->isDag;
    MFnDependencyNode setFn(MObject(set->self()));
    MPlug members = setFn.findPlug(isDag ? "dagSetMembers" : "dnSetMembers", true);
    MFnDependencyNode nodeFn(MObject(member.node->self()));
    MPlug source =
        isDag ? nodeFn.findPlug("instObjGroups", true).elementByLogicalIndex(0) : nodeFn.findPlug("message", true);
    modifier_.connect(source, members.elementByLogicalIndex(NextMemberIndex(members)));
    return modifier_.doIt();
}

MStatus SetMembershipEdit::addComponents(const NodePtr& set, const SetMember& member)
{
    if (!member.node->type->isShape)
        return MStatus(MS::kInvalidParameter, member.node->name + " is not a shape: its components cannot join a set");
    for (const auto& link : MemberLinks(*set))
    {
        if (link.source.hostNode() != member.node)
            continue;
        if (!link.isGroup())
            return MS::kSuccess; // held whole already
        SetMember held = GroupMember(member.node, link.source);
        if (held.componentType == member.componentType)
        {
            std::set<int> joined = held.components;
            joined.insert(member.components.begin(), member.components.end());
            return setGroupComponents(link.source, member.componentType, joined);
        }
    }
    MPlug groups = InstanceGroups(*member.node);
    MPlug group = groups.elementByLogicalIndex(NextMemberIndex(groups));
    MStatus status;
    MObject groupId = modifier_.createNode("groupId", &status);
    if (status)
        status = modifier_.doIt();
    if (!status)
        return status;
    MFnDependencyNode idFn(groupId);
    modifier_.newPlugValueInt(idFn.findPlug("groupId", true), NewGroupId());
    modifier_.connect(idFn.findPlug("groupId", true), group.child(1));
    MPlug members = MFnDependencyNode(MObject(set->self())).findPlug("dagSetMembers", true);
    modifier_.connect(group, members.elementByLogicalIndex(NextMemberIndex(members)));
    status = modifier_.doIt();
    return status ? setGroupComponents(group, member.componentType, member.components) : status;
}

MStatus SetMembershipEdit::setGroupComponents(const MPlug& group, MFn::Type type, const std::set<int>& components)
{
    MFnSingleIndexedComponent fn;
    MStatus status;
    MObject list = fn.create(type, &status);
    if (!status)
        return status;
    MIntArray elements;
    for (int c : components)
        elements.append(c);
    fn.addElements(elements);
    modifier_.newPlugValue(group.child(0), list);
    return modifier_.doIt();
}

MStatus SetMembershipEdit::remove(const NodePtr& set, const SetMember& member)
{
    for (const auto& link : MemberLinks(*set))
    {
        if (link.source.hostNode() != member.node)
            continue;
        if (member.whole())
        {
            modifier_.disconnect(link.source, link.destination);
            continue;
        }
        if (!link.isGroup())
        {
            // A shape held whole keeps its other components in the set.
            modifier_.disconnect(link.source, link.destination);
            MStatus status = modifier_.doIt();
            std::set<int> all;
            for (int i = 0; i < ShapeComponentCount(*member.node, member.componentType); ++i)
                all.insert(i);
            std::set<int> rest = Without(all, member.components);
            if (status && !rest.empty())
                status = addComponents(set, SetMember{member.node, member.componentType, rest});
            if (!status)
                return status;
            continue;
        }
        SetMember held = GroupMember(member.node, link.source);
        if (held.componentType != member.componentType)
            continue;
        std::set<int> rest = Without(held.components, member.components);
        if (rest.empty())
            modifier_.disconnect(link.source, link.destination);
        else if (rest.size() != held.components.size())
        {
            MStatus status = setGroupComponents(link.source, member.componentType, rest);
            if (!status)
                return status;
        }
    }
    return modifier_.doIt();
}

} // namespace MayaHost
