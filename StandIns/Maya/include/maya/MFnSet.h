// Function set of sets (objectSet nodes and the shading groups): making one, its members (whole nodes, DAG paths,
// components of shapes), adding, removing and testing them, and what kind of members it takes.
#pragma once

#include <maya/MDagPath.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MSelectionList.h>

class OPENMAYA_EXPORT MFnSet : public MFnDependencyNode
{
public:
    /// What a set takes: anything, or only components of one kind, or only renderable objects.
    enum Restriction
    {
        kNone,
        kVerticesOnly,
        kEdgesOnly,
        kFacetsOnly,
        kEditPointsOnly,
        kRenderableOnly
    };

    MFnSet() = default;
    MFnSet(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kSet; }

    /// A new objectSet ("set1", ...) holding the members, attached. Fails with kInvalidParameter, making nothing,
    /// when a member does not suit the restriction.
    MObject create(const MSelectionList& members, Restriction restriction = kNone, MStatus* status = nullptr);

    /// The members: DAG nodes as paths (components with their shape's path), other nodes as objects; flatten puts
    /// the members of sets that are members in place of those sets.
    MStatus getMembers(MSelectionList& members, bool flatten) const;
    MStatus addMember(const MObject& object);
    MStatus addMember(const MDagPath& path, const MObject& component = MObject::kNullObj);
    MStatus addMembers(const MSelectionList& list);
    MStatus removeMember(const MObject& object);
    MStatus removeMember(const MDagPath& path, const MObject& component);
    MStatus removeMembers(const MSelectionList& list);
    /// Empties the set.
    MStatus clear();
    /// Whether the set holds the node, or every component given.
    bool isMember(const MObject& object, MStatus* status = nullptr) const;
    bool isMember(const MDagPath& path, const MObject& component = MObject::kNullObj, MStatus* status = nullptr) const;

    Restriction restriction(MStatus* status = nullptr) const;
    bool hasRestrictions(MStatus* status = nullptr) const;
    MString annotation(MStatus* status = nullptr) const;
    MStatus setAnnotation(const MString& text);

protected:
    bool accepts(const MObject& object) const override;

private:
    /// Edits the membership: adds (or with `add` clear, removes) each item of the list.
    MStatus edit(const MSelectionList& list, bool add);
};
