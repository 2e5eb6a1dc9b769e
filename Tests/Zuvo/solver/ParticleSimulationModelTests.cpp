// The particle model: slot reuse, orientations, rod edge orientations, colouring and removal.
#include "Zuvo/solver/ParticleSimulationModel.h"
#include "Zuvo/solver/RodKernels.h"

#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace ParticleSimulationModelTests
{

using namespace Zantiv::Zuvo::PBD;

std::uint32_t AddAt(ParticleSimulationModel& model, const Vector3& x, float mass = 1.0f)
{
    return model.AddParticle(x, Vector3::Zero(), mass, Vector3::Zero(), 0);
}

std::uint32_t AddElastonAt(ParticleSimulationModel& model, const Vector3& x, const Vector3& inertia = Vector3::Ones())
{
    return model.AddElaston(x, Vector3::Zero(), 1.0f, Vector3::Zero(), 0, Quaternion::Identity(), Vector3::Zero(),
                            inertia, false);
}

std::uint32_t Add(ParticleSimulationModel& model, std::int32_t type, std::initializer_list<std::uint32_t> ids)
{
    std::uint32_t array[4] = {0, 0, 0, 0};
    std::copy(ids.begin(), ids.end(), array);
    return model.AddConstraint(type, array, Vector3::Ones(), 5);
}

TEST(ParticleSimulationModel, NewObjectsTakeTheLowestFreeSlot)
{
    ParticleSimulationModel model;
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(AddAt(model, Vector3(float(i), 0, 0)), std::uint32_t(i));
    }
    const std::uint32_t elaston = 3;
    model.RemoveParticle(elaston);
    EXPECT_EQ(AddElastonAt(model, Vector3(9, 9, 9)), 3u);
    EXPECT_EQ(model.GetParticles().Size(), 6u) << "no growth";
    EXPECT_EQ(model.GetParticles().previousPositions_[3], Vector3(9, 9, 9));
    EXPECT_NE(model.GetOrientationIndex(3), NoOrientation);

    model.RemoveParticle(3);
    EXPECT_FALSE(model.IsValidOrientation(0)) << "the Elaston's orientation goes with it";
    EXPECT_EQ(AddAt(model, Vector3::Zero()), 3u);
    EXPECT_EQ(model.GetOrientationIndex(3), NoOrientation);
    EXPECT_FALSE(model.GetParticles().ellipsoidFlags_[3]);
    EXPECT_EQ(AddAt(model, Vector3::Zero()), 6u);

    model.Clear();
    EXPECT_EQ(model.GetParticles().Size(), 0u);
    EXPECT_EQ(AddAt(model, Vector3::Zero()), 0u);
}

TEST(ParticleSimulationModel, MassesAndInertiasAreInverted)
{
    ParticleSimulationModel model;
    EXPECT_EQ(model.GetParticles().inverseMasses_[AddAt(model, Vector3::Zero(), 0.0f)], 0.0f);
    EXPECT_EQ(model.GetParticles().inverseMasses_[AddAt(model, Vector3::Zero(), 4.0f)], 0.25f);
    const struct
    {
        Vector3 moments;
        float inverse;
    } cases[] = {{Vector3(1, 2, 3), 0.5f}, {Vector3(0, 0, 0), 0.0f}, {Vector3(2, 2, 2), 0.5f}};
    for (const auto& c : cases)
    {
        const std::uint32_t id = model.AddOrientation(Quaternion::Identity(), Vector3::Zero(), c.moments);
        EXPECT_FLOAT_EQ(model.GetOrientations().inverseInertias_[id], c.inverse);
    }
}

TEST(ParticleSimulationModel, ColouringSeparatesConstraintsSharingAParticle)
{
    ParticleSimulationModel model;
    for (int i = 0; i < 4; ++i)
    {
        AddAt(model, Vector3(float(i), 0, 0));
    }
    Add(model, 0, {0, 1});
    Add(model, 0, {1, 2});
    Add(model, 0, {2, 3});
    model.InitConstraintGroups();
    const std::vector<std::vector<std::uint32_t>> expected = {{0, 2}, {1}};
    EXPECT_EQ(model.GetConstraintGroups(), expected);
    EXPECT_TRUE(model.GroupsInitialized());

    model.RemoveConstraint(1);
    EXPECT_FALSE(model.GroupsInitialized());
    Add(model, 0, {0, 3});
    model.InitConstraintGroups();
    const std::vector<std::vector<std::uint32_t>> regrouped = {{0, 2}, {1}};
    EXPECT_EQ(model.GetConstraintGroups(), regrouped) << "the new constraint took slot 1";

    Zantiv::Zuvo::IdSet constrained;
    model.GetConstrainedParticles(constrained);
    EXPECT_EQ(constrained.count, 4u);
}

TEST(ParticleSimulationModel, EdgeOrientationsAreSharedAndReleasedWithTheirLastConstraint)
{
    ParticleSimulationModel model;
    for (int i = 0; i < 3; ++i)
    {
        AddAt(model, Vector3(0, 0, float(i)));
    }
    const std::uint32_t first = Add(model, 3, {0, 1, 2});
    const std::uint32_t second = Add(model, 3, {0, 1, 2});
    const std::uint32_t orientation = model.GetConstraints()[first]->m_orientations[0];
    EXPECT_EQ(model.GetConstraints()[second]->m_orientations[0], orientation);
    EXPECT_TRUE(model.GetOrientations().rotations_[orientation].isApprox(Quaternion::Identity()))
        << "an edge along +z gets the identity";

    model.RemoveConstraint(first);
    EXPECT_TRUE(model.IsValidOrientation(orientation));
    model.RemoveConstraint(second);
    EXPECT_FALSE(model.IsValidOrientation(orientation));
    EXPECT_EQ(model.GetEdgeOrientation(0, 1, 2), orientation) << "a new orientation is made in the freed slot";
}

TEST(ParticleSimulationModel, RodEdgesCarryTheirRestRotationAlong)
{
    ParticleSimulationModel model;
    AddAt(model, Vector3(0, 0, 0));
    AddAt(model, Vector3(1, 0, 0));
    AddAt(model, Vector3(1, 1, 0));
    const std::uint32_t firstEdge = model.GetEdgeOrientation(0, 0, 1);
    const Quaternion& q0 = model.GetOrientations().rotations_[firstEdge];
    EXPECT_TRUE(ThirdDirector(q0).isApprox(Vector3(1, 0, 0), 1e-5f)) << "from (0, 0, 1) to the edge";

    const std::uint32_t secondEdge = model.GetEdgeOrientation(0, 1, 2);
    const Quaternion& q1 = model.GetOrientations().rotations_[secondEdge];
    EXPECT_TRUE(ThirdDirector(q1).isApprox(Vector3(0, 1, 0), 1e-5f));
    EXPECT_NEAR(q1.norm(), 1.0f, 1e-6f);
}

TEST(ParticleSimulationModel, CoincidentParticlesGiveAUnitEdgeOrientation)
{
    ParticleSimulationModel model;
    AddAt(model, Vector3(1, 2, 3));
    AddAt(model, Vector3(1, 2, 3));
    const Quaternion& q = model.GetOrientations().rotations_[model.GetEdgeOrientation(0, 0, 1)];
    EXPECT_TRUE(q.isApprox(Quaternion::Identity())) << q.coeffs().transpose();
}

TEST(ParticleSimulationModel, RefusesUnknownTypesAndFailedInitialisations)
{
    ZuvoTesting::LogCapture log;
    ParticleSimulationModel model;
    AddAt(model, Vector3(0, 0, 0));
    AddAt(model, Vector3(1, 0, 0));
    const struct
    {
        std::int32_t type;
        const char* error;
    } cases[] = {{2, "Requested creation of unknown constraint type."},
                 {18, "Requested creation of unknown constraint type."},
                 {11, "Constraint initialization failed."},
                 {14, "Constraint initialization failed."},
                 {17, "Constraint initialization failed."}};
    for (const auto& c : cases)
    {
        try
        {
            Add(model, c.type, {0, 1});
            ADD_FAILURE() << c.type;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), c.error) << c.type;
        }
    }
    EXPECT_TRUE(model.GetConstraints().empty());
    EXPECT_TRUE(log.Has(2, "Constraint initialization failed"));
    EXPECT_TRUE(log.Has(2, "Requested creation of unknown constraint type"));
}

} // namespace ParticleSimulationModelTests
