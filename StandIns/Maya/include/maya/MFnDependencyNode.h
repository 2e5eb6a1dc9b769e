// Function set of dependency nodes: creation, names, types, attributes (static and dynamic), plugs and
// connections.
#pragma once

#include <maya/MFnBase.h>
#include <maya/MObjectArray.h>
#include <maya/MPlug.h>
#include <maya/MTypeId.h>
#include <maya/MUuid.h>

class MPlugArray;
class MPxNode;
class MStringArray;

class OPENMAYA_EXPORT MFnDependencyNode : public MFnBase
{
public:
    enum MAttrClass
    {
        kLocalDynamicAttr = 1,
        kNormalAttr,
        kExtensionAttr,
        kInvalidAttr
    };

    MFnDependencyNode() = default;
    MFnDependencyNode(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kDependencyNode; }

    /// Creates a node of the type (with the name when given), attaches and returns it. DAG types get a parent
    /// transform as createNode gives them.
    MObject create(const MTypeId& typeId, MStatus* status = nullptr);
    MObject create(const MTypeId& typeId, const MString& name, MStatus* status = nullptr);
    MObject create(const MString& typeName, MStatus* status = nullptr);
    MObject create(const MString& typeName, const MString& name, MStatus* status = nullptr);

    MTypeId typeId(MStatus* status = nullptr) const;
    MString typeName(MStatus* status = nullptr) const;
    MString name(MStatus* status = nullptr) const;
    /// The node's UUID (made with the node; scene files keep it).
    MUuid uuid(MStatus* status = nullptr) const;
    void setUuid(const MUuid& uuid, MStatus* status = nullptr);
    MString absoluteName(MStatus* status = nullptr) const { return name(status); }
    MString pluginName(MStatus* status = nullptr) const;
    /// Renames the node; a taken name gets a number appended. Returns the new name.
    MString setName(const MString& name, bool createNamespace = false, MStatus* status = nullptr);
    MPxNode* userNode(MStatus* status = nullptr) const;
    bool isFromReferencedFile(MStatus* status = nullptr) const;
    bool isLocked(MStatus* status = nullptr) const;
    MStatus setLocked(bool locked);
    bool isDefaultNode(MStatus* status = nullptr) const;
    bool canBeWritten(MStatus* status = nullptr) const;
    MStatus setDoNotWrite(bool flag);

    unsigned int attributeCount(MStatus* status = nullptr) const;
    MObject attribute(unsigned int index, MStatus* status = nullptr) const;
    MObject reorderedAttribute(unsigned int index, MStatus* status = nullptr) const { return attribute(index, status); }
    /// The attribute of the name (long or short); a null object and kInvalidParameter when absent.
    MObject attribute(const MString& attrName, MStatus* status = nullptr) const;
    MAttrClass attributeClass(const MObject& attribute, MStatus* status = nullptr) const;
    bool hasAttribute(const MString& name, MStatus* status = nullptr) const;
    MStatus getAffectedAttributes(const MObject& attribute, MObjectArray& affectedAttributes) const;
    MStatus getAffectingAttributes(const MObject& attribute, MObjectArray& affectingAttributes) const;
    /// Adds a dynamic attribute; fails with kInvalidParameter when the name is taken.
    MStatus addAttribute(const MObject& attribute, MAttrClass type = kLocalDynamicAttr);
    MStatus removeAttribute(const MObject& attribute, MAttrClass type = kLocalDynamicAttr);

    MPlug findPlug(const MObject& attribute, bool wantNetworkedPlug, MStatus* status = nullptr) const;
    MPlug findPlug(const MString& attrName, bool wantNetworkedPlug, MStatus* status = nullptr) const;
    MPlug findPlug(const MObject& attribute, MStatus* status = nullptr) const;
    MPlug findPlug(const MString& attrName, MStatus* status = nullptr) const;
    /// Every plug of the node that takes part in a connection.
    MStatus getConnections(MPlugArray& array) const;

    static MString classification(const MString& nodeTypeName);
    static unsigned int allocateFlag(const MString pluginName, MStatus* status = nullptr);

protected:
    bool accepts(const MObject& object) const override;
};
