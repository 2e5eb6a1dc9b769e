// The scoped mesh access.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"

namespace Zantiv::Plugins
{

MeshAccessHandle::MeshAccessHandle(const MObject& mesh, bool readOnly)
    : access_(OpenMeshAccess(mesh, readOnly))
{
}

MeshAccessHandle::~MeshAccessHandle()
{
    if (!detached_)
    {
        ReleaseAccessSlot(access_);
    }
}

void ReleaseAccessSlot(MeshAccessPointer& slot)
{
    if (IsMeshAccessValid(slot))
    {
        ReleaseMeshAccess(slot);
        ClearMeshAccess(slot);
    }
}

} // namespace Zantiv::Plugins
