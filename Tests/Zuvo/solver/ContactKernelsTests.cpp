// Velocity-level contact kernels: restitution targets, the impulse clamp, penetration, friction and immovable sides.
#include "Zuvo/solver/ContactKernels.h"

#include <gtest/gtest.h>

namespace ContactKernelsTests
{

using namespace Zantiv::Zuvo::PBD;

RigidBodyState Body(float inverseMass, const Vector3& position, const Vector3& velocity)
{
    RigidBodyState body;
    body.inverseMass = inverseMass;
    body.position = position;
    body.velocity = velocity;
    body.inverseInertia = inverseMass * Matrix3::Identity();
    return body;
}

TEST(ContactKernels, RestitutionTargetsOnlyApproachingContacts)
{
    const struct
    {
        float approach;
        float target;
    } cases[] = {{-2.0f, 1.0f}, {0.0f, 0.0f}, {3.0f, 0.0f}};
    for (const auto& c : cases)
    {
        ContactImpulseData data;
        const Vector3 n(0, 1, 0);
        InitRigidBodyContact(Body(1, Vector3(0, 1, 0), Vector3(0, c.approach, 0)),
                             Body(1, Vector3(0, -1, 0), Vector3::Zero()), Vector3(0, 0, 0), Vector3(0, 0, 0), n, 0.5f,
                             data);
        EXPECT_FLOAT_EQ(data.targetNormalVelocity, c.target) << c.approach;
        EXPECT_EQ(data.tangent, Vector3::Zero()) << "a purely normal velocity has no tangent";

        InitParticleParticleContact(1, Vector3(0, c.approach, 0), 1, Vector3::Zero(), Vector3::Zero(), Vector3::Zero(),
                                    n, 0.5f, data);
        EXPECT_FLOAT_EQ(data.targetNormalVelocity, c.target);
        EXPECT_FLOAT_EQ(data.normalEffectiveMass, 0.5f);
    }
}

TEST(ContactKernels, OnePassReachesTheTargetVelocity)
{
    ContactImpulseData data;
    const Vector3 n(0, 1, 0);
    const Vector3 v0(0, -2, 0);
    InitParticleParticleContact(1, v0, 1, Vector3::Zero(), Vector3(0, 0.1f, 0), Vector3(0, 0, 0), n, 0.5f, data);
    float lambda = 0.0f;
    Vector3 dv0 = Vector3::Zero();
    Vector3 dv1 = Vector3::Zero();
    ASSERT_TRUE(SolveParticleParticleContactVelocity(1, v0, 1, Vector3::Zero(), 100.0f, 0.0f, lambda, data, dv0, dv1));
    EXPECT_NEAR(((v0 + dv0) - dv1).dot(n), 1.0f, 1e-6f) << "relative normal velocity -2 becomes 1";
    EXPECT_NEAR(lambda, 1.5f, 1e-6f);
}

TEST(ContactKernels, TwoImmovableSidesWriteNothing)
{
    ContactImpulseData data;
    InitRigidBodyContact(Body(0, Vector3::Zero(), Vector3(0, -1, 0)), Body(0, Vector3::Zero(), Vector3::Zero()),
                         Vector3::Zero(), Vector3::Zero(), Vector3(0, 1, 0), 0.0f, data);
    float lambda = 0.7f;
    Vector3 outputs[4] = {Vector3::Constant(9), Vector3::Constant(9), Vector3::Constant(9), Vector3::Constant(9)};
    EXPECT_FALSE(SolveRigidBodyContactVelocity(Body(0, Vector3::Zero(), Vector3(0, -1, 0)),
                                               Body(0, Vector3::Zero(), Vector3::Zero()), 1.0f, 0.0f, lambda, data,
                                               outputs[0], outputs[1], outputs[2], outputs[3]));
    EXPECT_EQ(lambda, 0.7f);
    for (const Vector3& output : outputs)
    {
        EXPECT_EQ(output, Vector3::Constant(9));
    }
    Vector3 dv0 = Vector3::Constant(9);
    Vector3 dv1 = Vector3::Constant(9);
    EXPECT_FALSE(
        SolveParticleParticleContactVelocity(0, Vector3::Zero(), 0, Vector3::Zero(), 1, 0, lambda, data, dv0, dv1));
    EXPECT_EQ(dv0, Vector3::Constant(9));
}

TEST(ContactKernels, ClampPenetrationAndFriction)
{
    const Vector3 n(0, 1, 0);
    // Separating at 1 with lambda 0.3: the increment is clamped to -0.3; one side immovable keeps its output.
    ContactImpulseData data;
    const RigidBodyState ground = Body(0, Vector3(0, -1, 0), Vector3::Zero());
    InitParticleRigidBodyContact(1, Vector3::Zero(), ground, Vector3(0, 0, 0), Vector3(0, 0, 0), n, 0.0f, data);
    float lambda = 0.3f;
    Vector3 dv0 = Vector3::Zero();
    Vector3 dv1 = Vector3::Constant(5);
    Vector3 domega1 = Vector3::Constant(5);
    SolveParticleRigidBodyContactVelocity(1, Vector3(0, 1, 0), ground, 1.0f, 0.0f, lambda, data, dv0, dv1, domega1);
    EXPECT_NEAR(lambda, 0.0f, 1e-7f);
    EXPECT_NEAR(dv0.y(), -0.3f, 1e-6f);
    EXPECT_EQ(dv1, Vector3::Constant(5)) << "an immovable side receives nothing";

    // At rest but 0.1 deep: a separating impulse proportional to stiffness and depth.
    InitParticleRigidBodyContact(1, Vector3::Zero(), ground, Vector3(0, -0.1f, 0), Vector3(0, 0, 0), n, 0.0f, data);
    lambda = 0.0f;
    SolveParticleRigidBodyContactVelocity(1, Vector3::Zero(), ground, 2.0f, 0.0f, lambda, data, dv0, dv1, domega1);
    EXPECT_NEAR(lambda, 0.2f, 1e-6f);
    EXPECT_NEAR(dv0.y(), 0.2f, 1e-6f);

    // Sliding along x into the ground: friction 10 x the normal impulse exceeds the stop impulse, which is removed.
    const Vector3 sliding(1, -1, 0);
    InitParticleRigidBodyContact(1, sliding, ground, Vector3::Zero(), Vector3::Zero(), n, 0.0f, data);
    EXPECT_EQ(data.tangent, Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(data.tangentialStopImpulse, 1.0f);
    lambda = 0.0f;
    SolveParticleRigidBodyContactVelocity(1, sliding, ground, 0.0f, 10.0f, lambda, data, dv0, dv1, domega1);
    EXPECT_TRUE((sliding + dv0).isZero(1e-6f)) << (sliding + dv0).transpose();
}

TEST(ContactKernels, RigidCorrectionsTurnBodiesAboutTheContact)
{
    const Vector3 n(0, 1, 0);
    const RigidBodyState body = Body(1, Vector3(1, 0, 0), Vector3(0, -1, 0));
    const RigidBodyState ground = Body(0, Vector3(0, -1, 0), Vector3::Zero());
    ContactImpulseData data;
    InitRigidBodyContact(body, ground, Vector3(0, 0, 0), Vector3(0, 0, 0), n, 0.0f, data);
    EXPECT_NEAR(data.normalEffectiveMass, 0.5f, 1e-6f) << "K = w + |r|^2 j along n for r perpendicular to n";
    float lambda = 0.0f;
    Vector3 dv0 = Vector3::Zero();
    Vector3 domega0 = Vector3::Zero();
    Vector3 dv1 = Vector3::Zero();
    Vector3 domega1 = Vector3::Zero();
    SolveRigidBodyContactVelocity(body, ground, 0.0f, 0.0f, lambda, data, dv0, domega0, dv1, domega1);
    const Vector3 pointVelocity = body.velocity + dv0 + (body.angularVelocity + domega0).cross(-body.position);
    EXPECT_NEAR(pointVelocity.dot(n), 0.0f, 1e-6f);
    EXPECT_GT(std::abs(domega0.z()), 0.0f);
}

} // namespace ContactKernelsTests
