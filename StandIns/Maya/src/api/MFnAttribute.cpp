// The attribute function set base: names and flags.
#include <maya/MFnAttribute.h>

#include "StandIns/Maya/src/graph/Attribute.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
Attribute* GetAttribute(const MObject& object)
{
    return AttributeOf(object);
}

bool Flag(const MObject& object, MStatus* status, bool Attribute::*member)
{
    Attribute* a = GetAttribute(object);
    SetStatus(status, a ? MS::kSuccess : MS::kFailure);
    return a && a->*member;
}

MString Text(const MObject& object, MStatus* status, std::string Attribute::*member)
{
    Attribute* a = GetAttribute(object);
    SetStatus(status, a ? MS::kSuccess : MS::kFailure);
    return a ? MString((a->*member).c_str()) : MString();
}

MStatus SetFlag(const MObject& object, bool Attribute::*member, bool value)
{
    Attribute* a = GetAttribute(object);
    if (!a)
        return MStatus(MS::kFailure, "no attribute is attached");
    a->*member = value;
    if (a->ownerType)
        a->ownerType->invalidate();
    return MS::kSuccess;
}
} // namespace

MFnAttribute::MFnAttribute(const MObject& object, MStatus* status)
{
    attach(object, status);
}

bool MFnAttribute::accepts(const MObject& object) const
{
    return AttributeOf(object) != nullptr;
}

bool MFnAttribute::isReadable(MStatus* s) const
{
    return Flag(object_, s, &Attribute::readable);
}
bool MFnAttribute::isWritable(MStatus* s) const
{
    return Flag(object_, s, &Attribute::writable);
}
bool MFnAttribute::isConnectable(MStatus* s) const
{
    return Flag(object_, s, &Attribute::connectable);
}
bool MFnAttribute::isStorable(MStatus* s) const
{
    return Flag(object_, s, &Attribute::storable);
}
bool MFnAttribute::isCached(MStatus* s) const
{
    return Flag(object_, s, &Attribute::cached);
}
bool MFnAttribute::isArray(MStatus* s) const
{
    return Flag(object_, s, &Attribute::array);
}
bool MFnAttribute::indexMatters(MStatus* s) const
{
    return Flag(object_, s, &Attribute::indexMatters);
}
bool MFnAttribute::isKeyable(MStatus* s) const
{
    return Flag(object_, s, &Attribute::keyable);
}
bool MFnAttribute::isChannelBoxFlagSet(MStatus* s) const
{
    return Flag(object_, s, &Attribute::channelBox);
}
bool MFnAttribute::isHidden(MStatus* s) const
{
    return Flag(object_, s, &Attribute::hidden);
}
bool MFnAttribute::isUsedAsColor(MStatus* s) const
{
    return Flag(object_, s, &Attribute::usedAsColor);
}
bool MFnAttribute::isUsedAsFilename(MStatus* s) const
{
    return Flag(object_, s, &Attribute::usedAsFilename);
}
bool MFnAttribute::isIndeterminant(MStatus* s) const
{
    SetStatus(s, MS::kSuccess);
    return false;
}
bool MFnAttribute::isRenderSource(MStatus* s) const
{
    return Flag(object_, s, &Attribute::renderSource);
}
bool MFnAttribute::isWorldSpace(MStatus* s) const
{
    return Flag(object_, s, &Attribute::worldSpace);
}
bool MFnAttribute::isAffectsWorldSpace(MStatus* s) const
{
    return Flag(object_, s, &Attribute::affectsWorldSpace);
}
bool MFnAttribute::isAffectsAppearance(MStatus* s) const
{
    return Flag(object_, s, &Attribute::affectsAppearance);
}
bool MFnAttribute::isInternal(MStatus* s) const
{
    return Flag(object_, s, &Attribute::internal);
}
bool MFnAttribute::isDynamic(MStatus* s) const
{
    return Flag(object_, s, &Attribute::dynamic);
}
bool MFnAttribute::usesArrayDataBuilder(MStatus* s) const
{
    return Flag(object_, s, &Attribute::usesArrayDataBuilder);
}
MFnAttribute::DisconnectBehavior MFnAttribute::disconnectBehavior(MStatus* s) const
{
    Attribute* a = GetAttribute(object_);
    SetStatus(s, a ? MS::kSuccess : MS::kFailure);
    return a ? a->disconnectBehavior : kNothing;
}

MStatus MFnAttribute::setReadable(bool v)
{
    return SetFlag(object_, &Attribute::readable, v);
}
MStatus MFnAttribute::setWritable(bool v)
{
    return SetFlag(object_, &Attribute::writable, v);
}
MStatus MFnAttribute::setConnectable(bool v)
{
    return SetFlag(object_, &Attribute::connectable, v);
}
MStatus MFnAttribute::setStorable(bool v)
{
    return SetFlag(object_, &Attribute::storable, v);
}
MStatus MFnAttribute::setCached(bool v)
{
    return SetFlag(object_, &Attribute::cached, v);
}
MStatus MFnAttribute::setArray(bool v)
{
    Attribute* a = GetAttribute(object_);
    if (a && (a->ownerType || a->ownerNode))
        return MStatus(MS::kFailure, "the array flag cannot change once the attribute is added");
    return SetFlag(object_, &Attribute::array, v);
}
MStatus MFnAttribute::setIndexMatters(bool v)
{
    return SetFlag(object_, &Attribute::indexMatters, v);
}
MStatus MFnAttribute::setKeyable(bool v)
{
    return SetFlag(object_, &Attribute::keyable, v);
}
MStatus MFnAttribute::setChannelBox(bool v)
{
    return SetFlag(object_, &Attribute::channelBox, v);
}
MStatus MFnAttribute::setHidden(bool v)
{
    return SetFlag(object_, &Attribute::hidden, v);
}
MStatus MFnAttribute::setUsedAsColor(bool v)
{
    return SetFlag(object_, &Attribute::usedAsColor, v);
}
MStatus MFnAttribute::setUsedAsFilename(bool v)
{
    return SetFlag(object_, &Attribute::usedAsFilename, v);
}
MStatus MFnAttribute::setIndeterminant(bool)
{
    return GetAttribute(object_) ? MS::kSuccess : MS::kFailure;
}
MStatus MFnAttribute::setRenderSource(bool v)
{
    return SetFlag(object_, &Attribute::renderSource, v);
}
MStatus MFnAttribute::setWorldSpace(bool v)
{
    return SetFlag(object_, &Attribute::worldSpace, v);
}
MStatus MFnAttribute::setAffectsWorldSpace(bool v)
{
    return SetFlag(object_, &Attribute::affectsWorldSpace, v);
}
MStatus MFnAttribute::setAffectsAppearance(bool v)
{
    return SetFlag(object_, &Attribute::affectsAppearance, v);
}
MStatus MFnAttribute::setInternal(bool v)
{
    return SetFlag(object_, &Attribute::internal, v);
}
MStatus MFnAttribute::setUsesArrayDataBuilder(bool v)
{
    return SetFlag(object_, &Attribute::usesArrayDataBuilder, v);
}
MStatus MFnAttribute::setDisconnectBehavior(DisconnectBehavior behavior)
{
    Attribute* a = GetAttribute(object_);
    if (!a)
        return MS::kFailure;
    a->disconnectBehavior = behavior;
    return MS::kSuccess;
}
MStatus MFnAttribute::setNiceNameOverride(const MString& name)
{
    Attribute* a = GetAttribute(object_);
    if (!a)
        return MS::kFailure;
    a->niceName = name.asChar();
    return MS::kSuccess;
}

MString MFnAttribute::name(MStatus* s) const
{
    return Text(object_, s, &Attribute::name);
}
MString MFnAttribute::shortName(MStatus* s) const
{
    return Text(object_, s, &Attribute::shortName);
}
MString MFnAttribute::niceNameOverride(MStatus* s) const
{
    return Text(object_, s, &Attribute::niceName);
}
MString MFnAttribute::pathName(bool longName, MStatus* s) const
{
    Attribute* a = GetAttribute(object_);
    SetStatus(s, a ? MS::kSuccess : MS::kFailure);
    std::string path;
    for (const Attribute* p = a; p; p = p->parent)
        path = (longName || p->shortName.empty() ? p->name : p->shortName) + (path.empty() ? "" : "." + path);
    return MString(path.c_str());
}
MObject MFnAttribute::parent(MStatus* s) const
{
    Attribute* a = GetAttribute(object_);
    SetStatus(s, a && a->parent ? MS::kSuccess : MS::kFailure);
    return a && a->parent ? MObject(a->parent->shared_from_this()) : MObject();
}
bool MFnAttribute::accepts(MFnData::Type dataType, MStatus* s) const
{
    Attribute* a = GetAttribute(object_);
    SetStatus(s, a ? MS::kSuccess : MS::kFailure);
    if (!a)
        return false;
    if (a->kind == Attribute::Kind::Typed)
        return a->dataType == dataType || a->dataType == MFnData::kAny;
    if (a->kind == Attribute::Kind::Generic)
    {
        for (auto t : a->acceptedData)
            if (t == dataType)
                return true;
        return dataType == MFnData::kNumeric && !a->acceptedNumeric.empty();
    }
    return a->handleDataType() == dataType;
}
bool MFnAttribute::accepts(const MTypeId& id, MStatus* s) const
{
    Attribute* a = GetAttribute(object_);
    SetStatus(s, a ? MS::kSuccess : MS::kFailure);
    if (!a)
        return false;
    if (a->kind == Attribute::Kind::Typed)
        return a->pluginDataId == id;
    for (const auto& accepted : a->acceptedPluginData)
        if (accepted == id)
            return true;
    return false;
}
MStatus MFnAttribute::addToCategory(const MString&)
{
    return GetAttribute(object_) ? MS::kSuccess : MS::kFailure;
}
bool MFnAttribute::hasCategory(const MString&) const
{
    return false;
}
