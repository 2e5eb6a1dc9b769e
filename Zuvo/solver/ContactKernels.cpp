#include "Zuvo/solver/ContactKernels.h"

#include "Zuvo/solver/PointInverseMassMatrix.h"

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

// The tangential part of the relative velocity, normalised when its squared length (in double) is above 1e-6.
Vector3 Tangent(const Vector3& relativeVelocity, const Vector3& normal)
{
    Vector3 t = relativeVelocity - normal.dot(relativeVelocity) * normal;
    const float length2 = t.squaredNorm();
    if (static_cast<double>(length2) > 1e-6)
    {
        t *= static_cast<float>(1.0 / static_cast<double>(std::sqrt(length2)));
    }
    return t;
}

// Columns 0 to 3, the effective mass and stop impulse from K, and the restitution target.
void FillRecord(const Vector3& contactPoint0, const Vector3& contactPoint1, const Vector3& normal,
                const Vector3& relativeVelocity, const Matrix3& K, float restitution, ContactImpulseData& data)
{
    data.contactPoint0 = contactPoint0;
    data.contactPoint1 = contactPoint1;
    data.normal = normal;
    data.tangent = Tangent(relativeVelocity, normal);
    data.normalEffectiveMass = static_cast<float>(1.0 / static_cast<double>(normal.dot(K * normal)));
    data.tangentialStopImpulse = static_cast<float>((1.0 / static_cast<double>(data.tangent.dot(K * data.tangent))) *
                                                    static_cast<double>(data.tangent.dot(relativeVelocity)));
    const float normalVelocity = normal.dot(relativeVelocity);
    data.targetNormalVelocity = normalVelocity < 0.0f ? -(normalVelocity * restitution) : 0.0f;
}

// Steps 5 to 11 of the velocity pass: the impulse of this pass, with the accumulated impulse updated.
Vector3 PassImpulse(const Vector3& relativeVelocity, float contactStiffness, float frictionCoefficient,
                    float& accumulatedNormalImpulse, const ContactImpulseData& data)
{
    const Vector3& n = data.normal;
    const float separation = (data.contactPoint0 - data.contactPoint1).dot(n);
    float increment = data.normalEffectiveMass * (data.targetNormalVelocity - n.dot(relativeVelocity));
    increment = std::max(-accumulatedNormalImpulse, increment);
    if (separation < 0.0f)
    {
        increment -= data.normalEffectiveMass * contactStiffness * separation;
    }
    accumulatedNormalImpulse += increment;
    Vector3 p = increment * n;
    const float friction = frictionCoefficient * n.dot(p);
    const float stop = data.tangentialStopImpulse;
    if (friction > stop)
    {
        p -= stop * data.tangent;
    }
    else if (friction < -stop)
    {
        p += stop * data.tangent;
    }
    else
    {
        p -= friction * data.tangent;
    }
    return p;
}

Vector3 PointVelocity(const RigidBodyState& body, const Vector3& contactPoint)
{
    return body.velocity + body.angularVelocity.cross(contactPoint - body.position);
}

Matrix3 PointMatrix(const RigidBodyState& body, const Vector3& contactPoint)
{
    Matrix3 K;
    ComputePointInverseMassMatrix(contactPoint, body.inverseMass, body.position, body.inverseInertia, K);
    return K;
}

} // namespace

bool InitRigidBodyContact(const RigidBodyState& body0, const RigidBodyState& body1, const Vector3& contactPoint0,
                          const Vector3& contactPoint1, const Vector3& normal, float restitution,
                          ContactImpulseData& data)
{
    const Vector3 relative = PointVelocity(body0, contactPoint0) - PointVelocity(body1, contactPoint1);
    const Matrix3 K = PointMatrix(body0, contactPoint0) + PointMatrix(body1, contactPoint1);
    FillRecord(contactPoint0, contactPoint1, normal, relative, K, restitution, data);
    return true;
}

bool SolveRigidBodyContactVelocity(const RigidBodyState& body0, const RigidBodyState& body1, float contactStiffness,
                                   float frictionCoefficient, float& accumulatedNormalImpulse,
                                   const ContactImpulseData& data, Vector3& dv0, Vector3& domega0, Vector3& dv1,
                                   Vector3& domega1)
{
    if (body0.inverseMass == 0.0f && body1.inverseMass == 0.0f)
    {
        return false;
    }
    const Vector3 relative = PointVelocity(body0, data.contactPoint0) - PointVelocity(body1, data.contactPoint1);
    const Vector3 p = PassImpulse(relative, contactStiffness, frictionCoefficient, accumulatedNormalImpulse, data);
    if (body0.inverseMass != 0.0f)
    {
        dv0 = body0.inverseMass * p;
        domega0 = body0.inverseInertia * (data.contactPoint0 - body0.position).cross(p);
    }
    if (body1.inverseMass != 0.0f)
    {
        dv1 = -body1.inverseMass * p;
        domega1 = body1.inverseInertia * (data.contactPoint1 - body1.position).cross(-p);
    }
    return true;
}

bool InitParticleRigidBodyContact(float inverseMass0, const Vector3& velocity0, const RigidBodyState& body1,
                                  const Vector3& contactPoint0, const Vector3& contactPoint1, const Vector3& normal,
                                  float restitution, ContactImpulseData& data)
{
    const Vector3 relative = velocity0 - PointVelocity(body1, contactPoint1);
    Matrix3 K = PointMatrix(body1, contactPoint1);
    if (inverseMass0 != 0.0f)
    {
        K.diagonal().array() += inverseMass0;
    }
    FillRecord(contactPoint0, contactPoint1, normal, relative, K, restitution, data);
    return true;
}

bool SolveParticleRigidBodyContactVelocity(float inverseMass0, const Vector3& velocity0, const RigidBodyState& body1,
                                           float contactStiffness, float frictionCoefficient,
                                           float& accumulatedNormalImpulse, const ContactImpulseData& data,
                                           Vector3& dv0, Vector3& dv1, Vector3& domega1)
{
    if (inverseMass0 == 0.0f && body1.inverseMass == 0.0f)
    {
        return false;
    }
    const Vector3 relative = velocity0 - PointVelocity(body1, data.contactPoint1);
    const Vector3 p = PassImpulse(relative, contactStiffness, frictionCoefficient, accumulatedNormalImpulse, data);
    if (inverseMass0 != 0.0f)
    {
        dv0 = inverseMass0 * p;
    }
    if (body1.inverseMass != 0.0f)
    {
        dv1 = -body1.inverseMass * p;
        domega1 = body1.inverseInertia * (data.contactPoint1 - body1.position).cross(-p);
    }
    return true;
}

bool InitParticleParticleContact(float inverseMass0, const Vector3& velocity0, float inverseMass1,
                                 const Vector3& velocity1, const Vector3& contactPoint0, const Vector3& contactPoint1,
                                 const Vector3& normal, float restitution, ContactImpulseData& data)
{
    const Vector3 relative = velocity0 - velocity1;
    data.contactPoint0 = contactPoint0;
    data.contactPoint1 = contactPoint1;
    data.normal = normal;
    data.tangent = Tangent(relative, normal);
    data.normalEffectiveMass = 1.0f / (inverseMass0 + inverseMass1);
    data.tangentialStopImpulse = std::fabs(data.tangent.dot(relative)) * data.normalEffectiveMass;
    const float normalVelocity = normal.dot(relative);
    data.targetNormalVelocity = normalVelocity < 0.0f ? -restitution * normalVelocity : 0.0f;
    return true;
}

bool SolveParticleParticleContactVelocity(float inverseMass0, const Vector3& velocity0, float inverseMass1,
                                          const Vector3& velocity1, float contactStiffness, float frictionCoefficient,
                                          float& accumulatedNormalImpulse, const ContactImpulseData& data, Vector3& dv0,
                                          Vector3& dv1)
{
    if (inverseMass0 == 0.0f && inverseMass1 == 0.0f)
    {
        return false;
    }
    const Vector3 p =
        PassImpulse(velocity0 - velocity1, contactStiffness, frictionCoefficient, accumulatedNormalImpulse, data);
    if (inverseMass0 != 0.0f)
    {
        dv0 = inverseMass0 * p;
    }
    if (inverseMass1 != 0.0f)
    {
        dv1 = -inverseMass1 * p;
    }
    return true;
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
