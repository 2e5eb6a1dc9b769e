#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/GestureMeshSnap.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <limits>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

GestureMeshSnap::GestureMeshSnap() = default;
GestureMeshSnap::~GestureMeshSnap() = default;

void GestureMeshSnap::Begin()
{
    intersector_ = std::make_unique<MMeshIntersector>();
    built_ = false;
    access_.reset();
}

void GestureMeshSnap::Ensure()
{
    if (!intersector_)
    {
        Begin();
    }
}

void GestureMeshSnap::End()
{
    intersector_.reset();
    built_ = false;
    access_.reset();
}

MeshAccessHandle& GestureMeshSnap::Access(const MObject& mesh)
{
    if (!access_)
    {
        access_ = std::make_unique<MeshAccessHandle>(mesh, true);
    }
    return *access_;
}

TriangleMeshAccess* GestureMeshSnap::GetGestureAccess(const MObject& mesh)
{
    if (!IsActive() || mesh.isNull())
    {
        return nullptr;
    }
    return Access(mesh).GetAccess();
}

MMeshIntersector* GestureMeshSnap::Prepare(const MObject& mesh)
{
    if (!intersector_ || mesh.isNull())
    {
        return nullptr;
    }
    if (!built_)
    {
        MObject object = mesh;
        if (!ZANTIV_CHECK_MSTATUS_TEXT(intersector_->create(object, MMatrix::identity),
                                       "intersector.create( mesh, MMatrix::identity )"))
        {
            return nullptr;
        }
        built_ = true;
    }
    return intersector_.get();
}

bool GestureMeshSnap::ClosestPoint(const MObject& mesh, const MPoint& point, Snap& snap)
{
    std::unique_ptr<MMeshIntersector> single;
    MMeshIntersector* intersector = Prepare(mesh);
    if (intersector == nullptr && !IsActive() && !mesh.isNull())
    {
        single = std::make_unique<MMeshIntersector>();
        MObject object = mesh;
        if (ZANTIV_CHECK_MSTATUS_TEXT(single->create(object, MMatrix::identity),
                                      "intersector.create( mesh, MMatrix::identity )"))
        {
            intersector = single.get();
        }
    }
    if (intersector == nullptr)
    {
        return false;
    }
    MPointOnMesh hit;
    MPoint query = point;
    if (!ZANTIV_CHECK_MSTATUS_TEXT(intersector->getClosestPoint(query, hit, std::numeric_limits<double>::max()),
                                   "intersector.getClosestPoint( point, pointOnMesh )"))
    {
        return false;
    }
    float u = 0.0f, v = 0.0f;
    hit.getBarycentricCoords(u, v);
    // Outside a gesture the access serves this query alone.
    std::unique_ptr<MeshAccessHandle> singleAccess;
    MeshAccessHandle& access =
        IsActive() ? Access(mesh) : *(singleAccess = std::make_unique<MeshAccessHandle>(mesh, true));
    snap.point = hit.getPoint();
    snap.normal = hit.getNormal();
    snap.triangle = access.GetAccess()->FindClosestTriangleInPolygon(snap.point, hit.faceIndex(), u, v);
    snap.coordinates = MVector(u, v, 1.0 - u - v);
    return true;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
