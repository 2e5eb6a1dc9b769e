// A queue of graph edits (node creation and deletion, renames, connections, attribute values, dynamic attributes,
// MEL commands) run by doIt and reversed by undoIt.
#pragma once

#include <memory>
#include <vector>

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTime.h>
#include <maya/MTypeId.h>
#include <maya/MTypes.h>

namespace MayaHost
{
class ModifierOperation;
class Node;
} // namespace MayaHost

class OPENMAYA_EXPORT MDGModifier
{
public:
    MDGModifier();
    virtual ~MDGModifier();
    MDGModifier(const MDGModifier&) = delete;
    MDGModifier& operator=(const MDGModifier&) = delete;

    /// Queues the creation of a node; the returned object exists at once, the node enters the scene on doIt.
    MObject createNode(const MTypeId& typeId, MStatus* status = nullptr);
    MObject createNode(const MString& type, MStatus* status = nullptr);
    MStatus deleteNode(const MObject& node, bool includeParents = false);
    MStatus renameNode(const MObject& node, const MString& newName);
    MStatus setNodeLockState(const MObject& node, bool newState);
    MStatus connect(const MObject& sourceNode, const MObject& sourceAttr, const MObject& destNode,
                    const MObject& destAttr);
    MStatus connect(const MPlug& source, const MPlug& dest);
    MStatus disconnect(const MObject& sourceNode, const MObject& sourceAttr, const MObject& destNode,
                       const MObject& destAttr);
    MStatus disconnect(const MPlug& source, const MPlug& dest);
    MStatus addAttribute(const MObject& node, const MObject& attribute);
    MStatus removeAttribute(const MObject& node, const MObject& attribute);
    MStatus newPlugValue(const MPlug& plug, const MObject& value);
    MStatus newPlugValueBool(const MPlug& plug, bool value);
    MStatus newPlugValueChar(const MPlug& plug, char value);
    MStatus newPlugValueDouble(const MPlug& plug, double value);
    MStatus newPlugValueFloat(const MPlug& plug, float value);
    MStatus newPlugValueInt(const MPlug& plug, int value);
    MStatus newPlugValueShort(const MPlug& plug, short value);
    MStatus newPlugValueString(const MPlug& plug, const MString& value);
    MStatus newPlugValueMAngle(const MPlug& plug, const MAngle& value);
    MStatus newPlugValueMDistance(const MPlug& plug, const MDistance& value);
    MStatus newPlugValueMTime(const MPlug& plug, const MTime& value);
    MStatus removeMultiInstance(const MPlug& plug, bool breakConnections);
    /// Queues MEL text; doIt runs it (undoable through the commands it runs).
    MStatus commandToExecute(const MString& command);
    MStatus pythonCommandToExecute(const MString& command);

    /// Runs the operations queued since the last doIt; stops at the first failure and returns it.
    MStatus doIt();
    /// Reverses the operations run so far, last first.
    MStatus undoIt();

    // Host side.
    void hostAdd(std::unique_ptr<MayaHost::ModifierOperation> operation);
    bool hostEmpty() const { return operations_.empty(); }
    /// Queues putting a node made already into the scene (under `parent` for a DAG node, the world when null): the
    /// nodes of types that are not registered by name, which stand for absent plug-ins' types.
    void hostCreate(const std::shared_ptr<MayaHost::Node>& node, const std::shared_ptr<MayaHost::Node>& parent);

protected:
    std::vector<std::unique_ptr<MayaHost::ModifierOperation>> operations_;
    std::size_t done_ = 0;
};
