// A plug together with a data handle taken from it: the handle stays open while the object lives and is given back
// to the plug when the object is reset or destroyed, so data read through the handle stays tied to that plug.
#pragma once

#include <maya/MDataHandle.h>
#include <maya/MPlug.h>

class MPxData;

namespace Zantiv::Plugins::Autodesk::Maya
{

class PlugDataHandle
{
public:
    PlugDataHandle() = default;
    /// Takes a handle of plug at once; throws as Reset(plug).
    explicit PlugDataHandle(const MPlug& plug);
    ~PlugDataHandle();

    PlugDataHandle(const PlugDataHandle&) = delete;
    PlugDataHandle& operator=(const PlugDataHandle&) = delete;

    /// Gives the held handle back to its plug and empties the object. Never throws.
    void Reset();
    /// Gives the held handle back, then takes a handle of plug (none when plug is null). Throws std::logic_error
    /// "status" (after reporting it) when Maya gives no handle; the object is empty then.
    void Reset(const MPlug& plug);

    /// Puts data into the handle and writes the handle to the plug. Each failed step is reported
    /// ("handle_.setMPxData( data )", "plug_.setMDataHandle( handle_ )"); nothing is raised.
    void SetDataToPlug(MPxData* data);
    /// Writes the handle, with whatever was changed through it, to the plug; a failure is reported as
    /// "plug_.setMDataHandle( handle_ )" and returned. Never throws.
    MStatus WriteToPlug();

    const MPlug& GetPlug() const { return plug_; }
    MDataHandle& GetHandle() { return handle_; }

private:
    MPlug plug_;
    MDataHandle handle_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya
