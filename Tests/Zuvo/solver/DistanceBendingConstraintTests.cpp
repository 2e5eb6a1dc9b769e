// Stiffness rules of the constraint family and the distance and bending projections.
#include "Zuvo/solver/BendingConstraints.h"
#include "Zuvo/solver/DistanceConstraints.h"
#include "Zuvo/solver/ElastonConstraints.h"
#include "Zuvo/solver/ParticleSimulationModel.h"
#include "Zuvo/solver/RodConstraints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace DistanceBendingConstraintTests
{

using namespace Zantiv::Zuvo::PBD;

// A model with particles at the given points, all of inverse mass 1 unless said otherwise.
struct Fixture
{
    explicit Fixture(std::initializer_list<Vector3> points)
    {
        for (const Vector3& x : points)
        {
            model.AddParticle(x, Vector3::Zero(), 1.0f, Vector3::Zero(), 0);
        }
    }
    Vector3& X(std::uint32_t i) { return model.GetParticles().positions_[i]; }

    ParticleSimulationModel model;
    const std::uint32_t ids[4] = {0, 1, 2, 3};
};

TEST(ConstraintStiffness, IterationStiffnessCorrectsForThePassCount)
{
    const struct
    {
        float stiffness;
        std::uint32_t passes;
        float expected;
    } cases[] = {{0.5f, 5, 0.129449f}, {1.0f, 5, 1.0f}, {2.0f, 5, 1.0f}, {0.0f, 5, 0.0f}, {-1.0f, 5, 0.0f},
                 {0.5f, 1, 0.5f},      {0.5f, 0, 1.0f}, {1.0f, 0, 1.0f}, {0.0f, 0, 0.0f}, {-3.0f, 0, 0.0f}};
    for (const auto& c : cases)
    {
        const float k = IterationStiffness(c.stiffness, c.passes);
        EXPECT_FALSE(std::isnan(k));
        EXPECT_NEAR(k, c.expected, 1e-6f) << c.stiffness << " over " << c.passes;
    }
}

TEST(ConstraintStiffness, FamiliesStoreStiffnessByTheirRules)
{
    const Vector3 s(0.2f, 0.9f, 0.9f);
    StretchShearConstraint positionBased;
    positionBased.SetStiffness(s, 5);
    EXPECT_EQ(positionBased.GetStiffness(), Vector3::Constant(0.2f));

    CompliantStretchShearConstraint compliant;
    compliant.SetStiffness(s, 5);
    EXPECT_EQ(compliant.GetStiffness(), s);
    EXPECT_TRUE(compliant.m_compliance.isApprox(Vector3(0.1f, 1.0f / 45.0f, 1.0f / 45.0f)));
    compliant.m_lambda = Vector3(3, -4, 0);
    EXPECT_FLOAT_EQ(compliant.GetLambda(), 5.0f);
    compliant.ResetLambda();
    EXPECT_EQ(compliant.GetLambda(), 0.0f);

    CompliantBendingConstraint bending;
    bending.SetStiffness(Vector3::Constant(2.0f), 5);
    EXPECT_FLOAT_EQ(bending.m_compliance, 0.005f);
    bending.SetStiffness(Vector3::Zero(), 5);
    EXPECT_EQ(bending.m_compliance, 0.0f);

    DistanceConstraint distance;
    distance.SetStiffness(Vector3(0.5f, 0.1f, 0.1f), 5);
    EXPECT_EQ(distance.GetStiffness(), Vector3::Constant(0.5f));
    EXPECT_EQ(distance.GetLambda(), 0.0f);
}

TEST(DistanceConstraint, ProjectionHalvesTheExcessWithHalfStiffness)
{
    const struct
    {
        float w0;
        Vector3 x0;
        Vector3 expected0;
        Vector3 expected1;
    } cases[] = {
        {1.0f, Vector3(0, 0, 0), Vector3(0.25f, 0, 0), Vector3(1.75f, 0, 0)},
        {0.0f, Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(1.5f, 0, 0)},
    };
    for (const auto& c : cases)
    {
        Fixture f({c.x0, Vector3(1, 0, 0)});
        f.model.GetParticles().inverseMasses_[0] = c.w0;
        DistanceConstraint constraint;
        constraint.initConstraint(f.model, f.ids, Vector3::Constant(0.5f), 1);
        f.X(1) = Vector3(2, 0, 0);
        EXPECT_TRUE(constraint.solvePositionConstraint(f.model));
        EXPECT_TRUE(f.X(0).isApprox(c.expected0)) << f.X(0).transpose();
        EXPECT_TRUE(f.X(1).isApprox(c.expected1)) << f.X(1).transpose();
    }
}

TEST(DistanceConstraint, DegenerateCases)
{
    Fixture coincident({Vector3(0, 0, 0), Vector3(1, 0, 0)});
    DistanceConstraint constraint;
    constraint.initConstraint(coincident.model, coincident.ids, Vector3::Ones(), 1);
    coincident.X(1) = Vector3::Zero();
    constraint.solvePositionConstraint(coincident.model);
    EXPECT_TRUE(coincident.X(0).isApprox(Vector3(-0.5f, 0, 0)));
    EXPECT_TRUE(coincident.X(1).isApprox(Vector3(0.5f, 0, 0)));

    Fixture immovable({Vector3(0, 0, 0), Vector3(1, 0, 0)});
    constraint.initConstraint(immovable.model, immovable.ids, Vector3::Ones(), 1);
    immovable.model.GetParticles().inverseMasses_.assign(2, 0.0f);
    immovable.X(1) = Vector3(3, 0, 0);
    EXPECT_FALSE(constraint.solvePositionConstraint(immovable.model));
    EXPECT_EQ(immovable.X(1), Vector3(3, 0, 0));
}

TEST(CompliantDistanceConstraint, ComplianceLeavesAResidualProportionalToTheMultiplier)
{
    const struct
    {
        float stiffness;
        float length;
        float lambda;
    } cases[] = {{0.0f, 1.0f, 0.5f}, {1.0f, 4.0f / 3.0f, 1.0f / 3.0f}};
    for (const auto& c : cases)
    {
        Fixture f({Vector3(0, 0, 0), Vector3(1, 0, 0)});
        CompliantDistanceConstraint constraint;
        constraint.initConstraint(f.model, f.ids, Vector3::Constant(c.stiffness));
        f.X(0) = Vector3(-0.5f, 0, 0);
        f.X(1) = Vector3(1.5f, 0, 0);
        constraint.solvePositionConstraint(f.model);
        EXPECT_NEAR((f.X(1) - f.X(0)).norm(), c.length, 1e-6f);
        EXPECT_NEAR(constraint.GetLambda(), c.lambda, 1e-6f);
        constraint.solvePositionConstraint(f.model);
        constraint.solvePositionConstraint(f.model);
        EXPECT_NEAR((f.X(1) - f.X(0)).norm(), c.length, 1e-5f) << "later passes of the step change nothing";
    }
}

TEST(CompliantDistanceConstraintExtended, StiffnessRescalesTheRestLength)
{
    Fixture f({Vector3(0, 0, 0), Vector3(2, 0, 0)});
    CompliantDistanceConstraintExtended constraint;
    constraint.initConstraint(f.model, f.ids, Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(constraint.m_restLength, 2.0f);
    const struct
    {
        float factor;
        float rest;
    } steps[] = {{1.5f, 3.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {2.0f, 4.0f}};
    for (const auto& step : steps)
    {
        constraint.SetStiffness(Vector3(1, 1, step.factor), 5);
        EXPECT_FLOAT_EQ(constraint.m_restLength, step.rest) << "factor " << step.factor;
    }
    EXPECT_EQ(constraint.GetStiffness(), Vector3(1, 1, 2));
}

TEST(CompliantDistanceConstraintExtended, TensionAndCompressionUseTheirOwnCompliance)
{
    Fixture f({Vector3(0, 0, 0), Vector3(1, 0, 0)});
    CompliantDistanceConstraintExtended constraint;
    constraint.initConstraint(f.model, f.ids, Vector3(0, 1, 1));
    f.X(1) = Vector3(2, 0, 0);
    constraint.solvePositionConstraint(f.model);
    EXPECT_NEAR((f.X(1) - f.X(0)).norm(), 1.0f, 1e-6f) << "hard under tension";

    constraint.ResetLambda();
    f.X(0) = Vector3(0, 0, 0);
    f.X(1) = Vector3(0.4f, 0, 0);
    constraint.solvePositionConstraint(f.model);
    EXPECT_NEAR((f.X(1) - f.X(0)).norm(), 0.4f + 0.6f * 2.0f / 3.0f, 1e-6f) << "compliance 1 under compression";

    Fixture pushed({Vector3(0, 0, 0), Vector3(1, 0, 0)});
    CompliantDistanceConstraintExtended doubled;
    doubled.initConstraint(pushed.model, pushed.ids, Vector3(1, 1, 2));
    doubled.solvePositionConstraint(pushed.model);
    EXPECT_GT((pushed.X(1) - pushed.X(0)).norm(), 1.0f);
}

TEST(BendingConstraint, RightAngleOpensTowardsStraight)
{
    Fixture f({Vector3(-1, 0, 0), Vector3(0, 0, 0), Vector3(1, 0, 0)});
    BendingConstraint constraint;
    ASSERT_TRUE(constraint.initConstraint(f.model, f.ids, Vector3::Ones(), 1));
    EXPECT_FLOAT_EQ(constraint.m_restCosine, -1.0f);
    EXPECT_TRUE(constraint.solvePositionConstraint(f.model));
    EXPECT_EQ(f.X(0), Vector3(-1, 0, 0)) << "a straight line at rest does not move";

    f.X(0) = Vector3(1, 0, 0);
    f.X(2) = Vector3(0, 1, 0);
    const Vector3 u1(1, 0, 0);
    const Vector3 u2(0, 1, 0);
    const float s = -1.0f / (16.0f + 1e-6f);
    constraint.solvePositionConstraint(f.model);
    EXPECT_TRUE(f.X(0).isApprox(u1 + 2 * s * u2, 1e-6f)) << f.X(0).transpose();
    EXPECT_TRUE(f.X(2).isApprox(u2 + 2 * s * u1, 1e-6f));
    EXPECT_TRUE(f.X(1).isApprox(-2 * s * (u1 + u2), 1e-6f));

    f.X(1) = f.X(0);
    EXPECT_FALSE(constraint.solvePositionConstraint(f.model)) << "an edge below 1e-6 is inactive";
}

TEST(CompliantBendingConstraint, MultiplierTurnsTheAngleBack)
{
    Fixture f({Vector3(-1, 0, 0), Vector3(0, 0, 0), Vector3(1, 0, 0)});
    CompliantBendingConstraint constraint;
    ASSERT_TRUE(constraint.initConstraint(f.model, f.ids, Vector3::Zero(), 5));
    f.X(0) = Vector3(-1, 0.5f, 0);
    const float before = (f.X(0) - f.X(1)).normalized().dot((f.X(2) - f.X(1)).normalized());
    constraint.solvePositionConstraint(f.model);
    const float after = (f.X(0) - f.X(1)).normalized().dot((f.X(2) - f.X(1)).normalized());
    EXPECT_LT(after, before);
    EXPECT_NE(constraint.GetLambda(), 0.0f);
}

} // namespace DistanceBendingConstraintTests
