// What collision detection carries from one detection to the next: contact constraints it sets up again, and the
// last state of objects no colliding group pair names. A detection after either makes the contacts a new detection
// of the same objects makes, and the passes over them give the same bits.
#include "Zuvo/solver/CollisionDetection.h"
#include "Zuvo/solver/ContactConstraint.h"
#include "Zuvo/solver/PBDSolver.h"
#include "Zuvo/solver/SolverManager.h"

#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace DetectionCarryOverTests
{

using namespace ZuvoTesting;
using Zantiv::Zuvo::CollisionBroadPhase;
using Zantiv::Zuvo::CollisionDetection;
using Zantiv::Zuvo::SolverManager;

constexpr float Dt = 1.0f / 24.0f;
constexpr Zuvo_CollisionGroup Hair = 0;
constexpr Zuvo_CollisionGroup Colliders = 1;

// Chains of six particles with a capsule along each link falling through each other onto a sphere and a plane, and
// Elastons raining onto the plane and each other: contacts of every type, in numbers that change from step to step.
std::unique_ptr<SolverManager> MakeScene(bool hairCollides = true)
{
    auto solver = std::make_unique<SolverManager>();
    Zuvo_SolverParams parameters = SolverManager::DefaultParameters();
    parameters.collisionTolerance = 0.005f;
    solver->SetParameters(&parameters);
    std::vector<Zuvo_ParticleDescription> particles;
    for (int chain = 0; chain < 12; ++chain)
    {
        for (int i = 0; i < 6; ++i)
        {
            Zuvo_ParticleDescription particle =
                Particle(0.04f * float(chain % 4) + 0.01f * float(i), 0.5f + 0.03f * float(i), 0.03f * float(chain / 8),
                         i == 0 ? 0.0f : 1.0f);
            particle.radius = V3(0.015f, 0.015f, 0.015f);
            particle.v = V3(0.3f * std::sin(float(chain)), -2.0f - 0.1f * float(i), 0.2f);
            particle.collisionGroup = Hair;
            particles.push_back(particle);
        }
    }
    for (int i = 0; i < 30; ++i)
    {
        Zuvo_ParticleDescription elaston =
            Particle(1.0f + 0.09f * float(i % 10), 0.08f + 0.03f * float(i % 3), 0.09f * float(i / 10));
        elaston.type = ParticleType_PBD_ElastonEllipsoid;
        elaston.radius = V3(0.05f, 0.035f, 0.04f);
        elaston.v = V3(0.1f * float(i % 7) - 0.3f, -2.0f, 0.05f * float(i % 5));
        elaston.angularVelocity = V3(0.5f, 0.1f * float(i % 4), 0.0f);
        elaston.inertiaMoment = V3(1, 1, 1);
        elaston.collisionGroup = Hair;
        particles.push_back(elaston);
    }
    std::vector<Zuvo_GlobalId> ids(particles.size());
    solver->CreateParticles(particles.data(), std::uint32_t(particles.size()), ParticleInformation_All, ids.data());
    std::vector<Zuvo_ConstraintDescription> constraints;
    for (int chain = 0; chain < 12; ++chain)
    {
        for (int i = 0; i + 1 < 6; ++i)
        {
            const Zuvo_GlobalId a = ids[6 * chain + i];
            const Zuvo_GlobalId b = ids[6 * chain + i + 1];
            constraints.push_back(Constraint(ConstraintType_PBD_Distance, {a, b}));
            Zuvo_ConstraintDescription capsule = Constraint(ConstraintType_ColliderCapsule, {a, b});
            capsule.radius = 0.012f;
            capsule.collisionGroup = Hair;
            constraints.push_back(capsule);
        }
    }
    solver->CreateConstraints(constraints.data(), std::uint32_t(constraints.size()), ConstraintInformation_All,
                              nullptr);
    const auto addCollider = [&](Zuvo_ParticleType type, Zuvo_Vector3 position, float radius)
    {
        Zuvo_ParticleDescription collider = Particle(position.data[0], position.data[1], position.data[2], 0.0f);
        collider.type = type;
        collider.radius = V3(radius, radius, radius);
        collider.collisionGroup = Colliders;
        solver->CreateParticles(&collider, 1, ParticleInformation_All & ~ParticleInformation_PolygonMesh, nullptr);
    };
    addCollider(ParticleType_CollisionSphere, V3(0.12f, 0.35f, 0.06f), 0.12f);
    addCollider(ParticleType_CollisionPlane, V3(0.0f, 0.0f, 0.0f), 0.0f);
    if (hairCollides)
    {
        solver->AddCollidingGroupPair(Hair, Colliders);
        solver->AddCollidingGroupPair(Hair, Hair);
    }
    solver->GetCollisionDetection().SetBroadPhase(CollisionBroadPhase::Spatial);
    return solver;
}

// A detection of the solver's objects and settings that has never made a contact.
std::unique_ptr<CollisionDetection> FreshDetection(SolverManager& solver)
{
    const CollisionDetection& used = solver.GetCollisionDetection();
    auto fresh = std::make_unique<CollisionDetection>(solver);
    for (const auto& object : used.GetObjects())
    {
        switch (object->GetType())
        {
        case Zantiv::Zuvo::CollisionObjectType_Capsule:
            fresh->AddConstraintObject(object->id, ConstraintType_ColliderCapsule);
            break;
        case Zantiv::Zuvo::CollisionObjectType_Sphere:
            fresh->AddParticleObject(object->id, ParticleType_CollisionSphere);
            break;
        case Zantiv::Zuvo::CollisionObjectType_Plane:
            fresh->AddParticleObject(object->id, ParticleType_CollisionPlane);
            break;
        case Zantiv::Zuvo::CollisionObjectType_CollisionMesh:
            fresh->AddParticleObject(object->id, ParticleType_CollisionMesh);
            break;
        case Zantiv::Zuvo::CollisionObjectType_Elaston:
            fresh->AddParticleObject(object->id, ParticleType_PBD_ElastonEllipsoid);
            break;
        default:
            fresh->AddParticleObject(object->id, ParticleType_PBD_Particle);
            break;
        }
    }
    for (const auto& pair : used.GetCollidingGroupPairs().Pairs())
    {
        fresh->AddCollidingGroupPair(pair.first, pair.second);
    }
    fresh->SetBroadPhase(used.GetBroadPhase());
    fresh->SetCapsuleBroadPhase(used.GetCapsuleBroadPhase());
    return fresh;
}

template <class T>
void Append(std::string& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Every field of every contact the detection holds, and what each touches.
std::string Contacts(const CollisionDetection& detection)
{
    std::string bytes;
    for (const auto& contact : detection.GetContactConstraints())
    {
        Append(bytes, contact->GetType());
        Append(bytes, contact->id1);
        Append(bytes, contact->id2);
        Append(bytes, contact->stiffness);
        Append(bytes, contact->frictionCoefficient);
        Append(bytes, contact->accumulatedNormalImpulse);
        Append(bytes, contact->data);
        const Zantiv::Zuvo::ContactBodies bodies = contact->Bodies();
        bytes.append(reinterpret_cast<const char*>(bodies.written), bodies.writtenCount * sizeof(std::uint32_t));
        bytes.append(reinterpret_cast<const char*>(bodies.read), bodies.readCount * sizeof(std::uint32_t));
    }
    return bytes;
}

std::string Particles(SolverManager& solver)
{
    const auto& model = static_cast<Zantiv::Zuvo::PBDSolver&>(*solver.GetFactory().FindSolver(0)).GetModel();
    std::string bytes;
    const auto& particles = model.GetParticles();
    bytes.append(reinterpret_cast<const char*>(particles.positions_.data()),
                 particles.positions_.size() * sizeof(particles.positions_[0]));
    bytes.append(reinterpret_cast<const char*>(particles.velocities_.data()),
                 particles.velocities_.size() * sizeof(particles.velocities_[0]));
    const auto& orientations = model.GetOrientations();
    bytes.append(reinterpret_cast<const char*>(orientations.angularVelocities_.data()),
                 orientations.angularVelocities_.size() * sizeof(orientations.angularVelocities_[0]));
    return bytes;
}

// The contact passes of a step over the detection's contacts.
void Solve(CollisionDetection& detection)
{
    detection.ResolvePenetrations(Dt);
    for (int pass = 0; pass < 5; ++pass)
    {
        detection.SolveContactConstraints();
    }
}

TEST(DetectionCarryOver, ReusedContactConstraintsAreSetUpAsNewOnes)
{
    // Two solvers in step: after each step, one detects with the constraints it kept, the other with a detection
    // that has none.
    const auto reusing = MakeScene();
    const auto twin = MakeScene();
    std::set<int> types;
    std::set<std::size_t> counts;
    for (int step = 0; step < 6; ++step)
    {
        reusing->Step(Dt);
        twin->Step(Dt);
        ASSERT_TRUE(Particles(*reusing) == Particles(*twin)) << "step " << step;
        const auto fresh = FreshDetection(*twin);
        reusing->GetCollisionDetection().DetectCollisions();
        fresh->DetectCollisions();
        EXPECT_TRUE(Contacts(reusing->GetCollisionDetection()) == Contacts(*fresh)) << "step " << step;
        Solve(reusing->GetCollisionDetection());
        Solve(*fresh);
        EXPECT_TRUE(Particles(*reusing) == Particles(*twin)) << "passes after step " << step;
        for (const auto& contact : fresh->GetContactConstraints())
        {
            types.insert(contact->GetType());
        }
        counts.insert(fresh->GetContactConstraints().size());
    }
    EXPECT_EQ(types.size(), 5u) << "contacts of every type";
    EXPECT_GT(counts.size(), 4u) << "contact numbers change from step to step";
}

TEST(DetectionCarryOver, ObjectsThatStartToCollideAreUpToDate)
{
    // The hair falls with no group pair naming it, so that its objects keep their first state; then it starts to
    // collide, by a new group pair or by moving the colliders into a group that collides with it.
    struct Change
    {
        const char* name;
        std::function<void(SolverManager&)> apply;
    };
    const Change changes[] = {
        {"a new group pair",
         [](SolverManager& solver)
         {
             solver.AddCollidingGroupPair(Hair, Colliders);
             solver.AddCollidingGroupPair(Hair, Hair);
         }},
        {"colliders moved into a colliding group",
         [](SolverManager& solver)
         {
             constexpr Zuvo_CollisionGroup Ground = 2;
             solver.AddCollidingGroupPair(Hair, Ground);
             solver.UpdateParticles(
                 &solver.AllParticles(),
                 [](Zuvo_ParticleDescription& particle)
                 {
                     if (particle.collisionGroup == Colliders)
                     {
                         particle.collisionGroup = Ground;
                     }
                 },
                 ParticleInformation_CollisionGroup);
         }},
    };
    for (const Change& change : changes)
    {
        const auto solver = MakeScene(false);
        for (int step = 0; step < 4; ++step)
        {
            solver->Step(Dt);
            EXPECT_TRUE(solver->GetCollisionDetection().GetContactConstraints().empty()) << change.name;
        }
        change.apply(*solver);
        const auto fresh = FreshDetection(*solver);
        solver->GetCollisionDetection().DetectCollisions();
        fresh->DetectCollisions();
        EXPECT_GT(fresh->GetContactConstraints().size(), 50u) << change.name;
        EXPECT_TRUE(Contacts(solver->GetCollisionDetection()) == Contacts(*fresh)) << change.name;
    }
}

} // namespace DetectionCarryOverTests
