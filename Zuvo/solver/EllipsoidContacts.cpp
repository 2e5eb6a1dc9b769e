#include "Zuvo/solver/EllipsoidContacts.h"

#include <cmath>

namespace Zantiv
{
namespace Zuvo
{

using PBD::Matrix3;
using PBD::Quaternion;
using PBD::Vector3;

namespace
{

// R diag(1 / r^2) R^T.
Matrix3 ShapeMatrix(const Quaternion& rotation, const Vector3& radii)
{
    const Matrix3 R = rotation.toRotationMatrix();
    return R * radii.cwiseProduct(radii).cwiseInverse().asDiagonal() * R.transpose();
}

// Touching distance S along n and the contact point from the shape matrix A1 and w, as both routines share.
EllipsoidContact FinishContact(float centreDistance, const Vector3& n, const Matrix3& A1, float alpha, const Vector3& w,
                               float tolerance)
{
    EllipsoidContact contact;
    const float gamma = w.dot(A1 * w);
    if (alpha * gamma < 1e-6f)
    {
        return contact;
    }
    const float touching = std::sqrt(1.0f / (alpha * gamma));
    const float gap = centreDistance - touching;
    if (gap > tolerance)
    {
        return contact;
    }
    contact.hit = true;
    contact.normal = -n;
    contact.distance = gap;
    // The support point facing the other body (for spheres: radius 1 along n).
    contact.point = -(touching * std::sqrt(alpha)) * w;
    return contact;
}

} // namespace

EllipsoidContact ComputeEllipsoidEllipsoidContact(const Vector3& offset, const Quaternion& rotation1,
                                                  const Quaternion& rotation2, const Vector3& radii1,
                                                  const Vector3& radii2, float tolerance)
{
    const float centreDistance = offset.norm();
    if (centreDistance < 1e-6f)
    {
        return EllipsoidContact();
    }
    const Vector3 n = offset / centreDistance;
    const Matrix3 A1 = ShapeMatrix(rotation1, radii1);
    const Matrix3 A2 = ShapeMatrix(rotation2, radii2);
    const float alpha = n.dot(A2.inverse() * (A1 * n));
    if (alpha < 0.0f)
    {
        return EllipsoidContact();
    }
    const Matrix3 M = (-std::sqrt(alpha) * A2 - A1).inverse();
    return FinishContact(centreDistance, n, A1, alpha, M * (A2 * n), tolerance);
}

EllipsoidContact ComputeSphereEllipsoidContact(const Vector3& offset, const Quaternion& rotation, const Vector3& radii,
                                               float sphereRadius, float tolerance)
{
    const float centreDistance = offset.norm();
    if (centreDistance < 1e-6f)
    {
        return EllipsoidContact();
    }
    const Vector3 n = offset / centreDistance;
    const Matrix3 A1 = ShapeMatrix(rotation, radii);
    const float rho2 = sphereRadius * sphereRadius;
    const float alpha = rho2 * n.dot(A1 * n);
    const Matrix3 M = (-std::sqrt(alpha) * Matrix3::Identity() - rho2 * A1).inverse();
    return FinishContact(centreDistance, n, A1, alpha, M * n, tolerance);
}

EllipsoidContact ComputeEllipsoidPlaneContact(const Quaternion& rotation, const Vector3& radii,
                                              const Vector3& planeOffset, const Vector3& normal, float tolerance)
{
    EllipsoidContact contact;
    const Matrix3 R = rotation.toRotationMatrix();
    const Matrix3 B = R * radii.cwiseProduct(radii).asDiagonal() * R.transpose();
    const Vector3 Bn = B * normal;
    const float t = normal.dot(Bn);
    if (!(t > 0.0f))
    {
        return contact;
    }
    const float extent = std::sqrt(t);
    const float height = -planeOffset.dot(normal);
    const float gap = height - extent;
    if (gap > tolerance)
    {
        return contact;
    }
    contact.hit = true;
    contact.point = -Bn / extent;
    contact.normal = normal;
    contact.distance = gap;
    return contact;
}

} // namespace Zuvo
} // namespace Zantiv
