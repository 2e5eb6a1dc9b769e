// Contact routines of ellipsoidal rod elements: ellipsoid against ellipsoid, sphere against ellipsoid, and
// ellipsoid against a plane. Fixed-size 3x3 single-precision algebra, no allocation.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

namespace Zantiv
{
namespace Zuvo
{

struct EllipsoidContact
{
    /// The contact point on ellipsoid 1 relative to its centre, on the side facing the other body.
    PBD::Vector3 point = PBD::Vector3::Zero();
    /// Points from the other body towards ellipsoid 1.
    PBD::Vector3 normal = PBD::Vector3::Zero();
    /// Gap between the surfaces along the centre line (negative when overlapping).
    float distance = 0.0f;
    bool hit = false;
};

/// offset runs from ellipsoid 1's centre to ellipsoid 2's. No hit for centres closer than 1e-6 or a gap above
/// tolerance.
EllipsoidContact ComputeEllipsoidEllipsoidContact(const PBD::Vector3& offset, const PBD::Quaternion& rotation1,
                                                  const PBD::Quaternion& rotation2, const PBD::Vector3& radii1,
                                                  const PBD::Vector3& radii2, float tolerance);
/// The ellipsoid is body 1; offset runs from its centre to the sphere's.
EllipsoidContact ComputeSphereEllipsoidContact(const PBD::Vector3& offset, const PBD::Quaternion& rotation,
                                               const PBD::Vector3& radii, float sphereRadius, float tolerance);
/// planeOffset runs from the ellipsoid's centre to a point of the plane, whose unit normal is normal. The gap is
/// the signed height of the centre above the plane minus the ellipsoid's extent along the normal, so an ellipsoid
/// below the plane is in contact; the point is the ellipsoid's point farthest along -normal.
EllipsoidContact ComputeEllipsoidPlaneContact(const PBD::Quaternion& rotation, const PBD::Vector3& radii,
                                              const PBD::Vector3& planeOffset, const PBD::Vector3& normal,
                                              float tolerance);

} // namespace Zuvo
} // namespace Zantiv
