// Ray casts of view pixels into the distribution surface.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/DistributionSurfaceHit.h"

#include <maya/MFloatPoint.h>
#include <maya/MFloatVector.h>
#include <maya/MFnMesh.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

bool HitDistributionSurface(const M3dView& view, short x, short y, const MObject& mesh, const MMatrix& groom,
                            DistributionSurfaceHit& hit)
{
    if (mesh.isNull() || !view.viewToObjectSpace(x, y, groom.inverse(), hit.rayOrigin, hit.rayDirection))
        return false;
    MStatus status;
    MFnMesh fn(mesh, &status);
    if (!status)
        return false;
    MFloatPoint point;
    const bool hitFound = fn.closestIntersection(
        MFloatPoint(float(hit.rayOrigin.x), float(hit.rayOrigin.y), float(hit.rayOrigin.z)),
        MFloatVector(float(hit.rayDirection.x), float(hit.rayDirection.y), float(hit.rayDirection.z)), nullptr, nullptr,
        true, MSpace::kObject, 1e30f, false, nullptr, point, nullptr, &hit.face, &hit.faceTriangle, &hit.b1, &hit.b2,
        1e-6f);
    if (!hitFound || !fn.getPolygonNormal(hit.face, hit.normal, MSpace::kObject))
        return false;
    hit.position = MPoint(point.x, point.y, point.z);
    return true;
}

MPoint ToWorldPoint(const MPoint& point, const MMatrix& groom)
{
    return point * groom;
}

MVector ToWorldNormal(const MVector& normal, const MMatrix& groom)
{
    const MVector world = normal * groom.inverse().transpose();
    return world.length() > 0.0 ? world.normal() : world;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
