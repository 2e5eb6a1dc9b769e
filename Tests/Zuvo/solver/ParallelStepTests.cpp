// The solver step on worker threads: every pass of the step gives the same bits on 1, 2 and 8 threads and with
// the parallel switch off, and the contact passes' waves give the bits of running the contacts in their order.
#include "Zuvo/solver/ColliderSolver.h"
#include "Zuvo/solver/CollisionDetection.h"
#include "Zuvo/solver/ContactConstraint.h"
#include "Zuvo/solver/ContactSchedule.h"
#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/PBDSolver.h"
#include "Zuvo/solver/ParticleContactConstraints.h"
#include "Zuvo/solver/RigidContactConstraints.h"
#include "Zuvo/solver/SolverManager.h"
#include "Zuvo/solver/SolverParallelism.h"

#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ParallelStepTests
{

using namespace ZuvoTesting;
using Zantiv::Zuvo::ColliderSolver;
using Zantiv::Zuvo::CollisionBroadPhase;
using Zantiv::Zuvo::CollisionDetection;
using Zantiv::Zuvo::PBDSolver;
using Zantiv::Zuvo::SolverManager;

constexpr float Dt = 1.0f / 24.0f;
// Capsules and Elastons are put in this group too, so the pair (Hair, Hair) is what lets
// particles, capsules or Elastons collide among themselves, whichever of them the scene has.
constexpr Zuvo_CollisionGroup Hair = 0;
constexpr Zuvo_CollisionGroup Colliders = 1;
// In no colliding pair.
constexpr Zuvo_CollisionGroup Unpaired = 2;
// Particle i of a chain sits at chain * 16 + i in the arrays, so a chain has 15 segments and 14
// bending triples, and its root is entry 0 of its block of 16.
constexpr std::uint32_t ChainLength = 16;

// The cast is unchecked and the pointer is dereferenced at once, so the solver under index 0 must
// exist and be the PBD one.
PBDSolver& Pbd(SolverManager& solver)
{
    return static_cast<PBDSolver&>(*solver.GetFactory().FindSolver(0));
}

// Null while the solver has made no collider.
ColliderSolver* ColliderEngine(SolverManager& solver)
{
    // Casting a null pointer gives null again, so callers can test the result. They have to, since
    // a scene may hold no collider at all.
    return static_cast<ColliderSolver*>(solver.GetFactory().FindSolver(1));
}

// Chains of 16 particles rooted on a patch (roots of mass 0) held by distance and bending constraints, leaning
// and moving; with capsules, a self-colliding collider capsule along every segment. The particles are of the given
// group.
void AddChains(SolverManager& solver, std::uint32_t chains, float pitch, bool capsules,
               Zuvo_CollisionGroup particleGroup = Hair)
{
    // The chains fill a square patch row by row: 70 chains give ceil(8.37) = 9 columns and 8 rows,
    // the last one partly filled.
    const auto side = static_cast<std::uint32_t>(std::ceil(std::sqrt(double(chains))));
    std::vector<Zuvo_ParticleDescription> particles;
    for (std::uint32_t chain = 0; chain < chains; ++chain)
    {
        for (std::uint32_t i = 0; i < ChainLength; ++i)
        {
            // The lean is 0 at the root and grows along the chain up to 0.45 at the tip, many
            // times the pitches in use. Its size and sign change with the chain number, so
            // neighbouring chains cross one another and give the contact scenes something to
            // collide.
            const float lean = 0.03f * float(i) * std::sin(float(chain));
            // The column is chain % side and the row the whole-number quotient chain / side: with
            // 9 columns, chain 10 stands in column 1 of row 1.
            Zuvo_ParticleDescription particle = Particle(pitch * float(chain % side) + lean, 1.0f + 0.05f * float(i),
                                                         pitch * float(chain / side), i == 0 ? 0.0f : 1.0f);
            particle.radius = V3(0.012f, 0.012f, 0.012f);
            particle.v = V3(0.4f * std::cos(float(chain)), -1.0f, 0.2f);
            particle.collisionGroup = particleGroup;
            particles.push_back(particle);
        }
    }
    // The constraints name particles by the ids handed back here, not by their place in the array.
    // The ids are read in the order of the descriptions, so entry chain * 16 + i must be that
    // chain's particle i.
    std::vector<Zuvo_GlobalId> ids(particles.size());
    solver.CreateParticles(particles.data(), std::uint32_t(particles.size()), ParticleInformation_All, ids.data());
    std::vector<Zuvo_ConstraintDescription> constraints;
    for (std::uint32_t chain = 0; chain < chains; ++chain)
    {
        const Zuvo_GlobalId* p = &ids[chain * ChainLength];
        // The bound stops one short of the tip, as a segment needs a particle after i. Bending
        // needs two after it, hence the further test: at i = 14 the chain still gets a distance
        // constraint but no bending one.
        for (std::uint32_t i = 0; i + 1 < ChainLength; ++i)
        {
            constraints.push_back(Constraint(ConstraintType_PBD_Distance, {p[i], p[i + 1]}, 0.9f));
            if (i + 2 < ChainLength)
            {
                constraints.push_back(Constraint(ConstraintType_PBD_Bending, {p[i], p[i + 1], p[i + 2]}, 0.3f));
            }
            if (capsules)
            {
                // Capsules that follow one another along a chain share a particle.
                Zuvo_ConstraintDescription capsule = Constraint(ConstraintType_ColliderCapsule, {p[i], p[i + 1]});
                capsule.radius = 0.012f;
                // The capsule's group is set apart from the particles' group. A scene can
                // therefore put the particles in an unpaired group and still have the capsules
                // collide.
                capsule.collisionGroup = Hair;
                constraints.push_back(capsule);
            }
        }
    }
    solver.CreateConstraints(constraints.data(), std::uint32_t(constraints.size()), ConstraintInformation_All, nullptr);
}

// Mass 0 makes the collider a body that contacts do not push. The mesh flag is taken out of the
// information mask because the description carries no polygon mesh. A plane is passed with radius
// 0.
void AddCollider(SolverManager& solver, Zuvo_ParticleType type, Zuvo_Vector3 position, float radius)
{
    Zuvo_ParticleDescription collider = Particle(position.data[0], position.data[1], position.data[2], 0.0f);
    collider.type = type;
    collider.radius = V3(radius, radius, radius);
    collider.collisionGroup = Colliders;
    solver.CreateParticles(&collider, 1, ParticleInformation_All & ~ParticleInformation_PolygonMesh, nullptr);
}

// Ellipsoid Elastons raining onto a plane and onto each other.
void AddElastons(SolverManager& solver)
{
    std::vector<Zuvo_ParticleDescription> elastons;
    for (int i = 0; i < 200; ++i)
    {
        // Twenty per row and ten rows, 0.11 apart. Along x that is less than twice the radius of
        // 0.06, so neighbours overlap from the start. The centres lie at 0.05, 0.07 or 0.09 above
        // the plane, and a fall of 2 per second covers about 0.083 in one step, so the plane is
        // reached at once.
        Zuvo_ParticleDescription elaston =
            Particle(0.11f * float(i % 20), 0.05f + 0.02f * float(i % 3), 0.11f * float(i / 20));
        elaston.type = ParticleType_PBD_ElastonEllipsoid;
        elaston.radius = V3(0.06f, 0.04f, 0.05f);
        // The sideways speeds run from -0.3 to 0.3 over seven values, so neighbours in a row move
        // against each other instead of drifting as one block.
        elaston.v = V3(0.1f * float(i % 7) - 0.3f, -2.0f, 0.05f * float(i % 5));
        elaston.angularVelocity = V3(0.5f, 0.1f * float(i % 4), 0.0f);
        elaston.inertiaMoment = V3(1, 1, 1);
        elaston.collisionGroup = Hair;
        elastons.push_back(elaston);
    }
    solver.CreateParticles(elastons.data(), std::uint32_t(elastons.size()), ParticleInformation_All, nullptr);
}

// Failure messages print a scene as its position in this list, 0 for Chains up to 5 for Elastons,
// so reordering the entries changes what the numbers in a message mean.
enum class Scene
{
    Chains,
    ChainsOnColliders,
    // One sphere collider only: each particle in one contact at most.
    ChainsOnSphere,
    SelfCollidingCapsules,
    // Only capsules collide, the contact passes going through the capsule passes; enough contacts to share out.
    CapsulesOnly,
    Elastons
};

// The tests build the same scene several times and compare the results bit by bit, so everything
// in here has to be repeatable: no random numbers, no clock, and the same order of creation on
// every call.
std::unique_ptr<SolverManager> MakeScene(Scene scene)
{
    auto solver = std::make_unique<SolverManager>();
    Zuvo_SolverParams parameters = SolverManager::DefaultParameters();
    parameters.collisionTolerance = 0.005f;
    solver->SetParameters(&parameters);
    switch (scene)
    {
    case Scene::Chains:
        // No colliding pair is registered, so this scene works the constraint passes without
        // contacts: 1120 particles in 70 chains.
        AddChains(*solver, 70, 0.01f, false);
        break;
    case Scene::ChainsOnColliders:
        // The hair also collides with itself through the spatial grid: particles in several contacts each.
        AddChains(*solver, 70, 0.02f, false);
        AddCollider(*solver, ParticleType_CollisionSphere, V3(0.12f, 1.3f, 0.12f), 0.15f);
        AddCollider(*solver, ParticleType_CollisionPlane, V3(0.0f, 1.2f, 0.0f), 0.0f);
        solver->AddCollidingGroupPair(Hair, Colliders);
        solver->AddCollidingGroupPair(Hair, Hair);
        solver->GetCollisionDetection().SetBroadPhase(CollisionBroadPhase::Spatial);
        break;
    case Scene::ChainsOnSphere:
        AddChains(*solver, 70, 0.02f, false);
        AddCollider(*solver, ParticleType_CollisionSphere, V3(0.12f, 1.3f, 0.12f), 0.15f);
        solver->AddCollidingGroupPair(Hair, Colliders);
        break;
    case Scene::SelfCollidingCapsules:
        AddChains(*solver, 30, 0.02f, true);
        solver->AddCollidingGroupPair(Hair, Hair);
        break;
    case Scene::CapsulesOnly:
        // The particles go into the unpaired group while the 36 * 15 = 540 capsules stay in Hair,
        // so the pair below reaches the capsules and leaves the particles out.
        AddChains(*solver, 36, 0.012f, true, Unpaired);
        solver->AddCollidingGroupPair(Hair, Hair);
        break;
    case Scene::Elastons:
        AddElastons(*solver);
        AddCollider(*solver, ParticleType_CollisionPlane, V3(0.0f, 0.0f, 0.0f), 0.0f);
        solver->AddCollidingGroupPair(Hair, Colliders);
        solver->AddCollidingGroupPair(Hair, Hair);
        solver->GetCollisionDetection().SetBroadPhase(CollisionBroadPhase::Spatial);
        break;
    }
    return solver;
}

// The values are taken as raw memory, so a difference in the last bit or between 0 and -0 counts,
// which a comparison of floats with a tolerance would let through. T has to be a plain value type
// without padding, or bytes that mean nothing would enter the comparison.
template <class T>
void Append(std::string& bytes, const std::vector<T>& values)
{
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// Every bit of the state a pass may write: particles, orientations, colliders and the contacts' records.
std::string Snapshot(SolverManager& solver)
{
    // The parts are written in a fixed order and the contacts in the order of the detector's list.
    // The same contacts listed in another order therefore count as a difference, and so does an
    // extra or a lacking contact, which changes the length.
    std::string bytes;
    const auto& particles = Pbd(solver).GetModel().GetParticles();
    Append(bytes, particles.positions_);
    Append(bytes, particles.velocities_);
    Append(bytes, particles.previousPositions_);
    const auto& orientations = Pbd(solver).GetModel().GetOrientations();
    Append(bytes, orientations.rotations_);
    Append(bytes, orientations.angularVelocities_);
    Append(bytes, orientations.previousRotations_);
    // Stands in for the collider list when there is no collider engine. It is a named variable so
    // that it outlives the loop that walks it.
    const std::vector<Zantiv::Zuvo::ColliderParticle> none;
    for (const auto& collider : ColliderEngine(solver) != nullptr ? ColliderEngine(solver)->GetParticles() : none)
    {
        // Copying the fields into a plain array keeps the comparison to these nine floats. The
        // bytes of the whole struct would bring in its other members and any padding.
        const float values[9] = {
            collider.position.x(),         collider.position.y(),         collider.position.z(),
            collider.velocity.x(),         collider.velocity.y(),         collider.velocity.z(),
            collider.previousPosition.x(), collider.previousPosition.y(), collider.previousPosition.z()};
        bytes.append(reinterpret_cast<const char*>(values), sizeof(values));
    }
    for (const auto& contact : solver.GetCollisionDetection().GetContactConstraints())
    {
        const float values[5] = {contact->accumulatedNormalImpulse, contact->data.normal.x(), contact->data.normal.y(),
                                 contact->data.normal.z(), contact->stiffness};
        const std::uint32_t ids[2] = {contact->id1, contact->id2};
        bytes.append(reinterpret_cast<const char*>(values), sizeof(values));
        bytes.append(reinterpret_cast<const char*>(ids), sizeof(ids));
    }
    return bytes;
}

// The name is used to report which pass first left different bits; run does the work on a solver
// that the passes before it have already advanced.
struct Pass
{
    const char* name;
    std::function<void(SolverManager&)> run;
};

// Detects anew, pushes penetrations out once, then runs five velocity passes. The test that runs
// contacts one by one repeats this sequence by hand, so a change to the order or to the count of
// five has to be made there as well.
void ContactPasses(SolverManager& solver)
{
    solver.GetCollisionDetection().DetectCollisions();
    solver.GetCollisionDetection().ResolvePenetrations(Dt);
    for (int pass = 0; pass < 5; ++pass)
    {
        solver.GetCollisionDetection().SolveContactConstraints();
    }
}

// The order matters: each pass starts from the state the one before it left, and a snapshot's
// index is also the index of its pass here. The list is built once on first use, so names taken
// from it stay valid.
const std::vector<Pass>& Passes()
{
    static const std::vector<Pass> passes = {
        {"integration", [](SolverManager& s) { Pbd(s).GetController().Step1_Integration(Pbd(s).GetModel(), Dt); }},
        {"position projection",
         [](SolverManager& s) { Pbd(s).GetController().SolvePositionConstraints(Pbd(s).GetModel()); }},
        {"velocity update",
         [](SolverManager& s) { Pbd(s).GetController().Step3_VelocityUpdate(Pbd(s).GetModel(), Dt); }},
        {"velocity constraints",
         [](SolverManager& s)
         {
             // The solve works with what the preparation sets up from the current state, so the
             // two belong together in one pass.
             Pbd(s).PrepareVelocitySolve(Dt);
             Pbd(s).SolveVelocities();
         }},
        {"collider passes",
         [](SolverManager& s)
         {
             // A scene without colliders has no such engine. The pass then does nothing and its
             // snapshot repeats the one before.
             if (ColliderSolver* colliders = ColliderEngine(s))
             {
                 colliders->StepPositions(Dt);
                 colliders->PrepareVelocitySolve(Dt);
             }
         }},
        {"contact generation", [](SolverManager& s) { s.GetCollisionDetection().DetectCollisions(); }},
        {"contact passes", ContactPasses},
        {"three steps",
         [](SolverManager& s)
         {
             // Whole steps come last, when the single passes have been compared, so a difference
             // showing up only here points to something the passes above do not cover.
             for (int step = 0; step < 3; ++step)
             {
                 s.Step(Dt);
             }
         }},
    };
    return passes;
}

// The scene one step in (on one thread), then every pass in turn on the given number of threads (0: the switch
// off), with the state after each.
std::vector<std::string> RunPasses(Scene scene, int threads)
{
    const auto solver = MakeScene(scene);
    {
        // The braces end this limit before the next one is set. TBB applies the smallest of the
        // limits alive at the same time, so a limit of 1 left standing would hold the run on 8
        // threads down to one.
        tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        solver->Step(Dt);
    }
    // The switch belongs to the whole process, not to this solver. It is turned after the first
    // step, so that every run enters the passes from a state reached in the same way, and is put
    // back on before returning so that later tests do not run with it off.
    Zantiv::Zuvo::SetParallelEnabled(threads > 0);
    std::vector<std::string> states;
    {
        // TBB needs a limit of at least 1, so the run with the switch off, threads = 0, asks for
        // 1.
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(std::max(threads, 1)));
        for (const Pass& pass : Passes())
        {
            pass.run(*solver);
            states.push_back(Snapshot(*solver));
        }
    }
    Zantiv::Zuvo::SetParallelEnabled(true);
    return states;
}

TEST(ParallelStep, EveryPassGivesTheSameBitsOnOneTwoAndEightThreads)
{
    const Scene scenes[] = {Scene::Chains,         Scene::ChainsOnColliders,
                            Scene::ChainsOnSphere, Scene::SelfCollidingCapsules,
                            Scene::CapsulesOnly,   Scene::Elastons};
    for (const Scene scene : scenes)
    {
        // The run with the switch off is the reference. The run on one thread is still a separate
        // case, because with the switch on the code may share its work out even when a single
        // thread does it.
        const std::vector<std::string> serial = RunPasses(scene, 0);
        for (const int threads : {1, 2, 8})
        {
            const std::vector<std::string> states = RunPasses(scene, threads);
            // The first pass whose state differs is the one at fault: the passes before it left the same bits.
            std::size_t same = 0;
            // The size is tested before the entry is read, so full agreement ends at same = 8
            // without reading past the end. If the first difference comes after the velocity
            // constraints, same stops at 3, which is the index of that pass.
            while (same < serial.size() && states[same] == serial[same])
            {
                ++same;
            }
            EXPECT_EQ(same, serial.size()) << "scene " << int(scene) << " on " << threads << " threads differs after "
                                           << (same < serial.size() ? Passes()[same].name : "");
        }
    }
}

TEST(ParallelStep, TheScenesExerciseWhatTheyAreFor)
{
    // Guards the other tests of the step: two solvers without contacts would agree bit for bit and
    // prove nothing. Should a change of scene or detection thin the contacts out, the counts below
    // fail here instead of letting those tests pass idly.
    const auto contactsOf = [](Scene scene)
    {
        const auto solver = MakeScene(scene);
        solver->Step(Dt);
        solver->GetCollisionDetection().DetectCollisions();
        // On more than one thread, contacts of capsules alone go through the capsule passes, any other mix
        // through the waves.
        EXPECT_EQ(solver->GetCollisionDetection().RunsCapsulePasses(), scene == Scene::CapsulesOnly)
            << "scene " << int(scene);
        // The value of a contact's type is the index, so any type a scene yields has to be below
        // 5.
        std::vector<int> types(5, 0);
        for (const auto& contact : solver->GetCollisionDetection().GetContactConstraints())
        {
            ++types[contact->GetType()];
        }
        return types;
    };
    const std::vector<int> onColliders = contactsOf(Scene::ChainsOnColliders);
    EXPECT_GT(onColliders[Zantiv::Zuvo::ContactType_ParticleCollisionMesh], 200);
    EXPECT_GT(onColliders[Zantiv::Zuvo::ContactType_ParticleParticle], 200);
    const std::vector<int> onSphere = contactsOf(Scene::ChainsOnSphere);
    EXPECT_GT(onSphere[Zantiv::Zuvo::ContactType_ParticleCollisionMesh], 200);
    // Must be exactly zero: no pair of Hair with itself is registered there, and a contact between
    // particles would break the rule of one contact per particle.
    EXPECT_EQ(onSphere[Zantiv::Zuvo::ContactType_ParticleParticle], 0);
    EXPECT_GT(contactsOf(Scene::SelfCollidingCapsules)[Zantiv::Zuvo::ContactType_CapsuleCapsule], 100);
    const std::vector<int> capsulesOnly = contactsOf(Scene::CapsulesOnly);
    // The bound is far higher than for the mixed scene because the capsule passes need enough
    // contacts to be worth sharing out among threads.
    EXPECT_GT(capsulesOnly[Zantiv::Zuvo::ContactType_CapsuleCapsule], 1500);
    EXPECT_EQ(capsulesOnly[Zantiv::Zuvo::ContactType_ParticleParticle], 0);
    const std::vector<int> elastons = contactsOf(Scene::Elastons);
    EXPECT_GT(elastons[Zantiv::Zuvo::ContactType_ElastonElaston], 50);
    EXPECT_GT(elastons[Zantiv::Zuvo::ContactType_CollisionMeshElaston], 50);
}

TEST(ParallelStep, ContactWavesGiveTheBitsOfTheContactsInTheirOrder)
{
    // The first entry spells out std::pair so that the element type can be deduced from it; the
    // entries after it then need only braces.
    for (const auto& [scene, threads] : {std::pair{Scene::ChainsOnColliders, 1},
                                         {Scene::ChainsOnColliders, 2},
                                         {Scene::ChainsOnColliders, 8},
                                         {Scene::ChainsOnSphere, 1},
                                         {Scene::ChainsOnSphere, 2},
                                         {Scene::ChainsOnSphere, 8},
                                         {Scene::SelfCollidingCapsules, 1},
                                         {Scene::SelfCollidingCapsules, 2},
                                         {Scene::SelfCollidingCapsules, 8},
                                         {Scene::CapsulesOnly, 1},
                                         {Scene::CapsulesOnly, 2},
                                         {Scene::CapsulesOnly, 8},
                                         {Scene::Elastons, 1},
                                         {Scene::Elastons, 2},
                                         {Scene::Elastons, 8}})
    {
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
        const auto scheduled = MakeScene(scene);
        const auto inOrder = MakeScene(scene);
        // Both solvers take the same step under the same thread limit, so any difference at the
        // end comes from how the contact passes were run.
        for (SolverManager* solver : {scheduled.get(), inOrder.get()})
        {
            solver->Step(Dt);
            solver->GetCollisionDetection().DetectCollisions();
        }
        ContactPasses(*scheduled);
        CollisionDetection& detection = inOrder->GetCollisionDetection();
        // ContactPasses detects again on the other solver, so this one does too; both then have
        // the same calls behind them. The list is fetched after it and holds the contacts of this
        // detection.
        detection.DetectCollisions();
        const auto& contacts = detection.GetContactConstraints();
        for (const auto& contact : contacts)
        {
            // The factor has to be the one the manager's own pass uses, or the bits could not
            // match. It is capped at 1, the whole push-out: a stiffness of 12 gives 12 / 24 = 0.5,
            // and one of 48 gives 2, cut to 1.
            contact->ResolvePenetration(*inOrder, std::min(contact->stiffness * Dt, 1.0f));
        }
        for (int pass = 0; pass < 5; ++pass)
        {
            // Every contact is solved once before any is solved again. A contact sees the
            // velocities left by those earlier in the list, and that dependence is what the waves
            // have to preserve.
            for (const auto& contact : contacts)
            {
                contact->solveVelocityConstraint(*inOrder);
            }
        }
        // Comparing inside EXPECT_TRUE keeps a failure to the short message; EXPECT_EQ would print
        // two long strings of raw bytes.
        EXPECT_TRUE(Snapshot(*scheduled) == Snapshot(*inOrder))
            << "scene " << int(scene) << " on " << threads << " threads";
    }
}

TEST(ParallelStep, ContactPassesFollowParticlesMovedInMemoryAfterDetection)
{
    // Particles made after detection, before the passes or between them, may move the engine's arrays: the passes
    // must still reach the contacts' particles, with the bits they give when nothing moved.
    std::vector<Zuvo_ParticleDescription> more(5000, Particle(5.0f, 5.0f, 5.0f));
    // The 5000 added particles are far more than the 1120, 480 or 576 the scenes hold, which gives
    // the arrays reason to grow and move. They lie away from the chains, and no detection runs
    // after they are added, so they enter no contact.
    const auto addParticles = [&](SolverManager& solver)
    { solver.CreateParticles(more.data(), std::uint32_t(more.size()), ParticleInformation_All, nullptr); };
    // One scene has particle contacts with a collider, one mixes particles and capsules, and one
    // goes through the capsule passes, so each way of reaching the particles is covered.
    for (const Scene scene : {Scene::ChainsOnSphere, Scene::SelfCollidingCapsules, Scene::CapsulesOnly})
    {
        // The value is the index of the pass the particles are added in front of: 0 adds them
        // between detection and the push-out, 1 between the push-out and the first velocity pass.
        for (const int movedAfterPass : {0, 1})
        {
            const auto moved = MakeScene(scene);
            const auto stayed = MakeScene(scene);
            for (SolverManager* solver : {moved.get(), stayed.get()})
            {
                solver->Step(Dt);
                solver->GetCollisionDetection().DetectCollisions();
                ASSERT_GT(solver->GetCollisionDetection().GetContactConstraints().size(), 100u);
            }
            const auto passes = [&](SolverManager& solver, bool move)
            {
                CollisionDetection& detection = solver.GetCollisionDetection();
                // The steps hold a reference to the detection object above, so they can be run
                // only within this call.
                const std::function<void()> steps[] = {[&] { detection.ResolvePenetrations(Dt); },
                                                       [&] { detection.SolveContactConstraints(); },
                                                       [&] { detection.SolveContactConstraints(); }};
                for (int pass = 0; pass < 3; ++pass)
                {
                    if (move && pass == movedAfterPass)
                    {
                        addParticles(solver);
                    }
                    steps[pass]();
                }
            };
            passes(*moved, true);
            passes(*stayed, false);
            // The same particles are added here once the passes are over. Without them the two
            // snapshots would differ in length, whatever the passes did.
            addParticles(*stayed);
            EXPECT_TRUE(Snapshot(*moved) == Snapshot(*stayed))
                << "scene " << int(scene) << ", moved after pass " << movedAfterPass;
        }
    }
}

TEST(ParallelStep, CapsulePassesHandTheirStateToTheContactsBetweenPasses)
{
    // The capsule passes work on a copy of the contacts' state: a look at the contacts between passes must see
    // what the passes did so far, and a contact solved once more from outside must carry that into the passes
    // after. Both give the bits of running every contact on its own.
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 2);
    const auto passes = MakeScene(Scene::CapsulesOnly);
    const auto inOrder = MakeScene(Scene::CapsulesOnly);
    for (SolverManager* solver : {passes.get(), inOrder.get()})
    {
        solver->Step(Dt);
        solver->GetCollisionDetection().DetectCollisions();
    }
    CollisionDetection& detection = passes->GetCollisionDetection();
    // The capsule passes need more than one thread, hence the limit of 2 above. Without this check
    // the test could run through the waves and never reach the copied state it is about.
    ASSERT_TRUE(detection.RunsCapsulePasses());
    const auto& contacts = inOrder->GetCollisionDetection().GetContactConstraints();
    ASSERT_GT(contacts.size(), 100u);
    detection.ResolvePenetrations(Dt);
    for (const auto& contact : contacts)
    {
        contact->ResolvePenetration(*inOrder, std::min(contact->stiffness * Dt, 1.0f));
    }
    // Taking the snapshot is itself the look between passes: it reads the contacts through the
    // manager while their state may still be held in the passes' copy.
    EXPECT_TRUE(Snapshot(*passes) == Snapshot(*inOrder)) << "after the push-out";
    for (int pass = 0; pass < 4; ++pass)
    {
        detection.SolveContactConstraints();
        for (const auto& contact : contacts)
        {
            contact->solveVelocityConstraint(*inOrder);
        }
        // Done after the second of four passes, so that two more follow and have to start from the
        // state this extra solve leaves.
        if (pass == 1)
        {
            // The contact pushing hardest, so that one more pass changes it.
            const auto hardest = std::max_element(contacts.begin(), contacts.end(),
                                                  [](const auto& a, const auto& b) {
                                                      return a->accumulatedNormalImpulse < b->accumulatedNormalImpulse;
                                                  }) -
                                 contacts.begin();
            // An impulse of 0 would mean that no contact is pushing, and one more solve might then
            // change nothing, leaving the handover untested.
            ASSERT_GT(contacts[std::size_t(hardest)]->accumulatedNormalImpulse, 0.0f);
            // The list is fetched afresh from the manager, which is how code outside the passes
            // comes by a contact. The next line does the same to the other solver to keep the two
            // comparable.
            detection.GetContactConstraints()[std::size_t(hardest)]->solveVelocityConstraint(*passes);
            contacts[std::size_t(hardest)]->solveVelocityConstraint(*inOrder);
        }
        EXPECT_TRUE(Snapshot(*passes) == Snapshot(*inOrder)) << "after velocity pass " << pass;
    }
}

TEST(ParallelStep, CapsulesReadOncePerDetectionSetContactsUpAsTheManagerDoes)
{
    // Detection reads each capsule once for all its contacts; a contact set up from the manager alone must come
    // out with the same bits.
    const auto solver = MakeScene(Scene::CapsulesOnly);
    solver->Step(Dt);
    CollisionDetection& detection = solver->GetCollisionDetection();
    detection.DetectCollisions();
    // The fields are gathered one by one because the object as a whole also holds its virtual
    // table pointer and possibly padding. A field added to the contact's set-up has to be added
    // here too, or a difference in it would go unnoticed.
    const auto bytesOf = [](const Zantiv::Zuvo::CapsuleCapsuleContactConstraint& c)
    {
        std::string bytes;
        const auto add = [&](const auto& field) { bytes.append(reinterpret_cast<const char*>(&field), sizeof(field)); };
        add(c.id1);
        add(c.id2);
        add(c.stiffness);
        add(c.frictionCoefficient);
        add(c.accumulatedNormalImpulse);
        add(c.data);
        add(c.particleIds);
        add(c.leverArms);
        add(c.particleInverseMasses);
        add(c.bodies);
        add(c.positionStores);
        add(c.velocityStores);
        return bytes;
    };
    std::size_t compared = 0;
    for (const auto& contact : detection.GetContactConstraints())
    {
        // The cast is unchecked and relies on this scene yielding nothing but capsule contacts.
        const auto& detected = static_cast<const Zantiv::Zuvo::CapsuleCapsuleContactConstraint&>(*contact);
        Zantiv::Zuvo::ContactData data;
        data.type = Zantiv::Zuvo::ContactType_CapsuleCapsule;
        data.id1 = detected.id1;
        data.id2 = detected.id2;
        // The numbering shifts by one between the two structs: point 0 of the contact's record is
        // point 1 of the input, and point 1 is point 2. Mixing them up would swap the two bodies'
        // points.
        data.contactPoint1 = detected.data.contactPoint0;
        data.contactPoint2 = detected.data.contactPoint1;
        data.normal = detected.data.normal;
        Zantiv::Zuvo::CapsuleCapsuleContactConstraint fromManager;
        // The solver has not moved since detection, so the set-up reads the same positions and
        // velocities that detection did. The stiffness is handed over as found, so it is not what
        // is being tested.
        ASSERT_TRUE(fromManager.initConstraint(*solver, data, detected.stiffness));
        ASSERT_TRUE(bytesOf(fromManager) == bytesOf(detected)) << "contact " << compared;
        ++compared;
    }
    // A loop over no contacts would pass every check above, so the count is checked as well.
    EXPECT_GT(compared, 1500u);
}

TEST(ParallelStep, SphereContactsReachTheirParticlesInTheStoresAsThroughTheManager)
{
    // The set-up keeps where each contact's particle lives: a contact set up through the manager alone must come
    // out the same, and passes over contacts that forgot the stores must give the same bits.
    const auto stored = MakeScene(Scene::ChainsOnSphere);
    // Goes through the same calls as the other solver up to detection; its contacts then lose
    // their stores, which makes that the sole difference between the two.
    const auto forgotten = MakeScene(Scene::ChainsOnSphere);
    for (SolverManager* solver : {stored.get(), forgotten.get()})
    {
        solver->Step(Dt);
        solver->GetCollisionDetection().DetectCollisions();
    }
    const auto& contacts = stored->GetCollisionDetection().GetContactConstraints();
    ASSERT_GT(contacts.size(), 200u);
    for (const auto& contact : contacts)
    {
        const auto& detected = static_cast<const Zantiv::Zuvo::ParticleCollisionMeshContactConstraint&>(*contact);
        // Detection must have filled the store, or the comparisons below could hold with null on
        // both sides.
        ASSERT_NE(detected.velocityStore, nullptr);
        Zantiv::Zuvo::ContactData data;
        data.type = Zantiv::Zuvo::ContactType_ParticleCollisionMesh;
        data.id1 = detected.id1;
        data.id2 = detected.id2;
        data.contactPoint1 = detected.data.contactPoint0;
        data.contactPoint2 = detected.data.contactPoint1;
        data.normal = detected.data.normal;
        Zantiv::Zuvo::ParticleCollisionMeshContactConstraint fromManager;
        ASSERT_TRUE(fromManager.initConstraint(*stored, data, detected.stiffness));
        EXPECT_EQ(std::memcmp(&fromManager.data, &detected.data, sizeof(detected.data)), 0);
        EXPECT_EQ(fromManager.frictionCoefficient, detected.frictionCoefficient);
        // These are addresses, and they can be compared because both contacts were set up on the
        // same solver, with nothing created in between that could move its arrays.
        EXPECT_EQ(fromManager.velocityStore, detected.velocityStore);
        EXPECT_EQ(fromManager.positionStore, detected.positionStore);
        EXPECT_EQ(fromManager.inverseMassStore, detected.inverseMassStore);
    }
    // No detection runs after this, so the contacts stay without their stores through all the
    // passes below.
    for (const auto& contact : forgotten->GetCollisionDetection().GetContactConstraints())
    {
        contact->ForgetParticleStores();
    }
    for (SolverManager* solver : {stored.get(), forgotten.get()})
    {
        solver->GetCollisionDetection().ResolvePenetrations(Dt);
        for (int pass = 0; pass < 5; ++pass)
        {
            solver->GetCollisionDetection().SolveContactConstraints();
        }
    }
    EXPECT_TRUE(Snapshot(*stored) == Snapshot(*forgotten));
}

// A contact that touches what it is told to.
class TouchingContact : public Zantiv::Zuvo::ContactConstraint
{
public:
    // The schedule tests need nothing but the lists of ids: solving and pushing out do nothing,
    // and Bodies reports the lists as given.
    TouchingContact(std::vector<std::uint32_t> written, std::vector<std::uint32_t> read)
        : written_(std::move(written))
        , read_(std::move(read))
    {
    }
    Zantiv::Zuvo::ContactType GetType() const override { return Zantiv::Zuvo::ContactType_ParticleParticle; }
    bool initConstraint(Zantiv::Zuvo::ISolverManager&, const Zantiv::Zuvo::ContactData&, float) override
    {
        return true;
    }
    bool solveVelocityConstraint(Zantiv::Zuvo::ISolverManager&) override { return true; }
    void ResolvePenetration(Zantiv::Zuvo::ISolverManager&, float) override {}
    Zantiv::Zuvo::ContactBodies Bodies() const override
    {
        Zantiv::Zuvo::ContactBodies bodies;
        for (const std::uint32_t id : written_)
        {
            bodies.Write(id);
        }
        for (const std::uint32_t id : read_)
        {
            bodies.Read(id);
        }
        return bodies;
    }

private:
    std::vector<std::uint32_t> written_;
    std::vector<std::uint32_t> read_;
};

TEST(ContactSchedule, AContactWaitsForEveryEarlierContactItConflictsWith)
{
    std::vector<std::unique_ptr<Zantiv::Zuvo::ContactConstraint>> contacts;
    contacts.push_back(std::make_unique<TouchingContact>(std::vector<std::uint32_t>{1}, std::vector<std::uint32_t>{9}));
    contacts.push_back(std::make_unique<TouchingContact>(std::vector<std::uint32_t>{2}, std::vector<std::uint32_t>{9}));
    // Writes what contact 0 wrote: after it.
    contacts.push_back(
        std::make_unique<TouchingContact>(std::vector<std::uint32_t>{1, 3}, std::vector<std::uint32_t>{}));
    // Reads what contact 2 wrote: after it.
    contacts.push_back(std::make_unique<TouchingContact>(std::vector<std::uint32_t>{4}, std::vector<std::uint32_t>{3}));
    // Writes what contacts 0 and 1 read: after them, beside contact 2.
    contacts.push_back(std::make_unique<TouchingContact>(std::vector<std::uint32_t>{9}, std::vector<std::uint32_t>{}));
    // Touches nothing an earlier contact wrote: in the first wave.
    contacts.push_back(std::make_unique<TouchingContact>(std::vector<std::uint32_t>{5}, std::vector<std::uint32_t>{8}));

    // Reading the same particle is no conflict: contacts 0 and 1 both read 9 and share a wave.
    // Contact 3 waits for 2, which waits for 0, so three waves are needed. Contact 5 comes last in
    // the list and still goes into the first wave, and indices rise within a wave.
    Zantiv::Zuvo::ContactSchedule schedule;
    schedule.Build(contacts);
    ASSERT_EQ(schedule.WaveCount(), 3u);
    EXPECT_EQ(schedule.Wave(0), (std::vector<std::uint32_t>{0, 1, 5}));
    EXPECT_EQ(schedule.Wave(1), (std::vector<std::uint32_t>{2, 4}));
    EXPECT_EQ(schedule.Wave(2), (std::vector<std::uint32_t>{3}));
}

// Each contact's wave (counting from 0) as the schedule lists them.
std::vector<std::uint32_t> WavesOf(const Zantiv::Zuvo::ContactSchedule& schedule, std::size_t contacts)
{
    // The mark for a contact in no wave. No expected value equals it, so a contact the schedule
    // leaves out fails the comparison.
    std::vector<std::uint32_t> waves(contacts, ~0u);
    for (std::uint32_t wave = 0; wave < schedule.WaveCount(); ++wave)
    {
        for (const std::uint32_t c : schedule.Wave(wave))
        {
            waves[c] = wave;
        }
    }
    return waves;
}

TEST(ContactSchedule, ContactsOnParticlesOfTheirOwnShareTheFirstWaveUnlessOneTouchesAnother)
{
    // Contacts that each write a particle of their own and read a collider, as a sphere's contacts do, and the
    // ways such a list can still hold contacts that must wait: each case names the contacts that differ from
    // "contact c writes particle c and reads the collider", and the waves that gives.
    const std::uint32_t collider = Zantiv::Zuvo::MakeGlobalId(0, 1);
    // Replaces both lists of the contact it names, so a change that is to keep reading the
    // collider has to list it again.
    struct Change
    {
        std::uint32_t contact;
        std::vector<std::uint32_t> written;
        std::vector<std::uint32_t> read;
    };
    // Pairs of contact and wave are given just for the contacts that have to wait; the others are
    // expected in wave 0.
    struct Case
    {
        const char* name;
        std::uint32_t contacts;
        std::vector<Change> changes;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> laterWaves;
    };
    // In the second case contact 2500 reads particle 7, which contact 7 writes, so it moves to
    // wave 1. In the third, contact 2999 writes what all the others read: they share wave 0, so
    // waiting for all of them still costs one wave. In the falling case the ids go down, 5, 4, 3,
    // but no two contacts share one, so nothing waits.
    const Case cases[] = {
        {"own particles", 3000, {}, {}},
        {"reads what an earlier contact wrote", 3000, {{2500, {2500}, {7}}}, {{2500, 1}}},
        {"writes the collider the others read", 3000, {{2999, {collider}, {}}}, {{2999, 1}}},
        {"writes what an earlier contact wrote, in the next block", 3000, {{1024, {1023}, {collider}}}, {{1024, 1}}},
        {"writes what a later contact reads", 3000, {{10, {10}, {}}, {2999, {2999}, {10}}}, {{2999, 1}}},
        {"falling particles of their own", 3, {{0, {5}, {collider}}, {1, {4}, {collider}}, {2, {3}, {collider}}}, {}},
        {"no contacts", 0, {}, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<Zantiv::Zuvo::ContactBodies> touched(c.contacts);
        std::vector<std::unique_ptr<Zantiv::Zuvo::ContactConstraint>> contacts;
        for (std::uint32_t k = 0; k < c.contacts; ++k)
        {
            // The default contact. For these to be free of one another, the collider's id has to
            // differ from every particle number k in use.
            std::vector<std::uint32_t> written{k};
            std::vector<std::uint32_t> read{collider};
            for (const Change& change : c.changes)
            {
                if (change.contact == k)
                {
                    written = change.written;
                    read = change.read;
                }
            }
            contacts.push_back(std::make_unique<TouchingContact>(written, read));
            // The bodies are also collected into a list, since a schedule can be built from the
            // contacts or from their bodies, and both ways have to give the same waves.
            touched[k] = contacts.back()->Bodies();
        }
        std::vector<std::uint32_t> expected(c.contacts, 0);
        for (const auto& [contact, wave] : c.laterWaves)
        {
            expected[contact] = wave;
        }
        for (const int threads : {0, 1, 2, 8})
        {
            // Here it is the building that runs under the different limits: the waves must not
            // depend on how the list was shared out among threads.
            Zantiv::Zuvo::SetParallelEnabled(threads > 0);
            tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(std::max(threads, 1)));
            Zantiv::Zuvo::ContactSchedule fromContacts;
            fromContacts.Build(contacts);
            Zantiv::Zuvo::ContactSchedule fromBodies;
            fromBodies.Build(touched);
            EXPECT_EQ(WavesOf(fromContacts, c.contacts), expected) << c.name << " on " << threads << " threads";
            EXPECT_EQ(WavesOf(fromBodies, c.contacts), expected) << c.name << " on " << threads << " threads";
            EXPECT_EQ(fromBodies.ContactCount(), c.contacts) << c.name;
        }
        Zantiv::Zuvo::SetParallelEnabled(true);
    }
}

// A contact that writes and reads counters: a write appends the contact to the particle's history, a read notes
// how long the history was.
class LoggingContact : public TouchingContact
{
public:
    // The histories and seen are held by reference, so both vectors must outlive the contacts, and
    // the test may change their contents but not put other objects in their place. Contact k notes
    // its reads at seen[2k] and seen[2k + 1], so it can have two at most.
    LoggingContact(std::uint32_t self, std::vector<std::uint32_t> written, std::vector<std::uint32_t> read,
                   std::vector<std::vector<std::uint32_t>>& histories, std::vector<std::size_t>& seen)
        : TouchingContact(written, read)
        , self_(self)
        , written_(std::move(written))
        , read_(std::move(read))
        , histories_(histories)
        , seen_(seen)
    {
    }
    // Nothing here is locked. Two contacts writing one particle at the same time would race on its
    // history, so a correct result rests on the schedule keeping them apart. If three writers came
    // before contact 5 on its second read particle, seen[11] becomes 3.
    void Log()
    {
        for (std::size_t k = 0; k < read_.size(); ++k)
        {
            seen_[2 * self_ + k] = histories_[read_[k]].size();
        }
        for (const std::uint32_t id : written_)
        {
            histories_[id].push_back(self_);
        }
    }

private:
    std::uint32_t self_;
    // Kept here as well because the base class holds its own lists privately.
    std::vector<std::uint32_t> written_;
    std::vector<std::uint32_t> read_;
    std::vector<std::vector<std::uint32_t>>& histories_;
    std::vector<std::size_t>& seen_;
};

TEST(ContactSchedule, EveryParticleSeesItsContactsInContactOrderOnAnyNumberOfThreads)
{
    // Many contacts over few particles give small waves; many over many particles give waves to share out; long
    // runs of each follow one another.
    struct Case
    {
        std::uint32_t particles;
        std::uint32_t contacts;
    };
    // A contact writes 4/3 particles on average, which makes about 100 writes per particle in the
    // first case, 0.4 in the second and 7 in the third: long chains of waiting, almost none, and
    // something in between.
    for (const Case& c : {Case{40, 3000}, Case{20000, 6000}, Case{1500, 8000}})
    {
        // The seed is fixed per case, so a failure comes back on the next run with the same
        // contacts.
        std::mt19937 random(c.particles);
        std::uniform_int_distribution<std::uint32_t> particle(0, c.particles - 1);
        std::uniform_int_distribution<int> count(0, 2);
        std::vector<std::vector<std::uint32_t>> histories(c.particles);
        std::vector<std::size_t> seen(2 * c.contacts);
        std::vector<std::unique_ptr<Zantiv::Zuvo::ContactConstraint>> contacts;
        for (std::uint32_t k = 0; k < c.contacts; ++k)
        {
            // The remainder is taken before the sum: a draw of 0, 1 or 2 gives 1, 2 or 1 written
            // particles. The reads on the next line number 0 to 2, which fits the two slots per
            // contact in seen.
            std::vector<std::uint32_t> written(std::size_t(1 + count(random) % 2));
            std::vector<std::uint32_t> read(std::size_t(count(random)));
            for (std::uint32_t& id : written)
            {
                id = particle(random);
            }
            for (std::uint32_t& id : read)
            {
                // Draws again until the particle is not one the contact writes itself. This ends
                // because there are far more particles than the two a contact can write.
                do
                {
                    id = particle(random);
                } while (std::find(written.begin(), written.end(), id) != written.end());
            }
            // With two ids at most, equal ones are always neighbours, so no sorting is needed.
            // Left in, a double id would put the contact into that particle's history twice.
            written.erase(std::unique(written.begin(), written.end()), written.end());
            contacts.push_back(std::make_unique<LoggingContact>(k, written, read, histories, seen));
        }
        const auto log = [&](std::size_t position) { static_cast<LoggingContact&>(*contacts[position]).Log(); };
        // Running the contacts one after another in list order gives the reference that the
        // scheduled runs are held against.
        for (std::size_t position = 0; position < contacts.size(); ++position)
        {
            log(position);
        }
        // Takes the reference out and leaves fresh vectors of the same size in the same two
        // objects, which the contacts still refer to.
        const auto serialHistories = std::exchange(histories, std::vector<std::vector<std::uint32_t>>(c.particles));
        const auto serialSeen = std::exchange(seen, std::vector<std::size_t>(2 * c.contacts));
        Zantiv::Zuvo::ContactSchedule schedule;
        schedule.Build(contacts);
        // The schedule was built once and is run three times, so a run must leave it fit for the
        // next.
        for (const int threads : {1, 2, 8})
        {
            tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
            schedule.Run(log);
            EXPECT_TRUE(histories == serialHistories) << c.particles << " particles on " << threads << " threads";
            EXPECT_TRUE(seen == serialSeen) << c.particles << " particles on " << threads << " threads";
            // Cleared for the next run: the histories grow by appending, so old entries would
            // otherwise stay in front of the new ones.
            histories.assign(c.particles, {});
            seen.assign(2 * c.contacts, 0);
        }
    }
}

} // namespace ParallelStepTests
