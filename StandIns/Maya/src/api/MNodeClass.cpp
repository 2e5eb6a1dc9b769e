// Node types seen from outside their initializers, and their extension attributes.
#include <maya/MNodeClass.h>

#include "StandIns/Maya/src/api/StaticAttributes.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
NodeType* ClassNamed(const MString& name)
{
    return name.length() > 0 ? Session::Get().findNodeType(name.asChar()) : nullptr;
}
} // namespace

MNodeClass::MNodeClass(const MString& nodeTypeName)
    : name_(ClassNamed(nodeTypeName) ? nodeTypeName : MString())
{
}

MNodeClass::MNodeClass(const MTypeId& typeId)
{
    if (NodeType* type = Session::Get().findNodeType(typeId))
        name_ = MString(type->name.c_str());
}

MString MNodeClass::typeName() const
{
    return name_;
}

MTypeId MNodeClass::typeId() const
{
    NodeType* type = ClassNamed(name_);
    return type ? type->id : MTypeId();
}

MObject MNodeClass::attribute(const MString& name, MStatus* status) const
{
    NodeType* type = ClassNamed(name_);
    Attribute* attribute = type ? type->findAttribute(name.asChar()) : nullptr;
    SetStatus(status, attribute ? MS::kSuccess : MS::kInvalidParameter);
    return attribute ? MObject(attribute->shared_from_this()) : MObject();
}

MStatus MNodeClass::addExtensionAttribute(const MObject& attribute) const
{
    NodeType* type = ClassNamed(name_);
    if (!type)
        return MStatus(MS::kFailure, "no node type to extend");
    const MStatus status = AddStaticAttribute(type, attribute);
    // Derived types keep look-up tables of their ancestors' attributes.
    for (NodeType* other : Session::Get().nodeTypes())
        if (other->isA(type))
            other->invalidate();
    return status;
}
