// Data blocks: a node's values for its compute.
#include <maya/MDataBlock.h>

#include "StandIns/Maya/src/graph/Attribute.h"
#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
/// The plug of one of the node's attributes; a null plug, the status saying why, for an attribute it does not have.
MPlug PlugOf(Node* node, const MObject& attribute, MStatus* status)
{
    const Attribute* a = AttributeOf(attribute);
    if (!node || !a || !node->hasAttribute(a))
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the node has no such attribute"));
        return MPlug();
    }
    return MPlug(node->self(), WholeAttributePath(a));
}

bool ResolvePlug(Node* node, const MPlug& plug, MStatus* status)
{
    if (!node || plug.isNull() || plug.hostNode().get() != node)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the plug is not on this node"));
        return false;
    }
    return true;
}

/// The attribute of an array plug on the node; null, the status saying why, for other plugs.
const Attribute* ArrayAttribute(Node* node, const MPlug& plug, MStatus* status)
{
    if (!ResolvePlug(node, plug, status))
        return nullptr;
    const Attribute* a = plug.hostPath().attribute;
    if (!a->array)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the attribute is not an array"));
        return nullptr;
    }
    return a;
}
} // namespace

MDataHandle MDataBlock::inputValue(const MObject& attribute, MStatus* status)
{
    MPlug plug = PlugOf(node_, attribute, status);
    return plug.isNull() ? MDataHandle() : inputValue(plug, status);
}

MDataHandle MDataBlock::inputValue(const MPlug& plug, MStatus* status)
{
    if (!ResolvePlug(node_, plug, status))
        return MDataHandle();
    int component = -1;
    MStatus s;
    Slot* slot = node_->scene->evaluate(node_, plug.hostPath(), &component, &s);
    if (!slot)
    {
        SetStatus(status, s ? MStatus(MS::kInvalidParameter, "the plug has no value") : s);
        return MDataHandle();
    }
    SetStatus(status, MS::kSuccess);
    return MDataHandle(node_, slot, plug.hostPath().attribute, component);
}

MDataHandle MDataBlock::outputValue(const MObject& attribute, MStatus* status)
{
    MPlug plug = PlugOf(node_, attribute, status);
    return plug.isNull() ? MDataHandle() : outputValue(plug, status);
}

MDataHandle MDataBlock::outputValue(const MPlug& plug, MStatus* status)
{
    if (!ResolvePlug(node_, plug, status))
        return MDataHandle();
    int component = -1;
    Slot* slot = node_->slot(plug.hostPath(), true, &component);
    if (!slot)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the plug has no storage: an array index is missing"));
        return MDataHandle();
    }
    SetStatus(status, MS::kSuccess);
    return MDataHandle(node_, slot, plug.hostPath().attribute, component);
}

MArrayDataHandle MDataBlock::inputArrayValue(const MObject& attribute, MStatus* status)
{
    MPlug plug = PlugOf(node_, attribute, status);
    return plug.isNull() ? MArrayDataHandle(node_, nullptr, nullptr) : inputArrayValue(plug, status);
}

MArrayDataHandle MDataBlock::inputArrayValue(const MPlug& plug, MStatus* status)
{
    const Attribute* a = ArrayAttribute(node_, plug, status);
    if (!a)
        return MArrayDataHandle(node_, nullptr, nullptr);
    int component = -1;
    MStatus s;
    Slot* slot = node_->scene->evaluate(node_, plug.hostPath(), &component, &s);
    SetStatus(status, slot ? MStatus(MS::kSuccess) : s);
    return MArrayDataHandle(node_, slot, a);
}

MArrayDataHandle MDataBlock::outputArrayValue(const MObject& attribute, MStatus* status)
{
    MPlug plug = PlugOf(node_, attribute, status);
    return plug.isNull() ? MArrayDataHandle(node_, nullptr, nullptr) : outputArrayValue(plug, status);
}

MArrayDataHandle MDataBlock::outputArrayValue(const MPlug& plug, MStatus* status)
{
    const Attribute* a = ArrayAttribute(node_, plug, status);
    if (!a)
        return MArrayDataHandle(node_, nullptr, nullptr);
    Slot* slot = node_->slot(plug.hostPath(), true);
    SetStatus(status, slot ? MS::kSuccess : MS::kFailure);
    return MArrayDataHandle(node_, slot, a);
}

MStatus MDataBlock::setClean(const MObject& attribute)
{
    MStatus status;
    MPlug plug = PlugOf(node_, attribute, &status);
    return plug.isNull() ? status : setClean(plug);
}

MStatus MDataBlock::setClean(const MPlug& plug)
{
    MStatus status;
    if (!ResolvePlug(node_, plug, &status))
        return status;
    if (Slot* slot = node_->slot(plug.hostPath(), true))
        slot->setDirtyDeep(false);
    return MS::kSuccess;
}

bool MDataBlock::isClean(const MObject& attribute, MStatus* status)
{
    MPlug plug = PlugOf(node_, attribute, status);
    return plug.isNull() ? false : isClean(plug, status);
}

bool MDataBlock::isClean(const MPlug& plug, MStatus* status)
{
    if (!ResolvePlug(node_, plug, status))
        return false;
    SetStatus(status, MS::kSuccess);
    Slot* slot = node_->slot(plug.hostPath(), false);
    return !slot || !slot->anyDirty();
}

MDGContext MDataBlock::context(MStatus* status)
{
    SetStatus(status, MS::kSuccess);
    return MDGContext::fsNormal;
}

MStatus MDataBlock::setContext(const MDGContext&)
{
    return MS::kSuccess;
}
