// The solver manager: parameters, engine routing and creation on demand, the step order, group pairs and Clear,
// and the accessors by global id. These tests run without an OpenCL platform (see the test registration).
#include "Zuvo/solver/CollisionDetection.h"
#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/PolygonMesh.h"
#include "Zuvo/solver/SolverManager.h"

#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace SolverManagerTests
{

using namespace ZuvoTesting;
using Zantiv::Zuvo::GlobalIdSet;
using Zantiv::Zuvo::SolverManager;

constexpr std::uint32_t ParticleMask = ParticleInformation_All & ~ParticleInformation_PolygonMesh;

template <class F>
std::string ErrorOf(F&& action)
{
    try
    {
        action();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return "";
}

Zuvo_ParticleDescription Collider(Zuvo_ParticleType type, float x, float y, float z, float radius = 1.0f)
{
    Zuvo_ParticleDescription description = Particle(x, y, z, 0.0f);
    description.type = type;
    description.radius = V3(radius, radius, radius);
    return description;
}

std::vector<Zuvo_GlobalId> Create(SolverManager& solver, std::vector<Zuvo_ParticleDescription> descriptions,
                                  std::uint32_t mask = ParticleMask)
{
    std::vector<Zuvo_GlobalId> ids(descriptions.size());
    solver.CreateParticles(descriptions.data(), std::uint32_t(descriptions.size()), mask, ids.data());
    return ids;
}

TEST(SolverManager, ParametersStartAtTheDefaultsAndAvailabilityIsTheLibrarys)
{
    SolverManager solver;
    const Zuvo_SolverParams defaults = solver.GetParameters();
    EXPECT_EQ(defaults.positionIterCount, 5);
    EXPECT_EQ(defaults.velocityIterCount, 5);
    EXPECT_EQ(defaults.contactIterCount, 5);
    EXPECT_EQ(defaults.maxSpeed, 600.0f);
    EXPECT_EQ(defaults.minSpeed, 1e-6f);
    EXPECT_EQ(defaults.collisionTolerance, 0.1f);
    EXPECT_EQ(defaults.contactStiffnessParticleRigidBody, 100.0f);
    EXPECT_EQ(defaults.contactStiffnessRigidBody, 1.0f);
    EXPECT_FALSE(defaults.hasOpenCL);
    EXPECT_EQ(defaults.pbdParticleFrictionCoefficient, 0.0f);
    EXPECT_EQ(defaults.pbdParticleRestitutionCoefficient, 0.0f);

    Zuvo_SolverParams changed = defaults;
    changed.hasOpenCL = true;
    changed.pbdParticleFrictionCoefficient = 0.4f;
    changed.positionIterCount = 9;
    solver.SetParameters(&changed);
    EXPECT_FALSE(solver.GetParameters().hasOpenCL) << "the library says whether OpenCL is there";
    EXPECT_EQ(solver.GetParameters().positionIterCount, 9);
    solver.SetParameters(nullptr);
    EXPECT_EQ(solver.GetParameters().pbdParticleFrictionCoefficient, 0.0f);
    EXPECT_EQ(solver.GetParameters().positionIterCount, 5);
}

TEST(SolverManager, EnginesAreMadeOnFirstUseAndGetTheCurrentParameters)
{
    SolverManager solver;
    Zuvo_SolverParams parameters = SolverManager::DefaultParameters();
    parameters.collisionTolerance = 0.25f;
    solver.SetParameters(&parameters);
    Create(solver, {Collider(ParticleType_CollisionSphere, 0, 0, 0)});
    auto& factory = solver.GetFactory();
    EXPECT_EQ(factory.FindSolver(0), nullptr) << "only colliders so far";
    ASSERT_NE(factory.FindSolver(1), nullptr);
    EXPECT_EQ(factory.Begin(), 1u);
    solver.Step(0.01f);
    EXPECT_EQ(factory.FindSolver(0), nullptr) << "a step makes no engine";

    Create(solver, {Particle(0, 5, 0)});
    ASSERT_NE(factory.FindSolver(0), nullptr);
    EXPECT_EQ(factory.Begin(), 0u);
    EXPECT_EQ(ErrorOf([&] { factory.GetSolver(2); }), "Unknown SolverEngine type.");
    EXPECT_EQ(factory.End(), 3u);
    EXPECT_EQ(factory.Next(2), 3u) << "the empty slot is skipped";
}

TEST(SolverManager, DescriptionsAreRoutedByType)
{
    LogCapture log;
    SolverManager solver;
    const struct
    {
        std::int32_t type;
        std::uint32_t engine;
    } particles[] = {{0, 0}, {4, 0}, {5, 0}, {1, 1}, {3, 1}};
    for (const auto& c : particles)
    {
        Zuvo_ParticleDescription description = Particle(0, 0, 0);
        description.type = static_cast<Zuvo_ParticleType>(c.type);
        EXPECT_EQ(solver.GetSolverIdByDescription(description, ParticleInformation_Type), c.engine) << c.type;
        EXPECT_EQ(solver.GetSolverIdByDescription(description, ParticleInformation_Position), 0u) << c.type;
    }
    Zuvo_ParticleDescription unknown = Particle(0, 0, 0);
    unknown.type = static_cast<Zuvo_ParticleType>(6);
    EXPECT_EQ(ErrorOf([&] { solver.GetSolverIdByDescription(unknown, ParticleInformation_Type); }),
              "Requested solver engine for unknown particle type.");
    EXPECT_TRUE(log.Has(2, "Requested solver engine for unknown particle type"));

    EXPECT_EQ(
        solver.GetSolverIdByDescription(Constraint(ConstraintType_ColliderCapsule, {}), ConstraintInformation_Type),
        1u);
    EXPECT_EQ(solver.GetSolverIdByDescription(Constraint(ConstraintType_PBD_ElastonStretchShear2, {}),
                                              ConstraintInformation_Type),
              0u);
    EXPECT_EQ(ErrorOf(
                  [&] {
                      solver.GetSolverIdByDescription(Constraint(static_cast<Zuvo_ConstraintType>(18), {}),
                                                      ConstraintInformation_Type);
                  }),
              "Requested solver engine for unknown constraint type.");
}

TEST(SolverManager, ConstraintsNeedLiveParticlesInKnownEngines)
{
    LogCapture log;
    SolverManager solver;
    const auto ids = Create(solver, {Particle(0, 0, 0), Particle(1, 0, 0)});
    const struct
    {
        Zuvo_ConstraintDescription description;
        const char* error;
    } cases[] = {
        {Constraint(ConstraintType_PBD_Distance, {ids[0], 2u << 30}), "Unknown SolverEngine type."},
        {Constraint(ConstraintType_PBD_Distance, {ids[0], 7}),
         "Attempted creation of constraint with invalid particle id."},
        {Constraint(ConstraintType_PBD_BendTwist, {ids[0], ids[1], ids[1], 9}),
         "Attempted creation of constraint with invalid particle id."},
        {Constraint(ConstraintType_XPBD_DistanceX, {ids[0], ids[1], 99, 2u << 30}), ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ErrorOf([&] { solver.CreateConstraints(&c.description, 1, ConstraintInformation_All, nullptr); }),
                  c.error);
    }
    EXPECT_EQ(solver.GetConstraintCount(&solver.AllConstraints()), 1u) << "only the two-id constraint was made";
    EXPECT_TRUE(log.Has(2, "Attempted creation of constraint with invalid particle id"));
    EXPECT_TRUE(log.Has(2, "SolverFactory: Unknown SolverEngine type"));
}

TEST(SolverManager, AFailedCreationLeavesNothingBehind)
{
    LogCapture log;
    SolverManager solver;
    const auto ids = Create(solver, {Particle(0, 0, 0), Particle(1, 0, 0), Particle(0, 1, 0), Particle(1, 1, 0)});
    // The engines reject the mesh collider and the flat cluster only after the objects before them were made.
    Zuvo_ParticleDescription mesh = Collider(ParticleType_CollisionMesh, 0, 0, 0);
    std::vector<Zuvo_ParticleDescription> particles = {Particle(5, 0, 0),
                                                       Collider(ParticleType_CollisionSphere, 0, 0, 0), mesh};
    std::vector<Zuvo_GlobalId> out(3, 12345u);
    EXPECT_THROW(solver.CreateParticles(particles.data(), 3, ParticleInformation_All, out.data()), std::runtime_error);
    const std::vector<Zuvo_ConstraintDescription> constraints = {
        Constraint(ConstraintType_PBD_Distance, {ids[0], ids[1]}),
        Constraint(ConstraintType_PBD_ShapeMatching, {ids[0], ids[1], ids[2], ids[3]})};
    EXPECT_EQ(ErrorOf([&] { solver.CreateConstraints(constraints.data(), 2, ConstraintInformation_All, out.data()); }),
              "Constraint initialization failed.");

    EXPECT_EQ(out, std::vector<Zuvo_GlobalId>(3, 12345u)) << "out ids are written only on success";
    EXPECT_EQ(solver.GetParticleCount(&solver.AllParticles()), 4u);
    EXPECT_EQ(solver.GetConstraintCount(&solver.AllConstraints()), 0u);
    EXPECT_FALSE(solver.ContainsParticle(4)) << "the PBD particle made before the failure was removed again";
    EXPECT_FALSE(solver.ContainsParticle(Zantiv::Zuvo::MakeGlobalId(0, 1)));
    EXPECT_FALSE(solver.ContainsConstraint(0));
    EXPECT_EQ(solver.GetCollisionDetection().GetObjects().size(), 4u);
}

TEST(SolverManager, AStepWithoutContactPassesLeavesContactsUnsolved)
{
    const auto fallingVelocity = [](std::int32_t contactPasses)
    {
        SolverManager solver;
        Zuvo_SolverParams parameters = SolverManager::DefaultParameters();
        parameters.contactIterCount = contactPasses;
        solver.SetParameters(&parameters);
        solver.AddCollidingGroupPair(0, 0);
        Zuvo_ParticleDescription particle = Particle(0, 0.05f, 0);
        particle.v = V3(0, -1, 0);
        Create(solver, {Collider(ParticleType_CollisionPlane, 0, 0, 0), particle});
        solver.Step(0.01f);
        EXPECT_EQ(solver.GetCollisionDetection().GetContactConstraints().size(), 1u) << contactPasses;
        return solver.GetParticleVelocity(0)[1];
    };
    EXPECT_LT(fallingVelocity(0), -0.5f) << "nothing stopped the particle";
    EXPECT_GT(fallingVelocity(5), -1e-3f) << "the contact passes stopped it";
}

TEST(SolverManager, ClearDropsEverythingButEnginesAndParameters)
{
    SolverManager solver;
    Zuvo_SolverParams parameters = SolverManager::DefaultParameters();
    parameters.positionIterCount = 2;
    solver.SetParameters(&parameters);
    solver.AddCollidingGroupPair(0, 0);
    const auto ids = Create(solver, {Particle(0, 0, 0), Particle(0.05f, 0, 0)});
    const auto distance = Constraint(ConstraintType_PBD_Distance, {ids[0], ids[1]});
    GlobalIdSet* set = solver.CreateConstraints(&distance, 1, ConstraintInformation_All, nullptr);
    solver.Step(0.01f);
    EXPECT_FALSE(solver.GetCollisionDetection().GetContactConstraints().empty());

    solver.Clear();
    EXPECT_EQ(solver.GetParticleCount(&solver.AllParticles()), 0u);
    EXPECT_EQ(solver.FindConstraintSet(set), nullptr);
    EXPECT_NE(solver.GetFactory().FindSolver(0), nullptr);
    EXPECT_EQ(solver.GetParameters().positionIterCount, 2);
    EXPECT_TRUE(solver.GetCollisionDetection().GetObjects().empty());

    Create(solver, {Particle(0, 0, 0), Particle(0.05f, 0, 0)});
    solver.Step(0.01f);
    EXPECT_TRUE(solver.GetCollisionDetection().GetContactConstraints().empty()) << "the group pair is gone";
    solver.AddCollidingGroupPair(0, 0);
    solver.Step(0.01f);
    EXPECT_FALSE(solver.GetCollisionDetection().GetContactConstraints().empty());
}

TEST(SolverManager, AccessorsCheckTheEngineAndTheId)
{
    LogCapture log;
    SolverManager solver;
    const auto ids = Create(solver, {Particle(1, 2, 3)});
    EXPECT_EQ(solver.GetParticlePosition(ids[0])[2], 3.0f);
    const Zuvo_GlobalId missing[] = {5, Zantiv::Zuvo::MakeGlobalId(0, 1), 3u << 30};
    for (const Zuvo_GlobalId id : missing)
    {
        EXPECT_EQ(solver.GetParticlePosition(id)[0], 0.0f);
        solver.SetParticleVelocity(id, V3(1, 1, 1));
        EXPECT_EQ(solver.GetParticleInverseMass(id), 0.0f);
        EXPECT_EQ(solver.GetParticleRotation(id)[3], 1.0f);
        Zuvo_ParticleDescription description{};
        EXPECT_FALSE(solver.GetParticleDescription(id, description, ParticleInformation_All));
        EXPECT_TRUE(solver.GetConstraintParticleIds(id).empty());
        EXPECT_TRUE(log.Has(3, "Invalid particle id: " + std::to_string(id)));
    }
    EXPECT_EQ(solver.GetFactory().End(), 1u) << "looking an id up makes no engine";
}

TEST(SolverManager, ConstrainedParticlesAreKnown)
{
    SolverManager solver;
    const auto ids = Create(solver, {Particle(0, 0, 0), Particle(1, 0, 0), Particle(2, 0, 0)});
    const auto bending = Constraint(ConstraintType_PBD_Bending, {ids[0], ids[1], ids[2]});
    const auto distance = Constraint(ConstraintType_PBD_Distance, {ids[0], ids[1], ids[2]});
    GlobalIdSet* set = solver.CreateConstraints(&bending, 1, ConstraintInformation_All, nullptr);
    EXPECT_TRUE(solver.IsParticleConstrained(ids[2]));
    solver.RemoveConstraints(set);
    solver.CreateConstraints(&distance, 1, ConstraintInformation_All, nullptr);
    EXPECT_TRUE(solver.IsParticleConstrained(ids[1]));
    EXPECT_FALSE(solver.IsParticleConstrained(ids[2])) << "a distance constraint uses two ids";
}

} // namespace SolverManagerTests
