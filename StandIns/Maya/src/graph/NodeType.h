// A node type: name, id, kind, creator and initializer, its static attributes (its parent type's first) and the
// affects relations between them. Built-in types and plug-in types are described alike.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <maya/MFn.h>
#include <maya/MPxNode.h>
#include <maya/MTypeId.h>
#include <maya/MTypes.h>

#include "StandIns/Maya/src/graph/Attribute.h"

namespace MayaHost
{

class Plugin;

class NodeType
{
public:
    std::string name;
    MTypeId id;
    MPxNode::Type kind = MPxNode::kDependNode;
    MFn::Type apiType = MFn::kDependencyNode;
    MCreatorFunction creator = nullptr;
    /// The legacy viewport UI creator of a plug-in shape type (registerShape); null when it has none.
    MCreatorFunction uiCreator = nullptr;
    MInitializeFunction initializer = nullptr;
    std::string classification;
    NodeType* parent = nullptr;
    Plugin* plugin = nullptr;
    bool abstract = false;
    bool isShape = false;
    bool isDag = false;
    /// Created by registerShape: shapes made without a parent get a transform.
    bool isSurfaceShape = false;
    /// Nodes of this type keep, as the scene file gave them, the values of attributes the host does not model, and
    /// write them back: Maya's node types the host holds values of only, and the types of absent plug-ins.
    bool opaque = false;
    /// A type named by a scene file whose plug-in is not loaded; its nodes are of Maya's "unknown" kind.
    bool unknown = false;

    /// Attributes added to this type itself, top-level ones in order of addition.
    std::vector<AttributePtr> ownAttributes;
    /// attributeAffects(from, to) relations added to this type.
    std::map<const Attribute*, std::vector<const Attribute*>> affects;

    /// Every top-level attribute: the parent type's first.
    std::vector<Attribute*> allAttributes() const;
    /// Finds an attribute (top level or nested) by long or short name; null when absent.
    Attribute* findAttribute(const std::string& name) const;
    /// Whether the attribute belongs to this type or an ancestor type.
    bool ownsAttribute(const Attribute* attribute) const;
    /// The attributes that a change of `attribute` dirties on a node of this type (affects of the attribute, of its
    /// ancestors in the compound chain and of its descendants, through all ancestor types).
    const std::vector<const Attribute*>& affectedBy(const Attribute* attribute) const;
    /// Whether some attribute affects this one (it is computed).
    bool isAffected(const Attribute* attribute) const;
    /// Whether this type is `other` or derives from it.
    bool isA(const NodeType* other) const;
    bool isA(const std::string& typeName) const;
    /// Drops the derived look-up tables after attributes or affects changed.
    void invalidate() const;

private:
    void buildTables() const;
    mutable bool tablesBuilt_ = false;
    mutable std::unordered_map<std::string, Attribute*> byName_;
    mutable std::unordered_map<const Attribute*, std::vector<const Attribute*>> affectedBy_;
    mutable std::unordered_map<const Attribute*, bool> affected_;
};

using NodeTypePtr = std::shared_ptr<NodeType>;

} // namespace MayaHost
