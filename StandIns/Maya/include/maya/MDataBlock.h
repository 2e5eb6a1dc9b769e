// A node's values as seen by its compute: input values are evaluated (pulled through connections, computed when
// dirty), output values are written without evaluation.
#pragma once

#include <maya/MArrayDataHandle.h>
#include <maya/MDGContext.h>
#include <maya/MDataHandle.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

namespace MayaHost
{
class Node;
}

class OPENMAYA_EXPORT MDataBlock
{
public:
    MDataBlock() = default;

    /// The evaluated value. Fails with kInvalidParameter for an attribute the node does not have.
    MDataHandle inputValue(const MObject& attribute, MStatus* status = nullptr);
    MDataHandle inputValue(const MPlug& plug, MStatus* status = nullptr);
    /// The stored value, for writing; not evaluated.
    MDataHandle outputValue(const MObject& attribute, MStatus* status = nullptr);
    MDataHandle outputValue(const MPlug& plug, MStatus* status = nullptr);
    MArrayDataHandle inputArrayValue(const MObject& attribute, MStatus* status = nullptr);
    MArrayDataHandle inputArrayValue(const MPlug& plug, MStatus* status = nullptr);
    MArrayDataHandle outputArrayValue(const MObject& attribute, MStatus* status = nullptr);
    MArrayDataHandle outputArrayValue(const MPlug& plug, MStatus* status = nullptr);
    MStatus setClean(const MObject& attribute);
    MStatus setClean(const MPlug& plug);
    bool isClean(const MObject& attribute, MStatus* status = nullptr);
    bool isClean(const MPlug& plug, MStatus* status = nullptr);
    MDGContext context(MStatus* status = nullptr);
    MStatus setContext(const MDGContext& context);

    // Host side.
    explicit MDataBlock(MayaHost::Node* node)
        : node_(node)
    {
    }
    MayaHost::Node* hostNode() const { return node_; }

private:
    MayaHost::Node* node_ = nullptr;
};
