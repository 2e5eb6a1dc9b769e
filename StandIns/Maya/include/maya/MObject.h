// A reference to something the host owns: a node, an attribute, a data value, a component list or a plug-in.
// Copies refer to the same object; a null MObject refers to nothing.
#pragma once

#include <memory>

#include <maya/MFn.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

namespace MayaHost
{
class HostObject;
}

class OPENMAYA_EXPORT MObject
{
public:
    MObject() = default;
    MObject(const MObject& other) = default;
    MObject(MObject&& other) noexcept = default;
    MObject& operator=(const MObject& other) = default;
    MObject& operator=(MObject&& other) noexcept = default;
    ~MObject() = default;

    bool isNull() const { return object_ == nullptr; }
    MFn::Type apiType() const;
    bool hasFn(MFn::Type type) const;
    const char* apiTypeStr() const;

    bool operator==(const MObject& other) const { return object_ == other.object_; }
    bool operator!=(const MObject& other) const { return object_ != other.object_; }

    static const MObject kNullObj;

    // Host side: the referenced object.
    explicit MObject(std::shared_ptr<MayaHost::HostObject> object)
        : object_(std::move(object))
    {
    }
    const std::shared_ptr<MayaHost::HostObject>& hostObject() const { return object_; }

private:
    std::shared_ptr<MayaHost::HostObject> object_;
};
