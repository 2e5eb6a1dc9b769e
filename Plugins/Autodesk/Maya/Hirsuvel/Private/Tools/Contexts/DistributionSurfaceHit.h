// Where a view pixel's ray meets the distribution surface of the guides: the guide tools plant, draw and turn
// guides at that point. The ray is cast into the mesh's object space; positions and normals come back in that space
// and are taken to world space with the groom's matrix (normals through its inverse transpose, so that a scaled
// groom keeps them perpendicular to its surface).
#pragma once

#include <maya/M3dView.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

struct DistributionSurfaceHit
{
    /// The ray, in the mesh's object space (unit direction).
    MPoint rayOrigin;
    MVector rayDirection;
    /// The hit point and the hit face's normal, in the mesh's object space.
    MPoint position;
    MVector normal;
    int face = -1;
    /// The face's triangle the ray hit (the face's own numbering) and its first two barycentric weights.
    int faceTriangle = -1;
    float b1 = 0.0f;
    float b2 = 0.0f;
};

/// Casts the ray of the view pixel (origin at the bottom left) into the mesh, whose object-to-world matrix is the
/// groom's; false for a null mesh, a ray the view cannot give, a miss or a normal that cannot be read.
bool HitDistributionSurface(const M3dView& view, short x, short y, const MObject& mesh, const MMatrix& groom,
                            DistributionSurfaceHit& hit);
/// The point in world space.
MPoint ToWorldPoint(const MPoint& point, const MMatrix& groom);
/// The normal in world space through the inverse transpose of the groom's matrix, of unit length (zero stays zero).
MVector ToWorldNormal(const MVector& normal, const MMatrix& groom);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
