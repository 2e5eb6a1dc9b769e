// Joint kernels: joint frames, prismatic and revolute solves at position and velocity level, and the anchor.
#include "Zuvo/solver/JointKernels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace JointKernelsTests
{

using namespace Zantiv::Zuvo::PBD;

JointBody Movable()
{
    JointBody body;
    body.inverseMass = 1.0f;
    body.inverseInertia = Matrix3::Identity();
    return body;
}

// Identity poses, joint point and centres at the origin, axis z.
AxisJointData Assembled()
{
    AxisJointData data;
    InitAxisJoint(Vector3::Zero(), Quaternion::Identity(), Vector3::Zero(), Quaternion::Identity(), Vector3::Zero(),
                  Vector3(0, 0, 3), data);
    return data;
}

TEST(JointKernels, JointFramesFollowTheAxis)
{
    const struct
    {
        Vector3 axis;
        Vector3 normal1;
        Vector3 normal2;
    } cases[] = {{Vector3(2, 0, 0), Vector3(0, 0, 1), Vector3(0, -1, 0)},
                 {Vector3(0, 0, 3), Vector3(0, 1, 0), Vector3(-1, 0, 0)},
                 {Vector3::Zero(), Vector3::Zero(), Vector3::Zero()}};
    for (const auto& c : cases)
    {
        AxisJointData data;
        InitAxisJoint(Vector3(1, 2, 3), Quaternion::Identity(), Vector3::Zero(), Quaternion::Identity(),
                      Vector3(1, 1, 1), c.axis, data);
        EXPECT_TRUE(data.normal1.isApprox(c.normal1) || c.normal1.isZero()) << c.axis.transpose();
        EXPECT_TRUE(data.normal2.isApprox(c.normal2) || c.normal2.isZero());
        EXPECT_EQ(data.normal1Body1, data.normal1);
        EXPECT_TRUE(data.connectorLocal0.isApprox(Vector3(0, -1, -2)));
    }
}

TEST(JointKernels, PrismaticJointsSlideAndAreDrivenAlongTheAxis)
{
    AxisJointData data = Assembled();
    JointBody body0 = Movable();
    JointBody body1 = Movable();
    body1.position = Vector3(0, 0, 0.4f);
    UpdateAxisJoint(body0.position, body0.rotation, body1.position, body1.rotation, data);
    JointCorrection c0;
    JointCorrection c1;
    SolvePrismaticJoint(body0, body1, data, c0, c1);
    EXPECT_TRUE(c0.position.isZero(1e-6f));
    SolvePrismaticJointWithTarget(body0, body1, 0.4f, data, c0, c1);
    EXPECT_TRUE(c0.position.isZero(1e-6f));
    SolvePrismaticJointWithTarget(body0, body1, 0.0f, data, c0, c1);
    EXPECT_TRUE(c0.position.isApprox(Vector3(0, 0, 0.2f), 1e-5f));
    EXPECT_TRUE(c1.position.isApprox(Vector3(0, 0, -0.2f), 1e-5f));

    JointBody fixed = Movable();
    fixed.inverseMass = 0.0f;
    JointCorrection untouched;
    untouched.position = Vector3::Constant(7);
    SolvePrismaticJointWithTarget(fixed, body1, 0.0f, data, untouched, c1);
    EXPECT_EQ(untouched.position, Vector3::Constant(7));
    EXPECT_TRUE(c1.position.isApprox(Vector3(0, 0, -0.4f), 1e-5f)) << "the other body takes it all";
}

TEST(JointKernels, TwistsAreMeasuredAndDriven)
{
    AxisJointData data = Assembled();
    JointBody body0 = Movable();
    JointBody body1 = Movable();
    body1.rotation = Quaternion(Eigen::AngleAxisf(0.3f, Vector3::UnitZ()));
    UpdateAxisJoint(body0.position, body0.rotation, body1.position, body1.rotation, data);
    JointCorrection c0;
    JointCorrection c1;
    SolvePrismaticJoint(body0, body1, data, c0, c1);
    EXPECT_TRUE(c0.rotation.coeffs().isApprox(Eigen::Vector4f(0, 0, 0.075f, 0), 1e-4f)) << c0.rotation.coeffs();
    SolveRevoluteJointWithTarget(body0, body1, 0.3f, data, c0, c1);
    EXPECT_LT(c0.rotation.coeffs().norm(), 1e-5f);
    SolveRevoluteJointWithTarget(body0, body1, 0.0f, data, c0, c1);
    EXPECT_TRUE(c0.rotation.coeffs().isApprox(Eigen::Vector4f(0, 0, 0.075f, 0), 1e-4f));
    const Vector3 omega1 = 2.0f * (c1.rotation * body1.rotation.conjugate()).vec();
    EXPECT_TRUE(omega1.isApprox(Vector3(0, 0, -0.15f), 1e-4f)) << omega1.transpose();

    SolveRevoluteJoint(body0, body1, data, c0, c1);
    EXPECT_LT(c0.rotation.coeffs().norm(), 1e-5f) << "a free hinge leaves the twist alone";
}

TEST(JointKernels, VelocityLevelJointsDriveTheirTargets)
{
    const AxisJointData data = Assembled();
    JointBodyVelocity body0;
    body0.inverseMass = 1.0f;
    body0.inverseInertia = Matrix3::Identity();
    JointBodyVelocity body1 = body0;
    body1.velocity = Vector3(0, 0, 2);
    Vector3 dv0 = Vector3::Zero();
    Vector3 dw0 = Vector3::Zero();
    Vector3 dv1 = Vector3::Zero();
    Vector3 dw1 = Vector3::Zero();
    SolvePrismaticJointVelocity(body0, body1, 2.0f, data, dv0, dw0, dv1, dw1);
    EXPECT_TRUE(dv0.isZero(1e-6f));
    SolvePrismaticJointVelocity(body0, body1, 0.0f, data, dv0, dw0, dv1, dw1);
    EXPECT_TRUE(dv0.isApprox(Vector3(0, 0, 1), 1e-5f));
    EXPECT_TRUE(dv1.isApprox(Vector3(0, 0, -1), 1e-5f));

    body1.velocity.setZero();
    body1.angularVelocity = Vector3(0, 0, 2);
    SolveRevoluteJointVelocity(body0, body1, 2.0f, data, dv0, dw0, dv1, dw1);
    EXPECT_TRUE(dw0.isZero(1e-6f));
    SolveRevoluteJointVelocity(body0, body1, 0.0f, data, dv0, dw0, dv1, dw1);
    EXPECT_TRUE(dw0.isApprox(Vector3(0, 0, 1), 1e-5f));
    EXPECT_TRUE(dw1.isApprox(Vector3(0, 0, -1), 1e-5f));
}

TEST(JointKernels, AnchorsPinParticlesToBodies)
{
    BodyParticleAnchorData anchor;
    InitBodyParticleAnchor(Vector3(1, 0, 0), Quaternion::Identity(), Vector3(1, 2, 0), anchor);
    EXPECT_TRUE(anchor.anchorLocal.isApprox(Vector3(0, 2, 0)));
    UpdateBodyParticleAnchor(Vector3(1, 0, 0), Quaternion(Eigen::AngleAxisf(1.5707963f, Vector3::UnitZ())), anchor);
    EXPECT_TRUE(anchor.anchorWorld.isApprox(Vector3(-1, 0, 0), 1e-5f));

    JointBody fixed;
    fixed.position = Vector3(1, 0, 0);
    JointCorrection bodyCorrection;
    bodyCorrection.position = Vector3::Constant(3);
    Vector3 particleCorrection = Vector3::Zero();
    SolveBodyParticleAnchor(fixed, 1.0f, Vector3(-1, 0.5f, 0), anchor, bodyCorrection, particleCorrection);
    EXPECT_TRUE(particleCorrection.isApprox(Vector3(0, -0.5f, 0), 1e-5f));
    EXPECT_EQ(bodyCorrection.position, Vector3::Constant(3));

    BodyParticleAnchorData centre;
    InitBodyParticleAnchor(Vector3::Zero(), Quaternion::Identity(), Vector3::Zero(), centre);
    SolveBodyParticleAnchor(Movable(), 0.0f, Vector3(0.3f, 0, 0), centre, bodyCorrection, particleCorrection);
    EXPECT_TRUE(bodyCorrection.position.isApprox(Vector3(0.3f, 0, 0), 1e-5f));
    EXPECT_TRUE(bodyCorrection.rotation.coeffs().isZero(1e-7f)) << "no lever arm, no turn";
}

} // namespace JointKernelsTests
