#include "Zuvo/solver/JointKernels.h"

#include "Zuvo/solver/PointInverseMassMatrix.h"

#include <Eigen/LU>

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

// One constraint row: positional (linear direction g) or angular (direction h), with its value.
struct Row
{
    bool positional;
    Vector3 direction;
    float value;
};

// What the row assembly needs of a body.
struct RowBody
{
    float inverseMass;
    Vector3 position;
    Vector3 connector;
    Matrix3 inverseInertia;
};

Vector3 DirectionOrSame(const Vector3& v)
{
    const float length2 = v.squaredNorm();
    return length2 > 0.0f ? Vector3(v / std::sqrt(length2)) : v;
}

// The signed twist of body 1 about the mean axis relative to body 0.
float TwistAngle(const AxisJointData& data)
{
    const Vector3 meanAxis = 0.5f * (data.axis0 + data.axis1);
    const float c = std::clamp(data.normal1Body1.dot(data.normal1), -1.0f, 1.0f);
    const float angle = std::acos(c);
    return meanAxis.dot(data.normal1.cross(data.normal1Body1)) > 0.0f ? angle : -angle;
}

// The impulses (linear P, angular L) that satisfy the linearised rows in one step; false when no body can move.
template <int N>
bool SolveRows(const Row (&rows)[N], const RowBody& body0, const RowBody& body1, Vector3& P, Vector3& L)
{
    using MatrixN = Eigen::Matrix<float, N, N>;
    using VectorN = Eigen::Matrix<float, N, 1>;
    MatrixN K = MatrixN::Zero();
    for (const RowBody* body : {&body0, &body1})
    {
        if (body->inverseMass == 0.0f)
        {
            continue;
        }
        Matrix3 pointMatrix;
        ComputePointInverseMassMatrix(body->connector, body->inverseMass, body->position, body->inverseInertia,
                                      pointMatrix);
        const Vector3 r = body->connector - body->position;
        for (int i = 0; i < N; ++i)
        {
            for (int j = 0; j < N; ++j)
            {
                const Row& a = rows[i];
                const Row& b = rows[j];
                if (a.positional && b.positional)
                {
                    K(i, j) += a.direction.dot(pointMatrix * b.direction);
                }
                else if (a.positional)
                {
                    K(i, j) += r.cross(a.direction).dot(body->inverseInertia * b.direction);
                }
                else if (b.positional)
                {
                    K(i, j) += r.cross(b.direction).dot(body->inverseInertia * a.direction);
                }
                else
                {
                    K(i, j) += a.direction.dot(body->inverseInertia * b.direction);
                }
            }
        }
    }
    if (body0.inverseMass == 0.0f && body1.inverseMass == 0.0f)
    {
        return false;
    }
    VectorN C;
    for (int i = 0; i < N; ++i)
    {
        C[i] = rows[i].value;
    }
    const VectorN lambda = Eigen::PartialPivLU<MatrixN>(K).inverse() * C;
    P.setZero();
    L.setZero();
    for (int i = 0; i < N; ++i)
    {
        (rows[i].positional ? P : L) += lambda[i] * rows[i].direction;
    }
    return true;
}

RowBody Rows(const JointBody& body, const Vector3& connector)
{
    return RowBody{body.inverseMass, body.position, connector, body.inverseInertia};
}

RowBody Rows(const JointBodyVelocity& body, const Vector3& connector)
{
    return RowBody{body.inverseMass, body.position, connector, body.inverseInertia};
}

// Position-level corrections of both bodies from the impulses.
void ApplyPositionImpulses(const JointBody& body0, const JointBody& body1, const AxisJointData& data, const Vector3& P,
                           const Vector3& L, JointCorrection& correction0, JointCorrection& correction1)
{
    if (body0.inverseMass != 0.0f)
    {
        const Vector3 r0 = data.connector0 - body0.position;
        correction0.position = body0.inverseMass * P;
        const Vector3 omega0 = body0.inverseInertia * (r0.cross(P) + L);
        correction0.rotation.coeffs() = 0.5f * (PureQuaternion(omega0) * body0.rotation).coeffs();
    }
    if (body1.inverseMass != 0.0f)
    {
        const Vector3 r1 = data.connector1 - body1.position;
        correction1.position = -body1.inverseMass * P;
        const Vector3 omega1 = body1.inverseInertia * (-r1.cross(P) - L);
        correction1.rotation.coeffs() = 0.5f * (PureQuaternion(omega1) * body1.rotation).coeffs();
    }
}

void ApplyVelocityImpulses(const JointBodyVelocity& body0, const JointBodyVelocity& body1, const AxisJointData& data,
                           const Vector3& P, const Vector3& L, Vector3& dv0, Vector3& domega0, Vector3& dv1,
                           Vector3& domega1)
{
    if (body0.inverseMass != 0.0f)
    {
        dv0 = body0.inverseMass * P;
        domega0 = body0.inverseInertia * ((data.connector0 - body0.position).cross(P) + L);
    }
    if (body1.inverseMass != 0.0f)
    {
        dv1 = -body1.inverseMass * P;
        domega1 = body1.inverseInertia * (-(data.connector1 - body1.position).cross(P) - L);
    }
}

template <int N>
bool SolvePositionRows(const Row (&rows)[N], const JointBody& body0, const JointBody& body1, const AxisJointData& data,
                       JointCorrection& correction0, JointCorrection& correction1)
{
    Vector3 P;
    Vector3 L;
    if (SolveRows(rows, Rows(body0, data.connector0), Rows(body1, data.connector1), P, L))
    {
        ApplyPositionImpulses(body0, body1, data, P, L, correction0, correction1);
    }
    return true;
}

float AngularValue(const AxisJointData& data, const Vector3& direction)
{
    return data.axis0.cross(data.axis1).dot(direction);
}

} // namespace

Matrix3 RotationMatrix(const Quaternion& q)
{
    const float x = q.x();
    const float y = q.y();
    const float z = q.z();
    const float w = q.w();
    Matrix3 R;
    R << 1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y), 2 * (x * y + w * z),
        1 - 2 * (x * x + z * z), 2 * (y * z - w * x), 2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y);
    return R;
}

bool InitAxisJoint(const Vector3& x0, const Quaternion& q0, const Vector3& x1, const Quaternion& q1,
                   const Vector3& jointPosition, const Vector3& axis, AxisJointData& data)
{
    const Matrix3 R0 = RotationMatrix(q0);
    const Matrix3 R1 = RotationMatrix(q1);
    const Vector3 a = DirectionOrSame(axis);
    const Vector3 e = std::fabs(static_cast<double>(a.x())) > 0.99 ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 m = a.cross(e);
    const Vector3 n1 = DirectionOrSame(m);
    const Vector3 n2 = DirectionOrSame(a.cross(m));
    data.connectorLocal0 = R0.transpose() * (jointPosition - x0);
    data.connectorLocal1 = R1.transpose() * (jointPosition - x1);
    data.axisLocal0 = R0.transpose() * a;
    data.normal1Local0 = R0.transpose() * n1;
    data.normal2Local0 = R0.transpose() * n2;
    data.axisLocal1 = R1.transpose() * a;
    data.normal1Local1 = R1.transpose() * n1;
    data.connector0 = data.connector1 = jointPosition;
    data.axis0 = data.axis1 = a;
    data.normal1 = data.normal1Body1 = n1;
    data.normal2 = n2;
    return true;
}

bool UpdateAxisJoint(const Vector3& x0, const Quaternion& q0, const Vector3& x1, const Quaternion& q1,
                     AxisJointData& data)
{
    const Matrix3 R0 = RotationMatrix(q0);
    const Matrix3 R1 = RotationMatrix(q1);
    data.connector0 = R0 * data.connectorLocal0 + x0;
    data.connector1 = R1 * data.connectorLocal1 + x1;
    data.axis0 = R0 * data.axisLocal0;
    data.normal1 = R0 * data.normal1Local0;
    data.normal2 = R0 * data.normal2Local0;
    data.axis1 = R1 * data.axisLocal1;
    data.normal1Body1 = R1 * data.normal1Local1;
    return true;
}

bool SolvePrismaticJoint(const JointBody& body0, const JointBody& body1, const AxisJointData& data,
                         JointCorrection& correction0, JointCorrection& correction1)
{
    const Vector3 d = data.connector1 - data.connector0;
    const Row rows[5] = {{true, data.normal1, d.dot(data.normal1)},
                         {true, data.normal2, d.dot(data.normal2)},
                         {false, data.normal1, AngularValue(data, data.normal1)},
                         {false, data.normal2, AngularValue(data, data.normal2)},
                         {false, 0.5f * (data.axis0 + data.axis1), TwistAngle(data)}};
    return SolvePositionRows(rows, body0, body1, data, correction0, correction1);
}

bool SolvePrismaticJointWithTarget(const JointBody& body0, const JointBody& body1, float targetOffset,
                                   const AxisJointData& data, JointCorrection& correction0,
                                   JointCorrection& correction1)
{
    const Vector3 d = data.connector1 - data.connector0;
    const Row rows[6] = {{true, data.axis0, d.dot(data.axis0) - targetOffset},
                         {true, data.normal1, d.dot(data.normal1)},
                         {true, data.normal2, d.dot(data.normal2)},
                         {false, data.normal1, AngularValue(data, data.normal1)},
                         {false, data.normal2, AngularValue(data, data.normal2)},
                         {false, 0.5f * (data.axis0 + data.axis1), TwistAngle(data)}};
    return SolvePositionRows(rows, body0, body1, data, correction0, correction1);
}

bool SolveRevoluteJoint(const JointBody& body0, const JointBody& body1, const AxisJointData& data,
                        JointCorrection& correction0, JointCorrection& correction1)
{
    const Vector3 d = data.connector1 - data.connector0;
    const Row rows[5] = {{true, Vector3::UnitX(), d.x()},
                         {true, Vector3::UnitY(), d.y()},
                         {true, Vector3::UnitZ(), d.z()},
                         {false, data.normal1, AngularValue(data, data.normal1)},
                         {false, data.normal2, AngularValue(data, data.normal2)}};
    return SolvePositionRows(rows, body0, body1, data, correction0, correction1);
}

bool SolveRevoluteJointWithTarget(const JointBody& body0, const JointBody& body1, float targetAngle,
                                  const AxisJointData& data, JointCorrection& correction0, JointCorrection& correction1)
{
    const float pi = 3.14159265f;
    const double twoPi = static_cast<double>(2.0f * pi);
    float error = targetAngle - TwistAngle(data);
    if (error < -pi)
    {
        error = static_cast<float>(static_cast<double>(error) + twoPi);
    }
    if (error > pi)
    {
        error = static_cast<float>(static_cast<double>(error) - twoPi);
    }
    const Vector3 d = data.connector1 - data.connector0;
    const Row rows[6] = {{true, Vector3::UnitX(), d.x()},
                         {true, Vector3::UnitY(), d.y()},
                         {true, Vector3::UnitZ(), d.z()},
                         {false, data.normal1, AngularValue(data, data.normal1)},
                         {false, data.normal2, AngularValue(data, data.normal2)},
                         {false, 0.5f * (data.axis0 + data.axis1), -error}};
    return SolvePositionRows(rows, body0, body1, data, correction0, correction1);
}

bool SolveRevoluteJointVelocity(const JointBodyVelocity& body0, const JointBodyVelocity& body1,
                                float targetAngularVelocity, const AxisJointData& data, Vector3& dv0, Vector3& domega0,
                                Vector3& dv1, Vector3& domega1)
{
    const Vector3 dv = body1.velocity - body0.velocity;
    const Vector3 domega = body1.angularVelocity - body0.angularVelocity;
    const Vector3 meanAxis = 0.5f * (data.axis0 + data.axis1);
    const Row rows[6] = {{true, Vector3::UnitX(), dv.x()},
                         {true, Vector3::UnitY(), dv.y()},
                         {true, Vector3::UnitZ(), dv.z()},
                         {false, data.normal1, data.normal1.dot(domega)},
                         {false, data.normal2, data.normal2.dot(domega)},
                         {false, meanAxis, meanAxis.dot(domega) - targetAngularVelocity}};
    Vector3 P;
    Vector3 L;
    if (SolveRows(rows, Rows(body0, data.connector0), Rows(body1, data.connector1), P, L))
    {
        ApplyVelocityImpulses(body0, body1, data, P, L, dv0, domega0, dv1, domega1);
    }
    return true;
}

bool SolvePrismaticJointVelocity(const JointBodyVelocity& body0, const JointBodyVelocity& body1, float targetVelocity,
                                 const AxisJointData& data, Vector3& dv0, Vector3& domega0, Vector3& dv1,
                                 Vector3& domega1)
{
    const Vector3 dv = body1.velocity - body0.velocity;
    const Vector3 domega = body1.angularVelocity - body0.angularVelocity;
    const Row rows[6] = {{true, data.axis0, data.axis0.dot(dv) - targetVelocity},
                         {true, data.normal1, data.normal1.dot(dv)},
                         {true, data.normal2, data.normal2.dot(dv)},
                         {false, Vector3::UnitX(), domega.x()},
                         {false, Vector3::UnitY(), domega.y()},
                         {false, Vector3::UnitZ(), domega.z()}};
    Vector3 P;
    Vector3 L;
    if (SolveRows(rows, Rows(body0, data.connector0), Rows(body1, data.connector1), P, L))
    {
        ApplyVelocityImpulses(body0, body1, data, P, L, dv0, domega0, dv1, domega1);
    }
    return true;
}

bool InitBodyParticleAnchor(const Vector3& x0, const Quaternion& q0, const Vector3& anchorPosition,
                            BodyParticleAnchorData& data)
{
    data.anchorLocal = RotationMatrix(q0).transpose() * (anchorPosition - x0);
    data.anchorWorld = anchorPosition;
    return true;
}

bool UpdateBodyParticleAnchor(const Vector3& x0, const Quaternion& q0, BodyParticleAnchorData& data)
{
    data.anchorWorld = RotationMatrix(q0) * data.anchorLocal + x0;
    return true;
}

bool SolveBodyParticleAnchor(const JointBody& body, float inverseMass1, const Vector3& x1,
                             const BodyParticleAnchorData& data, JointCorrection& bodyCorrection,
                             Vector3& particleCorrection)
{
    const Vector3& c = data.anchorWorld;
    Matrix3 K;
    ComputePointInverseMassMatrix(c, body.inverseMass, body.position, body.inverseInertia, K);
    if (inverseMass1 != 0.0f)
    {
        K.diagonal().array() += inverseMass1;
    }
    if (body.inverseMass == 0.0f && inverseMass1 == 0.0f)
    {
        return true;
    }
    const Vector3 P = K.inverse() * (x1 - c);
    if (body.inverseMass != 0.0f)
    {
        bodyCorrection.position = body.inverseMass * P;
        const Vector3 omega = body.inverseInertia * (c - body.position).cross(P);
        bodyCorrection.rotation.coeffs() = 0.5f * (PureQuaternion(omega) * body.rotation).coeffs();
    }
    if (inverseMass1 != 0.0f)
    {
        particleCorrection = -inverseMass1 * P;
    }
    return true;
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
