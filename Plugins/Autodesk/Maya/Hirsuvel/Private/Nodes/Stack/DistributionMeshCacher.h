// DistributionMeshCacher: one open access to a node's distribution mesh kept across computes, so that a node which
// samples its mesh in every evaluation opens it only when the mesh input has changed. The owning node says when
// the cache is stale (Invalidate, from its dirty-plug hook or its compute) and refreshes it with one of the
// updates at the start of the work that needs the mesh.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"

#include <maya/MDataBlock.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MTime.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Used on the thread that evaluates the owning node; no locking. States: empty (no access), cached (open, flag
/// set), stale (open, flag cleared). The access is read directly by the owner and is valid only after an update
/// answered true.
class DistributionMeshCacher
{
public:
    DistributionMeshCacher() = default;
    /// Releases the cache's reference to the access.
    ~DistributionMeshCacher();
    DistributionMeshCacher(const DistributionMeshCacher&) = delete;
    DistributionMeshCacher& operator=(const DistributionMeshCacher&) = delete;

    /// The next update reads the mesh again; the access stays open until then.
    void Invalidate() { isCached_ = false; }
    bool IsCached() const { return isCached_; }

    /// True at once while cached (nothing is read). Otherwise reads the attribute's input mesh from the block:
    /// false when there is none (the flag stays clear and the previous access stays open); else releases the
    /// previous access, opens one on the mesh, sets the flag and answers true. Throws std::logic_error "status"
    /// (after reporting it) when the block gives no input handle; the cache is unchanged then.
    bool UpdateCache(MDataBlock& block, const MObject& meshAttribute);
    /// The same with the mesh that the plug gives at the time.
    bool UpdateCacheAtTime(const MPlug& meshPlug, const MTime& time);
    /// UpdateCacheAtTime at the rest time, 0 in the current UI time unit.
    bool UpdateCacheAtRest(const MPlug& meshPlug);

    /// The open access (null in the empty state).
    MeshAccessPointer& GetAccess() { return access_; }
    /// The mesh data object read by the last update (null when it found no mesh).
    const MObject& GetMesh() const { return mesh_; }

private:
    /// Opens an access on mesh_ in place of the previous one; false, nothing changed, when mesh_ is null.
    bool Open();

    MeshAccessPointer access_ = nullptr;
    MObject mesh_;
    bool isCached_ = false;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
