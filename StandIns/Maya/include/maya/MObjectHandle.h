// A handle on an MObject that can tell whether the object still exists: for a node, whether it is still in the
// scene (a node deleted and kept for undo is not valid; undoing the deletion makes it valid again).
#pragma once

#include <memory>

#include <maya/MObject.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MObjectHandle
{
public:
    MObjectHandle() = default;
    MObjectHandle(const MObject& object);
    MObjectHandle& operator=(const MObject& object);

    /// The object, or a null object when it no longer exists.
    MObject object() const;
    const MObject& objectRef() const;
    bool isValid() const;
    bool isAlive() const;
    unsigned int hashCode() const;
    bool operator==(const MObject& object) const;
    bool operator==(const MObjectHandle& other) const;
    bool operator!=(const MObjectHandle& other) const { return !(*this == other); }

private:
    std::weak_ptr<MayaHost::HostObject> object_;
    mutable MObject cached_;
};
