// Object references, handles and the function-set base.
#include <maya/MFnBase.h>
#include <maya/MObject.h>
#include <maya/MObjectHandle.h>

#include <functional>

#include "StandIns/Maya/src/graph/HostObject.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

const MObject MObject::kNullObj;

MFn::Type MObject::apiType() const
{
    return object_ ? object_->apiType() : MFn::kInvalid;
}

bool MObject::hasFn(MFn::Type type) const
{
    return object_ && TypeInherits(object_->apiType(), type);
}

const char* MObject::apiTypeStr() const
{
    return TypeName(apiType());
}

MObjectHandle::MObjectHandle(const MObject& object)
    : object_(object.hostObject())
{
}

MObjectHandle& MObjectHandle::operator=(const MObject& object)
{
    object_ = object.hostObject();
    cached_ = MObject();
    return *this;
}

MObject MObjectHandle::object() const
{
    auto locked = object_.lock();
    return locked ? MObject(locked) : MObject();
}

const MObject& MObjectHandle::objectRef() const
{
    cached_ = object();
    return cached_;
}

bool MObjectHandle::isValid() const
{
    auto locked = object_.lock();
    return locked && locked->isAlive();
}

bool MObjectHandle::isAlive() const
{
    return !object_.expired();
}

unsigned int MObjectHandle::hashCode() const
{
    auto locked = object_.lock();
    return static_cast<unsigned int>(std::hash<const void*>()(locked.get()));
}

bool MObjectHandle::operator==(const MObject& object) const
{
    auto locked = object_.lock();
    return locked && locked == object.hostObject();
}

bool MObjectHandle::operator==(const MObjectHandle& other) const
{
    return !object_.owner_before(other.object_) && !other.object_.owner_before(object_);
}

MFnBase::~MFnBase() = default;

bool MFnBase::hasObj(MFn::Type type) const
{
    return TypeInherits(type, this->type());
}

bool MFnBase::hasObj(const MObject& object) const
{
    return accepts(object);
}

MObject MFnBase::object(MStatus* status) const
{
    SetStatus(status, object_.isNull() ? MS::kFailure : MS::kSuccess);
    return object_;
}

MStatus MFnBase::setObject(const MObject& object)
{
    return attach(object, nullptr);
}

const char* MFnBase::typeString(MFn::Type type)
{
    return TypeName(type);
}

bool MFnBase::isValid(MFn::Type type)
{
    return type != MFn::kInvalid;
}

bool MFnBase::accepts(const MObject& object) const
{
    return !object.isNull();
}

MStatus MFnBase::attach(const MObject& object, MStatus* status)
{
    MStatus result;
    if (object.isNull())
        result = MStatus(MS::kInvalidParameter, "the object is null");
    else if (!accepts(object))
        result = MStatus(MS::kInvalidParameter,
                         std::string("the function set does not work on objects of type ") + object.apiTypeStr());
    object_ = result ? object : MObject();
    SetStatus(status, result);
    return result;
}
