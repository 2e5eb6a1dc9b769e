// Data blocks: a node's values for its compute.
#include <maya/MDataBlock.h>

#include "Platform/Maya/src/graph/Attribute.h"
#include "Platform/Maya/src/graph/Node.h"
#include "Platform/Maya/src/graph/Scene.h"
#include "Platform/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
bool Resolve(Node* node, const Attribute* a, MStatus* status)
{
    if (!node || !a || !node->hasAttribute(a))
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the node has no such attribute"));
        return false;
    }
    return true;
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
} // namespace

MDataHandle MDataBlock::inputValue(const MObject& attribute, MStatus* status)
{
    const Attribute* a = AttributeOf(attribute);
    if (!Resolve(node_, a, status))
        return MDataHandle();
    return inputValue(MPlug(node_->self(), WholeAttributePath(a)), status);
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
    const Attribute* a = AttributeOf(attribute);
    if (!Resolve(node_, a, status))
        return MDataHandle();
    return outputValue(MPlug(node_->self(), WholeAttributePath(a)), status);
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
    const Attribute* a = AttributeOf(attribute);
    if (!Resolve(node_, a, status))
        return MArrayDataHandle(node_, nullptr, nullptr);
    return inputArrayValue(MPlug(node_->self(), WholeAttributePath(a)), status);
}

MArrayDataHandle MDataBlock::inputArrayValue(const MPlug& plug, MStatus* status)
{
    if (!ResolvePlug(node_, plug, status))
        return MArrayDataHandle(node_, nullptr, nullptr);
    const Attribute* a = plug.hostPath().attribute;
    if (!a->array)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the attribute is not an array"));
        return MArrayDataHandle(node_, nullptr, nullptr);
    }
    int component = -1;
    MStatus s;
    Slot* slot = node_->scene->evaluate(node_, plug.hostPath(), &component, &s);
    SetStatus(status, slot ? MStatus(MS::kSuccess) : s);
    return MArrayDataHandle(node_, slot, a);
}

MArrayDataHandle MDataBlock::outputArrayValue(const MObject& attribute, MStatus* status)
{
    const Attribute* a = AttributeOf(attribute);
    if (!Resolve(node_, a, status))
        return MArrayDataHandle(node_, nullptr, nullptr);
    return outputArrayValue(MPlug(node_->self(), WholeAttributePath(a)), status);
}

MArrayDataHandle MDataBlock::outputArrayValue(const MPlug& plug, MStatus* status)
{
    if (!ResolvePlug(node_, plug, status))
        return MArrayDataHandle(node_, nullptr, nullptr);
    const Attribute* a = plug.hostPath().attribute;
    if (!a->array)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the attribute is not an array"));
        return MArrayDataHandle(node_, nullptr, nullptr);
    }
    Slot* slot = node_->slot(plug.hostPath(), true);
    SetStatus(status, slot ? MS::kSuccess : MS::kFailure);
    return MArrayDataHandle(node_, slot, a);
}

MStatus MDataBlock::setClean(const MObject& attribute)
{
    const Attribute* a = AttributeOf(attribute);
    MStatus status;
    if (!Resolve(node_, a, &status))
        return status;
    return setClean(MPlug(node_->self(), WholeAttributePath(a)));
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
    const Attribute* a = AttributeOf(attribute);
    if (!Resolve(node_, a, status))
        return false;
    return isClean(MPlug(node_->self(), WholeAttributePath(a)), status);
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
