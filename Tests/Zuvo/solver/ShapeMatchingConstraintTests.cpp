// Shape-matching clusters: rigid motion is left alone, deformation is undone, flat clusters need orientations,
// immovable particles stay, and a wrong id count is a programming error.
#include "Tests/Support/CheckRecorder.h"
#include "Zuvo/solver/ParticleSimulationModel.h"
#include "Zuvo/solver/ShapeMatchingConstraints.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ShapeMatchingConstraintTests
{

using namespace Zantiv::Zuvo::PBD;

const Vector3 Tetrahedron[4] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0.2f, 0.3f, 1)};
const Vector3 Square[4] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)};

// Four particles (Elastons when asked, rotated by `rotation`) and one cluster of the type over them.
struct Cluster
{
    Cluster(std::int32_t type, const Vector3 (&points)[4], bool elastons, float firstMass = 1.0f)
    {
        for (int i = 0; i < 4; ++i)
        {
            const float mass = i == 0 ? firstMass : 1.0f;
            if (elastons)
            {
                const Quaternion q(Eigen::AngleAxisf(0.3f * float(i), Vector3(0, 1, 1).normalized()));
                model.AddElaston(points[i], Vector3::Zero(), mass, Vector3::Zero(), 0, q, Vector3::Zero(),
                                 Vector3::Constant(0.5f), false);
            }
            else
            {
                model.AddParticle(points[i], Vector3::Zero(), mass, Vector3::Zero(), 0);
            }
        }
        const std::uint32_t ids[4] = {0, 1, 2, 3};
        model.AddConstraint(type, ids, Vector3::Constant(1.0f), 1);
    }

    void Solve()
    {
        for (auto& constraint : model.GetConstraints())
        {
            ASSERT_TRUE(constraint->solvePositionConstraint(model));
        }
    }

    Vector3& X(int i) { return model.GetParticles().positions_[i]; }
    ParticleSimulationModel model;
};

float Distance(const Vector3& a, const Vector3& b)
{
    return (a - b).norm();
}

TEST(ShapeMatchingConstraints, RigidMotionIsLeftAlone)
{
    const Eigen::AngleAxisf turn(0.7f, Vector3(1, 2, 3).normalized());
    for (const bool elastons : {false, true})
    {
        const std::int32_t type = elastons ? 16 : 15;
        Cluster cluster(type, Tetrahedron, elastons);
        auto& rotations = cluster.model.GetOrientations().rotations_;
        for (int i = 0; i < 4; ++i)
        {
            cluster.X(i) = turn * cluster.X(i) + Vector3(3, -1, 2);
        }
        for (Quaternion& q : rotations)
        {
            q = Quaternion(turn) * q;
        }
        const auto positions = cluster.model.GetParticles().positions_;
        const auto orientations = rotations;
        cluster.Solve();
        cluster.Solve();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_LT(Distance(cluster.X(i), positions[i]), 1e-4f) << type << " particle " << i;
        }
        for (std::size_t o = 0; o < orientations.size(); ++o)
        {
            EXPECT_LT(std::abs(std::abs(rotations[o].dot(orientations[o])) - 1.0f), 1e-5f) << "orientation " << o;
        }
    }
}

TEST(ShapeMatchingConstraints, FullStiffnessRestoresTheRestShape)
{
    for (const bool elastons : {false, true})
    {
        Cluster cluster(elastons ? 16 : 15, Tetrahedron, elastons);
        cluster.X(3) += Vector3(0.3f, -0.2f, 0.4f);
        cluster.X(1) += Vector3(0.0f, 0.25f, 0.0f);
        cluster.Solve();
        // Without orientations the plain cluster lands on its goals exactly; the Elaston fit is pulled by the
        // orientations as well, so the shape comes back after a few passes.
        for (int pass = 0; elastons && pass < 20; ++pass)
        {
            cluster.Solve();
        }
        for (int i = 0; i < 4; ++i)
        {
            for (int j = i + 1; j < 4; ++j)
            {
                EXPECT_NEAR(Distance(cluster.X(i), cluster.X(j)), Distance(Tetrahedron[i], Tetrahedron[j]), 2e-3f)
                    << elastons << ": " << i << "-" << j;
            }
        }
    }
}

TEST(ShapeMatchingConstraints, FlatClustersNeedOrientations)
{
    try
    {
        Cluster plain(15, Square, false);
        ADD_FAILURE() << "a flat cluster of plain particles was accepted";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Constraint initialization failed.");
    }
    Cluster elastons(16, Square, true);
    EXPECT_EQ(elastons.model.GetConstraints().size(), 1u);
    elastons.X(2) += Vector3(0, 0, 0.5f);
    elastons.Solve();
    EXPECT_LT(elastons.X(2).z(), 0.5f);
    EXPECT_TRUE(elastons.X(2).allFinite());
}

TEST(ShapeMatchingConstraints, ImmovableParticlesStay)
{
    for (const bool elastons : {false, true})
    {
        Cluster cluster(elastons ? 16 : 15, Tetrahedron, elastons, 0.0f);
        const Quaternion firstRotation = cluster.model.GetOrientations().rotations_.empty()
                                             ? Quaternion::Identity()
                                             : cluster.model.GetOrientations().rotations_[0];
        cluster.X(2) += Vector3(0.5f, 0.5f, 0.0f);
        cluster.Solve();
        EXPECT_EQ(cluster.X(0), Tetrahedron[0]);
        EXPECT_GT(Distance(cluster.X(2), Tetrahedron[2] + Vector3(0.5f, 0.5f, 0.0f)), 1e-3f);
        if (elastons)
        {
            EXPECT_EQ(cluster.model.GetOrientations().rotations_[0].coeffs(), firstRotation.coeffs());
        }
    }
}

TEST(ShapeMatchingConstraints, AWrongIdCountIsAProgrammingError)
{
    const Zantiv::Testing::CheckRecorder checks;
    ParticleSimulationModel model;
    for (const Vector3& point : Tetrahedron)
    {
        model.AddParticle(point, Vector3::Zero(), 1.0f, Vector3::Zero(), 0);
    }
    const std::uint32_t ids[3] = {0, 1, 2};
    ShapeMatchingConstraint4 plain;
    ElastonShapeMatchingConstraint4 elaston;
    const Zantiv::Span<const std::uint32_t> three(ids, 3);
    EXPECT_THROW(plain.initConstraint(model, three, Vector3::Ones(), 1), std::logic_error);
    try
    {
        elaston.initConstraint(model, three, Vector3::Ones(), 1);
        ADD_FAILURE();
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "particleIds.size() == int( m_bodies.size() )");
    }
    EXPECT_EQ(checks.Count(), 2u);
    EXPECT_EQ(checks.LastCondition(), "particleIds.size() == int( m_bodies.size() )");
}

} // namespace ShapeMatchingConstraintTests
