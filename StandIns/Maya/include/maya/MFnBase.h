// Base of every function set: the object it is attached to and the type test of attachment.
#pragma once

#include <maya/MFn.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MFnBase
{
public:
    MFnBase() = default;
    virtual ~MFnBase();
    virtual MFn::Type type() const { return MFn::kBase; }
    /// Whether this function set can work on the object.
    bool hasObj(MFn::Type type) const;
    bool hasObj(const MObject& object) const;
    MObject object(MStatus* status = nullptr) const;
    /// Attaches to the object; fails with kInvalidParameter when the object is of the wrong kind.
    virtual MStatus setObject(const MObject& object);
    static const char* typeString(MFn::Type type);
    static bool isValid(MFn::Type type);

protected:
    /// Whether an object of this API type suits the function set; derived sets override.
    virtual bool accepts(const MObject& object) const;
    MStatus attach(const MObject& object, MStatus* status);
    MObject object_;
};
