// MeshAccessHandle: the scoped owner of one reference to a mesh access, opened over a Maya mesh object and
// released (committing at the last release of a writable access) when the owner goes, unless detached.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"

namespace Zantiv::Plugins
{

class MeshAccessHandle
{
public:
    /// Opens an access over the mesh object (readOnly: the release writes nothing back). Does not fail.
    explicit MeshAccessHandle(const MObject& mesh, bool readOnly = false);
    ~MeshAccessHandle();
    MeshAccessHandle(const MeshAccessHandle&) = delete;
    MeshAccessHandle& operator=(const MeshAccessHandle&) = delete;

    /// The access slot: the handle value the host functions take.
    MeshAccessPointer& GetAccess() { return access_; }
    /// Keeps the reference open past this owner's life.
    void Detach() { detached_ = true; }

private:
    MeshAccessPointer access_ = nullptr;
    bool detached_ = false;
};

/// Releases the access in the slot when it holds one and clears the slot.
void ReleaseAccessSlot(MeshAccessPointer& slot);

} // namespace Zantiv::Plugins
