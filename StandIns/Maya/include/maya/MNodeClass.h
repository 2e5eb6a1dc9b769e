// A node type, seen from outside its initializer: its name and id, its attributes, and extension attributes that
// other libraries add to it (and to the types derived from it) after it is registered.
#pragma once

#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MNodeClass
{
public:
    /// The registered type of that name; an unknown name gives a class whose calls fail (typeName is empty).
    explicit MNodeClass(const MString& nodeTypeName);
    explicit MNodeClass(const MTypeId& typeId);

    MString typeName() const;
    MTypeId typeId() const;
    /// The type's attribute of that name (long or short, nested ones included); a null object and kInvalidParameter
    /// when it has none.
    MObject attribute(const MString& name, MStatus* status = nullptr) const;
    /// Adds the attribute to the type: every node of it, existing and new, has it with its default value. Fails
    /// with kFailure for an unknown type and as MPxNode::addAttribute for the attribute.
    MStatus addExtensionAttribute(const MObject& attribute) const;

private:
    MString name_;
};
