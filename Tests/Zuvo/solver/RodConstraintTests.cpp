// Cosserat rod constraints: a rod at rest stays, q and -q are one rotation, bend-twist and stretch-shear converge.
#include "Zuvo/solver/ElastonConstraints.h"
#include "Zuvo/solver/ParticleSimulationModel.h"
#include "Zuvo/solver/RodConstraints.h"
#include "Zuvo/solver/RodKernels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace RodConstraintTests
{

using namespace Zantiv::Zuvo::PBD;

std::uint32_t Add(ParticleSimulationModel& model, std::int32_t type, std::initializer_list<std::uint32_t> ids,
                  float stiffness = 1.0f)
{
    std::uint32_t array[4] = {0, 0, 0, 0};
    std::copy(ids.begin(), ids.end(), array);
    return model.AddConstraint(type, array, Vector3::Constant(stiffness), 1);
}

float TwistAngle(const Quaternion& q0, const Quaternion& q1)
{
    const Quaternion relative = q0.conjugate() * q1;
    return 2.0f * std::atan2(relative.vec().norm(), std::fabs(relative.w()));
}

TEST(RodConstraints, AStraightRodAtRestDoesNotMove)
{
    ParticleSimulationModel model;
    for (int i = 0; i < 5; ++i)
    {
        model.AddParticle(Vector3(0, 0, float(i)), Vector3::Zero(), 1.0f, Vector3::Zero(), 0);
    }
    Add(model, 3, {0, 0, 1});
    for (std::uint32_t i = 0; i + 2 < 5; ++i)
    {
        Add(model, 3, {i, i + 1, i + 2});
        Add(model, 7, {i, i + 1, i + 2}, 0.0f);
    }
    for (std::uint32_t i = 0; i + 3 < 5; ++i)
    {
        Add(model, 4, {i, i + 1, i + 2, i + 3});
        Add(model, 8, {i, i + 1, i + 2, i + 3});
    }
    const auto positions = model.GetParticles().positions_;
    const auto rotations = model.GetOrientations().rotations_;
    for (auto& constraint : model.GetConstraints())
    {
        constraint->ResetLambda();
        constraint->solvePositionConstraint(model);
    }
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        EXPECT_LT((model.GetParticles().positions_[i] - positions[i]).norm(), 1e-5f) << i;
    }
    for (std::size_t o = 0; o < rotations.size(); ++o)
    {
        EXPECT_LT((model.GetOrientations().rotations_[o].coeffs() - rotations[o].coeffs()).norm(), 1e-5f) << o;
    }
}

// Two Elastons along z, orientations given.
struct ElastonPair
{
    ElastonPair(const Quaternion& q0, const Quaternion& q1, float inertia = 1.0f)
    {
        for (const Quaternion& q : {q0, q1})
        {
            model.AddElaston(Vector3(0, 0, float(model.GetParticles().Size())), Vector3::Zero(), 1.0f, Vector3::Zero(),
                             0, q, Vector3::Zero(), Vector3::Constant(inertia), false);
        }
    }
    Quaternion& Q(std::uint32_t i) { return model.GetOrientations().rotations_[i]; }
    ParticleSimulationModel model;
};

TEST(RodConstraints, BendTwistTreatsQAndMinusQAlike)
{
    ElastonPair pair(Quaternion::Identity(), Quaternion::Identity());
    const std::uint32_t c = Add(pair.model, 11, {0, 1});
    pair.Q(1).coeffs() = -pair.Q(1).coeffs();
    pair.model.GetConstraints()[c]->solvePositionConstraint(pair.model);
    EXPECT_TRUE(pair.Q(0).isApprox(Quaternion::Identity()));
    EXPECT_TRUE(pair.Q(1).coeffs().isApprox(-Quaternion::Identity().coeffs()));
}

TEST(RodConstraints, OneBendTwistProjectionUndoesATwist)
{
    const Quaternion twisted(Eigen::AngleAxisf(0.2f, Vector3::UnitZ()));
    for (const std::int32_t type : {11, 13})
    {
        ElastonPair pair(Quaternion::Identity(), Quaternion::Identity());
        const std::uint32_t c = Add(pair.model, type, {0, 1}, type == 13 ? 0.0f : 1.0f);
        pair.Q(1) = twisted;
        pair.model.GetConstraints()[c]->ResetLambda();
        pair.model.GetConstraints()[c]->solvePositionConstraint(pair.model);
        EXPECT_LT(TwistAngle(pair.Q(0), pair.Q(1)), 0.001f) << type;
        EXPECT_GT(TwistAngle(Quaternion::Identity(), pair.Q(0)), 0.05f) << "both turned, " << type;
        EXPECT_NEAR(pair.Q(0).norm(), 1.0f, 1e-6f);
        EXPECT_NEAR(pair.Q(1).norm(), 1.0f, 1e-6f);
    }
}

TEST(RodConstraints, FixedOrientationsAreNotWritten)
{
    ElastonPair pair(Quaternion::Identity(), Quaternion::Identity(), 0.0f);
    const std::uint32_t c = Add(pair.model, 11, {0, 1});
    const Quaternion twisted(Eigen::AngleAxisf(0.2f, Vector3::UnitZ()));
    pair.Q(1) = twisted;
    pair.model.GetConstraints()[c]->solvePositionConstraint(pair.model);
    EXPECT_EQ(pair.Q(0).coeffs(), Quaternion::Identity().coeffs());
    EXPECT_EQ(pair.Q(1).coeffs(), twisted.coeffs());
}

TEST(RodConstraints, StretchShearBringsEdgeAndDirectorTogether)
{
    ParticleSimulationModel model;
    model.AddParticle(Vector3(0, 0, 0), Vector3::Zero(), 1.0f, Vector3::Zero(), 0);
    model.AddParticle(Vector3(0, 0, 1), Vector3::Zero(), 1.0f, Vector3::Zero(), 0);
    const std::uint32_t c = Add(model, 3, {0, 0, 1});
    const std::uint32_t o = model.GetConstraints()[c]->m_orientations[0];
    model.GetOrientations().rotations_[o] = Quaternion(Eigen::AngleAxisf(0.3f, Vector3::UnitX()));
    for (int pass = 0; pass < 200; ++pass)
    {
        model.GetConstraints()[c]->solvePositionConstraint(model);
    }
    const Vector3 edge = model.GetParticles().positions_[1] - model.GetParticles().positions_[0];
    const Vector3 director = ThirdDirector(model.GetOrientations().rotations_[o]);
    EXPECT_NEAR(edge.norm(), 1.0f, 1e-3f);
    EXPECT_LT((edge.normalized() - director).norm(), 1e-3f);
    const float edgeAngle = std::acos(std::clamp(edge.normalized().z(), -1.0f, 1.0f));
    EXPECT_GT(edgeAngle, 0.01f) << "they meet between the two";
    EXPECT_LT(edgeAngle, 0.29f);

    model.GetOrientations().inverseInertias_[o] = 0.0f;
    const Quaternion fixed = model.GetOrientations().rotations_[o] = Quaternion::Identity();
    model.GetConstraints()[c]->solvePositionConstraint(model);
    EXPECT_EQ(model.GetOrientations().rotations_[o].coeffs(), fixed.coeffs());
}

TEST(RodConstraints, ElastonStretchShearVariantsKeepTheEdge)
{
    for (const std::int32_t type : {10, 12, 14, 17})
    {
        ParticleSimulationModel model;
        const Quaternion q = Quaternion::Identity();
        for (int i = 0; i < 3; ++i)
        {
            model.AddElaston(Vector3(0, 0, float(i)), Vector3::Zero(), 1.0f, Vector3::Zero(), 0, q, Vector3::Zero(),
                             Vector3::Ones(), false);
        }
        const std::uint32_t c =
            type == 10 || type == 12 ? Add(model, type, {0, 1, 2}, type == 12 ? 0.0f : 1.0f) : Add(model, type, {0, 1});
        model.GetParticles().positions_[1] = Vector3(0, 0, 1.5f);
        for (int pass = 0; pass < 50; ++pass)
        {
            model.GetConstraints()[c]->solvePositionConstraint(model);
        }
        const float length = (model.GetParticles().positions_[1] - model.GetParticles().positions_[0]).norm();
        EXPECT_NEAR(length, 1.0f, 0.05f) << type;
        for (const Quaternion& rotation : model.GetOrientations().rotations_)
        {
            EXPECT_NEAR(rotation.norm(), 1.0f, 1e-5f) << type;
        }
    }
}

} // namespace RodConstraintTests
