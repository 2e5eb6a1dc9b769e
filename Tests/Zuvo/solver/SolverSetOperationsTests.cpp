// The solver's sets: creation and join order, handles the solver does not hold, discard, select and update,
// reading descriptions, and removal (other sets shrink, constrained particles are refused before any change).
#include "Zuvo/solver/CollisionDetection.h"
#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/SolverManager.h"

#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace SolverSetOperationsTests
{

using namespace ZuvoTesting;
using Zantiv::Zuvo::GlobalIdSet;
using Zantiv::Zuvo::MakeGlobalId;
using Zantiv::Zuvo::SolverManager;

constexpr std::uint32_t ParticleMask = ParticleInformation_All & ~ParticleInformation_PolygonMesh;

std::vector<Zuvo_GlobalId> Elements(const GlobalIdSet* set)
{
    std::vector<Zuvo_GlobalId> ids;
    for (std::uint32_t i = 0; set != nullptr && i < set->Count(); ++i)
    {
        ids.push_back(set->At(i));
    }
    return ids;
}

Zuvo_ParticleDescription Sphere(float x)
{
    Zuvo_ParticleDescription description = Particle(x, 0, 0, 0.0f);
    description.type = ParticleType_CollisionSphere;
    return description;
}

GlobalIdSet* Create(SolverManager& solver, const std::vector<Zuvo_ParticleDescription>& descriptions)
{
    return solver.CreateParticles(descriptions.data(), std::uint32_t(descriptions.size()), ParticleMask, nullptr);
}

// A rope of n particles along x joined by distance constraints.
struct Rope
{
    explicit Rope(std::uint32_t n)
    {
        std::vector<Zuvo_ParticleDescription> descriptions;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            descriptions.push_back(Particle(float(i), 0, 0));
        }
        particles = Create(solver, descriptions);
        std::vector<Zuvo_ConstraintDescription> links;
        for (std::uint32_t i = 0; i + 1 < n; ++i)
        {
            links.push_back(Constraint(ConstraintType_PBD_Distance, {i, i + 1}));
        }
        constraints = solver.CreateConstraints(links.data(), n - 1, ConstraintInformation_All, nullptr);
    }
    SolverManager solver;
    GlobalIdSet* particles;
    GlobalIdSet* constraints;
};

TEST(SolverSetOperations, CreationGroupsByEngineAndJoinKeepsHandleOrder)
{
    SolverManager solver;
    std::vector<Zuvo_GlobalId> out(3);
    const std::vector<Zuvo_ParticleDescription> mixed = {Sphere(0), Particle(1, 0, 0), Sphere(2)};
    GlobalIdSet* both = solver.CreateParticles(mixed.data(), 3, ParticleMask, out.data());
    const Zuvo_GlobalId sphere0 = MakeGlobalId(0, 1), sphere1 = MakeGlobalId(1, 1);
    EXPECT_EQ(out, (std::vector<Zuvo_GlobalId>{sphere0, 0, sphere1})) << "ids at the descriptions' indices";
    EXPECT_EQ(Elements(both), (std::vector<Zuvo_GlobalId>{0, sphere0, sphere1})) << "engine 0 first";

    GlobalIdSet* spheres = Create(solver, {Sphere(3)});
    GlobalIdSet* particles = Create(solver, {Particle(4, 0, 0)});
    const void* handles[] = {spheres, particles, &solver.AllParticles(), reinterpret_cast<const void*>(0x10)};
    GlobalIdSet* joined = solver.JoinParticleSets(handles, 2);
    EXPECT_EQ(Elements(joined), (std::vector<Zuvo_GlobalId>{MakeGlobalId(2, 1), 1})) << "colliders first";
    EXPECT_EQ(solver.JoinParticleSets(handles + 2, 2)->Count(), 5u) << "all-set joined, unknown handle skipped";
    GlobalIdSet* none = solver.JoinParticleSets(nullptr, 0);
    EXPECT_EQ(solver.FindParticleSet(none), none) << "an empty join is registered too";

    const auto nothing = solver.GetFactory().End();
    EXPECT_EQ(solver.CreateParticles(nullptr, 0, ParticleMask, nullptr)->Count(), 0u);
    EXPECT_EQ(solver.GetFactory().End(), nothing);
}

TEST(SolverSetOperations, HandlesTheSolverDoesNotHoldAreHarmless)
{
    LogCapture log(Zantiv::Log::Level::Debug);
    Rope rope(3);
    SolverManager& solver = rope.solver;
    int foreign = 0;
    const void* unknown = &foreign;
    EXPECT_EQ(solver.GetParticleCount(unknown), 0u);
    Zuvo_ParticleDescription untouched = Particle(9, 9, 9);
    solver.GetParticleInformation(unknown, &untouched, ParticleInformation_All);
    EXPECT_EQ(untouched.x[0], 9.0f);
    bool called = false;
    solver.UpdateParticles(
        unknown, [&](Zuvo_ParticleDescription&) { called = true; }, ParticleInformation_Position);
    EXPECT_EQ(solver
                  .SelectParticles(
                      unknown, [](const auto&) { return true; }, 0)
                  ->Count(),
              0u);
    EXPECT_FALSE(called);
    solver.RemoveParticles(unknown);
    solver.DiscardParticleSet(unknown);
    EXPECT_EQ(log.Count(5, "Attempted operation on non-existing particle/constraint set"), 3);

    solver.DiscardParticleSet(&solver.AllParticles());
    EXPECT_EQ(solver.GetParticleCount(&solver.AllParticles()), 3u);
    solver.DiscardParticleSet(rope.particles);
    EXPECT_EQ(solver.FindParticleSet(rope.particles), nullptr);
    EXPECT_EQ(solver.GetParticleCount(&solver.AllParticles()), 3u) << "discarding keeps the particles";
}

TEST(SolverSetOperations, SelectUpdateAndReadWorkInSetOrder)
{
    SolverManager solver;
    Create(solver, {Sphere(10), Particle(1, 0, 0), Particle(2, 0, 0), Sphere(20)});
    GlobalIdSet* far = solver.SelectParticles(
        &solver.AllParticles(), [](const Zuvo_ParticleDescription& d) { return d.x[0] > 1.5f; },
        ParticleInformation_Position);
    EXPECT_EQ(Elements(far), (std::vector<Zuvo_GlobalId>{1, MakeGlobalId(0, 1), MakeGlobalId(1, 1)}));

    solver.UpdateParticles(
        far,
        [](Zuvo_ParticleDescription& d)
        {
            d.x[1] = d.x[0];
            d.mass = 77.0f;
        },
        ParticleInformation_Position);
    std::vector<Zuvo_ParticleDescription> read(4);
    solver.GetParticleInformation(&solver.AllParticles(), read.data(),
                                  ParticleInformation_Position | ParticleInformation_Mass);
    const float expectedY[] = {0, 2, 10, 20};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(read[i].x[1], expectedY[i]) << i;
        EXPECT_NE(read[i].mass, 77.0f) << "mass was not in the mask";
    }
}

TEST(SolverSetOperations, CollisionGroupUpdatesRefileObjects)
{
    SolverManager solver;
    solver.AddCollidingGroupPair(1, 1);
    GlobalIdSet* pair = Create(solver, {Particle(0, 0, 0), Particle(0.05f, 0, 0)});
    solver.Step(0.001f);
    EXPECT_TRUE(solver.GetCollisionDetection().GetContactConstraints().empty()) << "group 0 collides with nothing";
    solver.UpdateParticles(
        pair, [](Zuvo_ParticleDescription& d) { d.collisionGroup = 1; }, ParticleInformation_CollisionGroup);
    solver.Step(0.001f);
    EXPECT_FALSE(solver.GetCollisionDetection().GetContactConstraints().empty());
}

TEST(SolverSetOperations, RemovalShrinksEveryOtherSet)
{
    Rope rope(5);
    SolverManager& solver = rope.solver;
    GlobalIdSet* firstTwo = solver.SelectConstraints(
        rope.constraints, [](const Zuvo_ConstraintDescription& d) { return d.particleIds[0] < 2; },
        ConstraintInformation_ParticleIds);
    GlobalIdSet* lastTwo = solver.SelectConstraints(
        rope.constraints, [](const Zuvo_ConstraintDescription& d) { return d.particleIds[0] >= 2; },
        ConstraintInformation_ParticleIds);
    const void* bothHandles[] = {firstTwo, lastTwo};
    GlobalIdSet* both = solver.JoinConstraintSets(bothHandles, 2);

    solver.RemoveConstraints(firstTwo);
    EXPECT_EQ(solver.FindConstraintSet(firstTwo), nullptr) << "the removed set is gone";
    EXPECT_EQ(Elements(rope.constraints), (std::vector<Zuvo_GlobalId>{2, 3}));
    EXPECT_EQ(Elements(both), (std::vector<Zuvo_GlobalId>{2, 3}));
    EXPECT_EQ(solver.GetConstraintCount(&solver.AllConstraints()), 2u);

    solver.RemoveConstraints(&solver.AllConstraints());
    EXPECT_EQ(solver.GetConstraintCount(&solver.AllConstraints()), 0u);
    EXPECT_EQ(solver.GetConstraintCount(lastTwo), 0u) << "still a valid handle, now empty";
    solver.RemoveParticles(rope.particles);
    EXPECT_EQ(solver.GetParticleCount(&solver.AllParticles()), 0u);
    EXPECT_TRUE(solver.GetCollisionDetection().GetObjects().empty());
}

TEST(SolverSetOperations, AConstrainedParticleIsRefusedBeforeAnyChange)
{
    LogCapture log;
    Rope rope(4);
    SolverManager& solver = rope.solver;
    GlobalIdSet* loose = Create(solver, {Particle(9, 0, 0)});
    const void* handles[] = {loose, rope.particles};
    GlobalIdSet* everything = solver.JoinParticleSets(handles, 2);
    try
    {
        solver.RemoveParticles(everything);
        ADD_FAILURE() << "removed constrained particles";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Attempt to delete a constrained particle: delete constraints first.");
    }
    EXPECT_TRUE(log.Has(2, "Attempt to delete a constrained particle: delete constraints first"));
    EXPECT_EQ(solver.GetParticleCount(everything), 5u);
    EXPECT_EQ(solver.GetParticleCount(&solver.AllParticles()), 5u);
    EXPECT_TRUE(solver.ContainsParticle(4)) << "the loose particle was not removed either";
    EXPECT_EQ(solver.GetCollisionDetection().GetObjects().size(), 5u);

    solver.RemoveParticles(loose);
    EXPECT_EQ(Elements(everything), (std::vector<Zuvo_GlobalId>{0, 1, 2, 3}));
}

} // namespace SolverSetOperationsTests
