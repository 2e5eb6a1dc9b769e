// Joint kernels of the engine's kernel library between two rigid bodies given by one joint point and one joint
// axis (prismatic and revolute joints, at position and at velocity level, optionally driven to a target), and the
// anchor that pins a particle to a point of a body. Each solve assembles the joint's rows into one effective-mass
// matrix, inverts it and returns corrections for both bodies; a body with inverse mass 0 receives none.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

/// 42 floats (14 columns): local joint frames of both bodies (columns 0-5 and 12) and their world images
/// (columns 6-11 and 13), refreshed by UpdateAxisJoint.
struct AxisJointData
{
    Vector3 connectorLocal0, connectorLocal1, axisLocal0, normal1Local0, normal2Local0, axisLocal1;
    Vector3 connector0, connector1, axis0, normal1, normal2, axis1;
    Vector3 normal1Local1, normal1Body1;
};

static_assert(sizeof(AxisJointData) == 42 * sizeof(float), "AxisJointData is 42 floats");

/// 6 floats: the anchor in body coordinates, and in the world as carried by the body.
struct BodyParticleAnchorData
{
    Vector3 anchorLocal;
    Vector3 anchorWorld;
};

/// A body as the position-level joint kernels read it.
struct JointBody
{
    float inverseMass = 0.0f;
    Vector3 position = Vector3::Zero();
    Matrix3 inverseInertia = Matrix3::Zero();
    Quaternion rotation = Quaternion::Identity();
};

/// A body as the velocity-level joint kernels read it.
struct JointBodyVelocity
{
    float inverseMass = 0.0f;
    Vector3 position = Vector3::Zero();
    Vector3 velocity = Vector3::Zero();
    Matrix3 inverseInertia = Matrix3::Zero();
    Vector3 angularVelocity = Vector3::Zero();
};

/// Position and orientation changes of one body (the orientation change is 1/2 (0, w) q).
struct JointCorrection
{
    Vector3 position = Vector3::Zero();
    Quaternion rotation = Quaternion(0, 0, 0, 0);
};

/// The rotation matrix of q by the unit-quaternion formula, without normalising q.
Matrix3 RotationMatrix(const Quaternion& q);

/// Sets up the record from the assembled pose; the axis may have any length (a zero axis gives zero directions).
bool InitAxisJoint(const Vector3& x0, const Quaternion& q0, const Vector3& x1, const Quaternion& q1,
                   const Vector3& jointPosition, const Vector3& axis, AxisJointData& data);
/// Rewrites the world columns from the current poses.
bool UpdateAxisJoint(const Vector3& x0, const Quaternion& q0, const Vector3& x1, const Quaternion& q1,
                     AxisJointData& data);
/// Sliding along the axis only: five rows.
bool SolvePrismaticJoint(const JointBody& body0, const JointBody& body1, const AxisJointData& data,
                         JointCorrection& correction0, JointCorrection& correction1);
/// The same with the slide along the axis driven to targetOffset: six rows.
bool SolvePrismaticJointWithTarget(const JointBody& body0, const JointBody& body1, float targetOffset,
                                   const AxisJointData& data, JointCorrection& correction0,
                                   JointCorrection& correction1);
/// A hinge: joint points together, axes parallel; five rows.
bool SolveRevoluteJoint(const JointBody& body0, const JointBody& body1, const AxisJointData& data,
                        JointCorrection& correction0, JointCorrection& correction1);
/// A hinge whose twist about the axis is driven to targetAngle (the error wrapped into [-pi, pi]).
bool SolveRevoluteJointWithTarget(const JointBody& body0, const JointBody& body1, float targetAngle,
                                  const AxisJointData& data, JointCorrection& correction0,
                                  JointCorrection& correction1);
/// Velocity level: no relative linear velocity, relative angular velocity about the mean axis driven to the
/// target. Writes velocity and angular velocity changes.
bool SolveRevoluteJointVelocity(const JointBodyVelocity& body0, const JointBodyVelocity& body1,
                                float targetAngularVelocity, const AxisJointData& data, Vector3& dv0, Vector3& domega0,
                                Vector3& dv1, Vector3& domega1);
/// Velocity level: no relative angular velocity, sliding speed along the axis driven to the target.
bool SolvePrismaticJointVelocity(const JointBodyVelocity& body0, const JointBodyVelocity& body1, float targetVelocity,
                                 const AxisJointData& data, Vector3& dv0, Vector3& domega0, Vector3& dv1,
                                 Vector3& domega1);

bool InitBodyParticleAnchor(const Vector3& x0, const Quaternion& q0, const Vector3& anchorPosition,
                            BodyParticleAnchorData& data);
bool UpdateBodyParticleAnchor(const Vector3& x0, const Quaternion& q0, BodyParticleAnchorData& data);
/// Moves the body and the particle (inverse mass w1 at x1) so that the particle meets the anchor.
bool SolveBodyParticleAnchor(const JointBody& body, float inverseMass1, const Vector3& x1,
                             const BodyParticleAnchorData& data, JointCorrection& bodyCorrection,
                             Vector3& particleCorrection);

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
