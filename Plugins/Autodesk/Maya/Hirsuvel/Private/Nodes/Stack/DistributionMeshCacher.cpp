// The distribution mesh access kept across computes.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/DistributionMeshCacher.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"

#include <maya/MDGContext.h>
#include <maya/MDataHandle.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

DistributionMeshCacher::~DistributionMeshCacher()
{
    if (access_ != nullptr)
    {
        ReleaseMeshAccess(access_);
        access_ = nullptr;
    }
}

bool DistributionMeshCacher::UpdateCache(MDataBlock& block, const MObject& meshAttribute)
{
    if (isCached_)
    {
        return true;
    }
    mesh_ = GetDataBlockInputHandle(block, meshAttribute).asMesh();
    return Open();
}

bool DistributionMeshCacher::UpdateCacheAtTime(const MPlug& meshPlug, const MTime& time)
{
    if (isCached_)
    {
        return true;
    }
    const MDGContext context(time);
    MDataHandle handle = meshPlug.asMDataHandle(context);
    mesh_ = handle.asMesh();
    meshPlug.destructHandle(handle);
    return Open();
}

bool DistributionMeshCacher::UpdateCacheAtRest(const MPlug& meshPlug)
{
    return UpdateCacheAtTime(meshPlug, MTime(0.0, MTime::uiUnit()));
}

bool DistributionMeshCacher::Open()
{
    if (mesh_.isNull())
    {
        return false;
    }
    if (access_ != nullptr)
    {
        ReleaseMeshAccess(access_);
        access_ = nullptr;
    }
    access_ = OpenMeshAccess(mesh_);
    // The points are read once into the access's buffer: the owner samples them at every evaluation, and a read
    // through the mesh function set for each point costs far more than the evaluation's own work.
    access_->GetPointArray();
    isCached_ = true;
    return true;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
