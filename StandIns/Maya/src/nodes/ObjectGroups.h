// The object groups of DAG nodes: per instance (instObjGroups), the groups of components (objectGroups) that sets
// such as shading groups hold. A set holds a whole instance through a connection from instObjGroups[i], a group of
// components through one from instObjGroups[i].objectGroups[k], whose component list names them.
#pragma once

#include <vector>

#include <maya/MObject.h>

namespace MayaHost
{

class Node;

/// The attributes of the object groups, added to the node type being initialised (every DAG node has them).
struct ObjectGroupAttributes
{
    MObject instObjGroups, objectGroups, objectGroupId, objectGroupColor, objectGrpCompList;
};

/// Adds the object-group attributes to the node type being initialised and keeps them for ObjectGroups().
void InitializeObjectGroupAttributes();
/// The object-group attributes (null before the DAG node type is registered).
const ObjectGroupAttributes& ObjectGroups();

} // namespace MayaHost
