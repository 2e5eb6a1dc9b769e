// The base of everything an MObject can refer to (nodes, attributes, data values, components, plug-ins), and the
// table of API type inheritance behind MObject::hasFn.
#pragma once

#include <memory>

#include <maya/MFn.h>

namespace MayaHost
{

class HostObject : public std::enable_shared_from_this<HostObject>
{
public:
    virtual ~HostObject() = default;
    virtual MFn::Type apiType() const = 0;
    /// False once the object has left the scene (a deleted node).
    virtual bool isAlive() const { return true; }
};

/// Whether objects of API type `type` are also of `base` (a mesh is a shape, a DAG node, a dependency node).
bool TypeInherits(MFn::Type type, MFn::Type base);
/// The printable name of an API type ("kMesh").
const char* TypeName(MFn::Type type);

} // namespace MayaHost
