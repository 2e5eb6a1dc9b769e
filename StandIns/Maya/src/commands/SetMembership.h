// Members of sets, whole and in parts: a dependency node joins through its message, a DAG node's instance through
// instObjGroups[0], components of a shape through one of its object groups (instObjGroups[0].objectGroups[k]: the
// component list names them, a new groupId node gives the group its id). Edits are queued on a modifier, so that
// they undo with the command.
#pragma once

#include <set>
#include <vector>

#include <maya/MDGModifier.h>
#include <maya/MFn.h>

#include "StandIns/Maya/src/graph/Node.h"

namespace MayaHost
{

/// A whole node, or components of one type of a shape.
struct SetMember
{
    NodePtr node;
    /// kInvalid for the whole node.
    MFn::Type componentType = MFn::kInvalid;
    std::set<int> components;

    bool whole() const { return componentType == MFn::kInvalid; }
};

/// The members of a set: whole nodes, and the components of each object group connected to it.
std::vector<SetMember> SetMembers(Node& set);
/// The sets whose members the set may not share: the other shading engines for a shading engine (all of them are
/// in the render partition), none for other sets.
std::vector<NodePtr> PartitionPeers(Node& set);
/// Whether the set holds any part of the member: the node whole, or one of the components.
bool SetHoldsAnyOf(Node& set, const SetMember& member);

/// Queues membership edits of sets on a modifier; each edit runs the modifier (a failure is returned, with what ran
/// left for the caller's undo).
class SetMembershipEdit
{
public:
    explicit SetMembershipEdit(MDGModifier& modifier)
        : modifier_(modifier)
    {
    }
    /// Adds the member to the set (components join the set's object group of the shape, or a new one). Fails with
    /// kInvalidParameter for components of a node that is not a shape.
    MStatus add(const NodePtr& set, const SetMember& member);
    /// Takes the member out of the set: a whole node with all its components, or components (a shape the set held
    /// whole keeps its other components in the set).
    MStatus remove(const NodePtr& set, const SetMember& member);

private:
    MStatus addComponents(const NodePtr& set, const SetMember& member);
    MStatus setGroupComponents(const MPlug& group, MFn::Type type, const std::set<int>& components);

    MDGModifier& modifier_;
};

} // namespace MayaHost
