// A plug's data handle held for the lifetime of an object.
#include "Plugins/Autodesk/Maya/PlugDataHandle.h"

#include "NativeTools/RaiseAssertFailure.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya
{

PlugDataHandle::PlugDataHandle(const MPlug& plug)
{
    Reset(plug);
}

PlugDataHandle::~PlugDataHandle()
{
    Reset();
}

void PlugDataHandle::Reset()
{
    if (!plug_.isNull())
    {
        plug_.destructHandle(handle_);
    }
    plug_ = MPlug();
    handle_ = MDataHandle();
}

void PlugDataHandle::Reset(const MPlug& plug)
{
    Reset();
    if (plug.isNull())
    {
        return;
    }
    MStatus status;
    MDataHandle handle = plug.asMDataHandle(&status);
    if (!status)
    {
        RaiseAssertFailure<std::logic_error>("status", "", ZANTIV_LOCATION);
    }
    plug_ = plug;
    handle_ = handle;
}

void PlugDataHandle::SetDataToPlug(MPxData* data)
{
    CheckStatus(handle_.setMPxData(data), ZANTIV_LOCATION, "handle_.setMPxData( data )");
    WriteToPlug();
}

MStatus PlugDataHandle::WriteToPlug()
{
    if (plug_.isNull())
    {
        return MS::kSuccess;
    }
    return CheckStatus(plug_.setMDataHandle(handle_), ZANTIV_LOCATION, "plug_.setMDataHandle( handle_ )");
}

} // namespace Zantiv::Plugins::Autodesk::Maya
