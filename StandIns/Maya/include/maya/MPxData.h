// Base class of plug-in data types: values that travel through plugs and are saved with the scene through their
// own read and write hooks.
#pragma once

#include <iosfwd>
#include <memory>

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>
#include <maya/MTypes.h>

class MArgList;

namespace MayaHost
{
class HostObject;
}

class OPENMAYA_EXPORT MPxData
{
public:
    enum Type
    {
        kData,
        kGeometryData,
        kLast
    };

    MPxData();
    virtual ~MPxData();

    /// Reads the ASCII scene form from arguments; lastParsedElement receives the index of the last one used.
    virtual MStatus readASCII(const MArgList& argList, unsigned& lastParsedElement);
    /// Reads the binary scene form of `length` bytes.
    virtual MStatus readBinary(std::istream& in, unsigned length);
    virtual MStatus writeASCII(std::ostream& out);
    virtual MStatus writeBinary(std::ostream& out);
    /// Copies the contents of another value of the same type.
    virtual void copy(const MPxData& source) = 0;
    virtual MTypeId typeId() const = 0;
    virtual MString name() const = 0;

    // Host side: the data object that owns this value (set once the host wraps it).
    std::weak_ptr<MayaHost::HostObject>& hostOwner() { return hostOwner_; }

private:
    std::weak_ptr<MayaHost::HostObject> hostOwner_;
};
