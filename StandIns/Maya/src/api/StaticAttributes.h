// Adding a static attribute to a node type: what node initializers (MPxNode::addAttribute) and extension
// attributes (MNodeClass::addExtensionAttribute) share.
#pragma once

#include <maya/MObject.h>
#include <maya/MStatus.h>

namespace MayaHost
{

class NodeType;

/// Adds the top-level attribute (with its children) to the type; success without change when the type has it
/// already. Fails with kInvalidParameter for an object that is no attribute, an attribute of another type or node,
/// or a name (long or short, of it or a child) the type uses.
MStatus AddStaticAttribute(NodeType* type, const MObject& attribute);

} // namespace MayaHost
