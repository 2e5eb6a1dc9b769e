// Engine 0: descriptions in and out, constraint creation checks, the engine base's batches, and drawing.
#include "Zuvo/solver/DistanceConstraints.h"
#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/PBDSolver.h"

#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

namespace PBDSolverTests
{

using namespace ZuvoTesting;
using Zantiv::Zuvo::IdSet;
using Zantiv::Zuvo::PBDSolver;

constexpr std::uint32_t AllParticleFields = ParticleInformation_All;

std::string ErrorOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "";
}

// Creates the descriptions in order and returns their ids.
IdSet CreateAll(PBDSolver& engine, const std::vector<Zuvo_ParticleDescription>& descriptions, std::uint32_t mask,
                Zuvo_GlobalId* ids = nullptr)
{
    std::vector<std::uint32_t> indices(descriptions.size());
    std::iota(indices.begin(), indices.end(), 0u);
    return engine.CreateParticles(descriptions.data(), indices, mask, ids);
}

std::uint32_t CreateConstraint(PBDSolver& engine, const Zuvo_ConstraintDescription& description, std::uint32_t mask)
{
    return engine.CreateConstraints(&description, {0}, mask, nullptr)[0];
}

TEST(PBDSolver, ParticleDescriptionsRoundTrip)
{
    LogCapture log;
    PBDSolver engine;
    Zuvo_ParticleDescription elaston = Particle(1, 2, 3, 2.0f);
    elaston.type = ParticleType_PBD_ElastonEllipsoid;
    elaston.v = V3(4, 5, 6);
    elaston.collisionGroup = 9;
    elaston.rotation = Zuvo_Quaternion{{0, 0, 0.6f, 0.8f}};
    elaston.angularVelocity = V3(0, 1, 0);
    elaston.inertiaMoment = V3(2, 4, 6);
    Zuvo_GlobalId ids[3] = {};
    const IdSet created = CreateAll(engine, {Particle(0, 0, 0), elaston, Particle(7, 7, 7)},
                                    AllParticleFields & ~ParticleInformation_Mass, ids);
    EXPECT_EQ(created.ranges, (std::vector<std::uint32_t>{0, 3}));
    EXPECT_EQ(ids[1], 1u);

    Zuvo_ParticleDescription read{};
    read.rotation = Zuvo_Quaternion{{9, 9, 9, 9}};
    ASSERT_TRUE(engine.GetDescription(0, read, AllParticleFields));
    EXPECT_EQ(read.mass, 0.0f) << "no Mass bit: immovable";
    EXPECT_EQ(engine.GetInverseMass(0), 0.0f);
    EXPECT_EQ(read.type, ParticleType_PBD_Particle);
    EXPECT_EQ(read.rotation[0], 9.0f) << "a plain particle leaves the rotation alone";
    EXPECT_EQ(engine.GetRotation(0)[3], 1.0f);

    ASSERT_TRUE(engine.GetDescription(1, read, AllParticleFields));
    EXPECT_EQ(read.type, ParticleType_PBD_ElastonEllipsoid);
    EXPECT_EQ(read.collisionGroup, 9u);
    EXPECT_EQ(read.v[2], 6.0f);
    EXPECT_EQ(read.rotation[2], 0.6f);
    EXPECT_EQ(read.rotation[3], 0.8f);
    EXPECT_EQ(read.inertiaMoment[0], 4.0f);
    EXPECT_EQ(read.inertiaMoment[1], 4.0f);
    EXPECT_EQ(read.inertiaMoment[2], 4.0f);
    EXPECT_TRUE(log.Records().empty());
}

TEST(PBDSolver, ParticleCreationRefusesUnknownTypesAndBadMasses)
{
    LogCapture log;
    PBDSolver engine;
    Zuvo_ParticleDescription sphere = Particle(0, 0, 0);
    sphere.type = ParticleType_CollisionSphere;
    EXPECT_EQ(ErrorOf([&] { CreateAll(engine, {sphere}, AllParticleFields); }),
              "Requested creation of unknown particle type.");
    for (const float mass : {-1.0f, std::nanf("")})
    {
        EXPECT_EQ(ErrorOf([&] { CreateAll(engine, {Particle(0, 0, 0, mass)}, AllParticleFields); }),
                  "Invalid particle mass.");
    }
    EXPECT_FALSE(engine.ContainsParticle(0));

    Zuvo_ParticleDescription elaston = Particle(0, 0, 0);
    elaston.type = ParticleType_PBD_Elaston;
    elaston.rotation = Zuvo_Quaternion{{1, 0, 0, 0}};
    CreateAll(engine, {elaston}, ParticleInformation_Type);
    EXPECT_EQ(engine.GetRotation(0)[3], 1.0f) << "no Rotation bit: identity";

    Zuvo_ParticleDescription update = Particle(5, 5, 5, -2.0f);
    EXPECT_FALSE(engine.SetDescription(0, update, ParticleInformation_Position | ParticleInformation_Mass));
    EXPECT_EQ(engine.GetPosition(0)[0], 0.0f) << "a refused update changes nothing";
    EXPECT_TRUE(log.Has(2, "Invalid particle mass: -2"));
}

TEST(PBDSolver, DeadIdsAreReportedNotRead)
{
    LogCapture log;
    PBDSolver engine;
    CreateAll(engine, {Particle(1, 1, 1)}, AllParticleFields);
    engine.RemoveParticles(IdSet(0));
    IdSet first;
    first.Insert(0);
    engine.RemoveParticles(first);
    const Zuvo_Vector3 position = engine.GetPosition(0);
    EXPECT_EQ(position[0], 0.0f);
    engine.SetVelocity(0, V3(1, 1, 1));
    EXPECT_EQ(engine.GetInverseMass(7), 0.0f);
    Zuvo_ParticleDescription read{};
    EXPECT_FALSE(engine.GetDescription(0, read, AllParticleFields));
    EXPECT_EQ(log.Count(3, "Invalid particle id: 0"), 3);
    EXPECT_EQ(log.Count(3, "Invalid particle id: 7"), 1);
}

TEST(PBDSolver, ConstraintCreationChecksIdsAndFillsDefaults)
{
    LogCapture log;
    PBDSolver engine;
    CreateAll(engine, {Particle(0, 0, 0), Particle(1, 0, 0), Particle(2, 0, 0)}, AllParticleFields);
    const std::uint32_t c = CreateConstraint(engine, Constraint(ConstraintType_PBD_Bending, {0, 1, 2}, 0.3f),
                                             ConstraintInformation_ParticleIds);
    Zuvo_ConstraintDescription read{};
    ASSERT_TRUE(engine.GetDescription(c, read, ConstraintInformation_All));
    EXPECT_EQ(read.type, ConstraintType_PBD_Distance);
    EXPECT_EQ(read.stiffness[0], 1.0f);
    EXPECT_EQ(read.particleIds[1], 1u);

    const struct
    {
        Zuvo_ConstraintDescription description;
        std::uint32_t mask;
        const char* error;
    } cases[] = {
        {Constraint(ConstraintType_PBD_Distance, {0, 1}), ConstraintInformation_Type,
         "Requested creation of constraint without particle ids."},
        {Constraint(ConstraintType_PBD_Distance, {0, 1u << 30 | 1}), ConstraintInformation_All,
         "Requested creation of constraint with particle ids in different solvers."},
        {Constraint(ConstraintType_PBD_Distance, {99, 1u << 30}), ConstraintInformation_All,
         "Requested creation of constraint with particle ids in different solvers."},
        {Constraint(ConstraintType_PBD_Distance, {0, 5}), ConstraintInformation_All,
         "Requested creation of constraint with invalid particle ids."},
        {Constraint(ConstraintType_ColliderCapsule, {0, 1}), ConstraintInformation_All,
         "Requested creation of unknown constraint type."},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ErrorOf([&] { CreateConstraint(engine, c.description, c.mask); }), c.error);
    }
    EXPECT_TRUE(log.Has(2, "Requested creation of constraint with invalid particle ids"));
    EXPECT_FALSE(engine.ContainsConstraint(1));
}

TEST(PBDSolver, ConstraintUpdatesChangeOnlyTheStiffness)
{
    LogCapture log;
    PBDSolver engine;
    CreateAll(engine, {Particle(0, 0, 0), Particle(1, 0, 0)}, AllParticleFields);
    const std::uint32_t c =
        CreateConstraint(engine, Constraint(ConstraintType_PBD_Distance, {0, 1}, 0.5f), ConstraintInformation_All);
    Zuvo_ConstraintDescription update = Constraint(ConstraintType_PBD_Distance, {0, 1}, 0.25f);
    EXPECT_TRUE(engine.SetDescription(c, update, ConstraintInformation_All));
    update.type = ConstraintType_XPBD_Distance;
    update.stiffness = V3(0.75f, 0.75f, 0.75f);
    EXPECT_FALSE(engine.SetDescription(c, update, ConstraintInformation_All));
    update.type = ConstraintType_PBD_Distance;
    update.particleIds[1] = 0;
    EXPECT_FALSE(engine.SetDescription(c, update, ConstraintInformation_All));
    Zuvo_ConstraintDescription read{};
    engine.GetDescription(c, read, ConstraintInformation_Stiffness);
    EXPECT_EQ(read.stiffness[0], 0.25f);
    EXPECT_TRUE(log.Has(2, "Changing constraint type for existing constraints is not supported"));
    EXPECT_TRUE(log.Has(2, "Changing particle ids for existing constraints is not supported"));
}

TEST(PBDSolver, ParametersReachTheControllerAndNewConstraints)
{
    PBDSolver engine;
    Zuvo_SolverParams parameters{5, 5, 5, 600.0f, 1e-6f, 0.1f, 100.0f, 1.0f, false, 0.3f, 0.4f};
    parameters.positionIterCount = 10;
    engine.SetParameters(parameters);
    EXPECT_EQ(engine.GetController().m_maxSpeed, 600.0f);
    CreateAll(engine, {Particle(0, 0, 0), Particle(1, 0, 0)}, AllParticleFields);
    const std::uint32_t c =
        CreateConstraint(engine, Constraint(ConstraintType_PBD_Distance, {0, 1}, 0.5f), ConstraintInformation_All);
    const auto& constraint =
        static_cast<const Zantiv::Zuvo::PBD::DistanceConstraint&>(*engine.GetModel().GetConstraints()[c]);
    EXPECT_FLOAT_EQ(constraint.m_iterationStiffness, 1.0f - std::pow(0.5f, 0.1f));
    Zuvo_ParticleDescription read{};
    engine.GetDescription(0, read,
                          ParticleInformation_FrictionCoefficient | ParticleInformation_RestitutionCoefficient);
    EXPECT_EQ(read.frictionCoefficient, 0.3f);
    EXPECT_EQ(read.restitutionCoefficient, 0.4f);
}

TEST(PBDSolver, RemovalRefusesConstrainedParticlesBeforeRemovingAny)
{
    LogCapture log;
    PBDSolver engine;
    CreateAll(engine, {Particle(0, 0, 0), Particle(1, 0, 0), Particle(2, 0, 0)}, AllParticleFields);
    CreateConstraint(engine, Constraint(ConstraintType_PBD_Distance, {1, 2}), ConstraintInformation_All);
    IdSet all;
    all.InsertRange(0, 3);
    EXPECT_EQ(ErrorOf([&] { engine.RemoveParticles(all); }), "Requested removal of a constrained particle.");
    EXPECT_TRUE(engine.ContainsParticle(0)) << "nothing removed";
    EXPECT_TRUE(log.Has(2, "Requested removal of a constrained particle"));

    IdSet constraints;
    constraints.Insert(0);
    engine.RemoveConstraints(constraints);
    engine.RemoveParticles(all);
    EXPECT_FALSE(engine.ContainsParticle(0));
    EXPECT_FALSE(engine.ContainsParticle(2));
}

TEST(PBDSolver, SelectionAndUpdateWorkThroughDescriptions)
{
    PBDSolver engine;
    CreateAll(engine, {Particle(0, 0, 0), Particle(1, 0, 0), Particle(2, 0, 0), Particle(3, 0, 0)}, AllParticleFields);
    IdSet all;
    all.InsertRange(0, 4);
    const IdSet far = engine.SelectParticles(
        all, [](const Zuvo_ParticleDescription& d) { return d.x[0] > 1.5f; }, ParticleInformation_Position);
    EXPECT_EQ(far.ranges, (std::vector<std::uint32_t>{2, 4}));
    engine.UpdateParticles(
        far,
        [](Zuvo_ParticleDescription& d)
        {
            d.x[1] = 5.0f;
            d.v[1] = 7.0f;
        },
        ParticleInformation_Position);
    EXPECT_EQ(engine.GetPosition(3)[1], 5.0f);
    EXPECT_EQ(engine.GetVelocity(3)[1], 0.0f) << "only masked fields are written";
    EXPECT_EQ(engine.GetPreviousPosition(3)[1], 0.0f) << "updates do not reset the previous position";

    std::vector<Zuvo_ParticleDescription> out(2);
    engine.GetParticleDescriptions(far, out.data(), ParticleInformation_Id);
    EXPECT_EQ(out[0].id, 2u);
    EXPECT_EQ(out[1].id, 3u);
}

// Records drawing calls.
class RecordingVisualizer : public Zantiv::Zuvo::IVisualizer
{
public:
    void SetColor(const Zuvo_Vector3& color) override { colors.push_back(color); }
    void DrawLines(const Zuvo_Vector3* points, unsigned count, bool closed) override
    {
        strips.emplace_back(points, points + count);
        closedFlags.push_back(closed);
    }
    std::vector<Zuvo_Vector3> colors;
    std::vector<std::vector<Zuvo_Vector3>> strips;
    std::vector<bool> closedFlags;
};

TEST(PBDSolver, DrawsParticlesAndConstraintsColouredByStrain)
{
    PBDSolver engine;
    CreateAll(engine, {Particle(0, 0, 0), Particle(1, 0, 0)}, AllParticleFields);
    const std::uint32_t c =
        CreateConstraint(engine, Constraint(ConstraintType_XPBD_Distance, {0, 1}), ConstraintInformation_All);
    static_cast<Zantiv::Zuvo::PBD::CompliantDistanceConstraint&>(*engine.GetModel().GetConstraints()[c]).m_lambda =
        -3.0f;
    Zuvo_VisualizerSettings settings{};
    settings.constraintColor = V3(1, 1, 0);
    settings.constraintColorStrained = V3(1, 0.5f, 0.5f);
    settings.constraintMaxForce = 1.0f;
    settings.particleSize = 0.1f;
    settings.mode = VisualizerMode_ShowPBD;

    RecordingVisualizer visualizer;
    engine.Visualize(visualizer, settings, nullptr);
    ASSERT_EQ(visualizer.strips.size(), 3u);
    EXPECT_EQ(visualizer.strips[0].size(), 3u) << "a particle is a closed triangle";
    EXPECT_TRUE(visualizer.closedFlags[0]);
    EXPECT_FLOAT_EQ(visualizer.strips[0][2][1], 0.1f * 0.1f);
    EXPECT_EQ(visualizer.strips[2].size(), 2u);
    EXPECT_FALSE(visualizer.closedFlags[2]);
    EXPECT_EQ(visualizer.colors.back()[1], 0.5f) << "a multiplier of -3 draws in the strained colour";
}

} // namespace PBDSolverTests
