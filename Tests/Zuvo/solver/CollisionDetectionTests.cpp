// Collision detection through a small stand-in solver: group pairs, the pair tests of particles, capsules and
// Elastons, contact constraints, object bookkeeping, determinism, and a rope coming to rest on a mesh.
#include "Zuvo/solver/CollisionDetection.h"
#include "Zuvo/solver/ContactConstraint.h"
#include "Zuvo/solver/PolygonMesh.h"
#include "Zuvo/solver/RigidContactConstraints.h"
#include "Zuvo/solver/SolverParallelism.h"

#include "Tests/Zuvo/TestSolverManager.h"
#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <tuple>

namespace CollisionDetectionTests
{

using namespace ZuvoTesting;
using Zantiv::Zuvo::ContactConstraint;
using Zantiv::Zuvo::ContactData;
using Zantiv::Zuvo::PBD::Vector3;

constexpr std::uint32_t ParticleMask = ParticleInformation_All & ~ParticleInformation_PolygonMesh;

// Particles of radius r and mass 1 in group 0 (which collides with itself).
struct Scene
{
    explicit Scene(float tolerance = 0.01f)
    {
        Zuvo_SolverParams parameters = solver.GetSolverParams();
        parameters.collisionTolerance = tolerance;
        solver.SetParameters(parameters);
        solver.Detection().AddCollidingGroupPair(0, 0);
    }

    Zuvo_GlobalId Add(Zuvo_ParticleDescription description)
    {
        return solver.CreateParticles({description}, ParticleMask)[0];
    }

    const std::vector<std::unique_ptr<ContactConstraint>>& Detect()
    {
        solver.Detection().DetectCollisions();
        return solver.Detection().GetContactConstraints();
    }

    TestSolverManager solver;
};

Zuvo_ParticleDescription Sphere(float x, float y, float z, float radius, Zuvo_ParticleType type)
{
    Zuvo_ParticleDescription description = Particle(x, y, z);
    description.radius = V3(radius, radius, radius);
    description.type = type;
    if (type != ParticleType_PBD_Particle && type != ParticleType_PBD_Elaston &&
        type != ParticleType_PBD_ElastonEllipsoid)
    {
        description.mass = 0.0f;
    }
    description.inertiaMoment = V3(1, 1, 1);
    return description;
}

// What the narrow phase reports for the scene's first two objects, as the last detection left them.
std::vector<ContactData> NarrowPhase(Scene& scene)
{
    const auto& objects = scene.solver.Detection().GetObjects();
    std::vector<ContactData> contacts;
    scene.solver.Detection().CollideObjects(*objects[0], *objects[1], contacts);
    return contacts;
}

float Separation(const ContactConstraint& contact)
{
    return (contact.data.contactPoint0 - contact.data.contactPoint1).dot(contact.data.normal);
}

TEST(CollisionDetection, OnlyColliddingGroupPairsAreTested)
{
    TestSolverManager solver;
    solver.CreateParticles(
        {Sphere(0, 0, 0, 1, ParticleType_PBD_Particle), Sphere(0.5f, 0, 0, 1, ParticleType_PBD_Particle)},
        ParticleMask);
    solver.Detection().DetectCollisions();
    EXPECT_TRUE(solver.Detection().GetContactConstraints().empty()) << "no group pairs, no contacts";

    solver.Detection().AddCollidingGroupPair(0, 0);
    solver.CreateParticles({Sphere(9, 0, 0, 1, ParticleType_PBD_Particle)}, ParticleMask);
    solver.Detection().DetectCollisions();
    EXPECT_EQ(solver.Detection().GetCandidatePairs().size(), 3u) << "every unordered pair once";
    EXPECT_EQ(solver.Detection().GetContactConstraints().size(), 1u);
}

TEST(CollisionDetection, ParticlesTouchWithinTheTolerance)
{
    const struct
    {
        float distance;
        bool contact;
    } cases[] = {{2.02f, false}, {2.01f, true}, {1.5f, true}};
    for (const auto& c : cases)
    {
        Scene scene;
        scene.Add(Sphere(0, 0, 0, 1, ParticleType_PBD_Particle));
        scene.Add(Sphere(c.distance, 0, 0, 1, ParticleType_PBD_Particle));
        const auto& contacts = scene.Detect();
        ASSERT_EQ(contacts.size(), c.contact ? 1u : 0u) << c.distance;
        if (c.contact)
        {
            EXPECT_NEAR(Separation(*contacts[0]), c.distance - 2.0f, 1e-5f);
            EXPECT_EQ(contacts[0]->GetType(), Zantiv::Zuvo::ContactType_ParticleParticle);
            const auto narrow = NarrowPhase(scene);
            ASSERT_EQ(narrow.size(), 1u);
            EXPECT_NEAR(narrow[0].distance, c.distance - 2.0f - 0.01f, 1e-5f) << "the gap less the tolerance";
        }
    }
    Scene coincident;
    coincident.Add(Sphere(1, 1, 1, 1, ParticleType_PBD_Particle));
    coincident.Add(Sphere(1, 1, 1, 1, ParticleType_PBD_Particle));
    EXPECT_TRUE(coincident.Detect().empty()) << "coincident centres have no normal this step";
}

TEST(CollisionDetection, PlanesAreHalfSpaces)
{
    Scene scene;
    const float half = std::sqrt(0.5f);
    Zuvo_ParticleDescription plane = Sphere(0, 0, 0, 1, ParticleType_CollisionPlane);
    const Zuvo_GlobalId floor = scene.Add(plane);
    plane.rotation = Zuvo_Quaternion{{0, 0, half, half}};
    plane.x = V3(50, 0, 0);
    plane.collisionGroup = 7;
    scene.Add(plane);
    scene.Add(Sphere(0, 0.25f, 0, 0.25f, ParticleType_PBD_Particle));
    scene.Add(Sphere(3, -5, 0, 0.25f, ParticleType_PBD_Particle));
    const auto& contacts = scene.Detect();
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_NEAR(Separation(*contacts[0]), 0.0f, 1e-6f) << "resting on it";
    EXPECT_NEAR(Separation(*contacts[1]), -5.25f, 1e-5f) << "far below it";
    EXPECT_EQ(contacts[1]->data.normal, Vector3(0, 1, 0));
    EXPECT_EQ(contacts[1]->id2, floor);

    Scene rotated;
    rotated.Add(plane);
    rotated.solver.Detection().AddCollidingGroupPair(0, 7);
    rotated.Add(Sphere(50.1f, 0, 0, 0.25f, ParticleType_PBD_Particle));
    ASSERT_EQ(rotated.Detect().size(), 1u);
    EXPECT_TRUE(rotated.Detect()[0]->data.normal.isApprox(Vector3(-1, 0, 0)));
}

TEST(CollisionDetection, CollidersAndCapsulesMeetOnlyWhatTheyHaveTestsFor)
{
    Scene scene;
    scene.Add(Sphere(0, 0, 0, 1, ParticleType_CollisionSphere));
    scene.Add(Sphere(0, -5, 0, 1, ParticleType_CollisionPlane));
    const Zuvo_GlobalId a = scene.Add(Sphere(0.5f, 0, 0, 0.1f, ParticleType_PBD_Particle));
    const Zuvo_GlobalId b = scene.Add(Sphere(0.5f, 0, 0.01f, 0.1f, ParticleType_PBD_Particle));
    Zuvo_ConstraintDescription capsule = Constraint(ConstraintType_ColliderCapsule, {a, b});
    capsule.radius = 1.0f;
    scene.solver.CreateConstraints({capsule});
    for (const auto& contact : scene.Detect())
    {
        EXPECT_NE(contact->GetType(), Zantiv::Zuvo::ContactType_CapsuleCapsule);
        EXPECT_FALSE(contact->id1 == contact->id2);
    }
    EXPECT_EQ(scene.Detect().size(), 3u) << "two particles against the sphere, and against each other";
}

// Two capsules between four particles along x, `gap` apart in y.
std::unique_ptr<Scene> Capsules(float distance, bool shareParticle, float friction0 = 0.0f, float friction1 = 0.0f)
{
    auto created = std::make_unique<Scene>();
    Scene& scene = *created;
    const Zuvo_GlobalId p0 = scene.Add(Sphere(0, 0, 0, 0.1f, ParticleType_PBD_Particle));
    const Zuvo_GlobalId p1 = scene.Add(Sphere(1, 0, 0, 0.1f, ParticleType_PBD_Particle));
    const Zuvo_GlobalId p2 = scene.Add(Sphere(0, distance, 0, 0.1f, ParticleType_PBD_Particle));
    const Zuvo_GlobalId p3 = scene.Add(Sphere(1, distance, 0, 0.1f, ParticleType_PBD_Particle));
    Zuvo_ConstraintDescription first = Constraint(ConstraintType_ColliderCapsule, {p0, p1});
    first.radius = 1.0f;
    first.frictionCoefficient = friction0;
    first.restitutionCoefficient = 0.5f;
    first.collisionGroup = 3;
    Zuvo_ConstraintDescription second = Constraint(ConstraintType_ColliderCapsule, {shareParticle ? p1 : p2, p3});
    second.radius = 1.0f;
    second.frictionCoefficient = friction1;
    second.restitutionCoefficient = 0.5f;
    second.collisionGroup = 3;
    scene.solver.CreateConstraints({first, second});
    scene.solver.Detection().AddCollidingGroupPair(3, 3);
    scene.solver.Detection().RemoveCollidingGroupPair(0, 0);
    return created;
}

TEST(CollisionDetection, CapsulesTouchWithoutTheToleranceInTheirGap)
{
    const auto near = Capsules(2.005f, false, 0.3f, 0.4f);
    const auto& contacts = near->Detect();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_NEAR(Separation(*contacts[0]), 0.005f, 1e-5f);
    EXPECT_FLOAT_EQ(contacts[0]->frictionCoefficient, 0.7f);
    EXPECT_TRUE(Capsules(2.05f, false)->Detect().empty());
    EXPECT_TRUE(Capsules(1.0f, true)->Detect().empty()) << "capsules sharing a particle never collide";
}

TEST(CollisionDetection, CapsuleRestitutionIsTheProduct)
{
    const auto scene = Capsules(2.0f, false);
    scene->solver.SetParticleVelocity(2, V3(0, -2, 0));
    scene->solver.SetParticleVelocity(3, V3(0, -2, 0));
    const auto& contacts = scene->Detect();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_NEAR(contacts[0]->data.targetNormalVelocity, 0.25f * 2.0f, 1e-5f);
}

TEST(CollisionDetection, ElastonsCollideAsEllipsoids)
{
    Scene scene;
    scene.Add(Sphere(0, 0, 0, 1, ParticleType_PBD_ElastonEllipsoid));
    scene.Add(Sphere(1.995f, 0, 0, 1, ParticleType_PBD_ElastonEllipsoid));
    const auto& contacts = scene.Detect();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_NEAR(Separation(*contacts[0]), -0.005f, 1e-5f);
    EXPECT_TRUE(contacts[0]->data.contactPoint0.isApprox(Vector3(1, 0, 0), 1e-5f)) << "facing the other body";
    EXPECT_TRUE(contacts[0]->data.normal.isApprox(Vector3(-1, 0, 0)));
    const auto narrow = NarrowPhase(scene);
    ASSERT_EQ(narrow.size(), 1u);
    EXPECT_NEAR(narrow[0].distance, -0.015f, 1e-5f) << "the gap -0.005 less the tolerance";

    Scene apart;
    apart.Add(Sphere(0, 0, 0, 1, ParticleType_PBD_ElastonEllipsoid));
    apart.Add(Sphere(2.02f, 0, 0, 1, ParticleType_PBD_ElastonEllipsoid));
    EXPECT_TRUE(apart.Detect().empty());

    Scene coincident;
    coincident.Add(Sphere(1, 2, 3, 1, ParticleType_PBD_ElastonEllipsoid));
    coincident.Add(Sphere(1, 2, 3, 1, ParticleType_PBD_ElastonEllipsoid));
    EXPECT_TRUE(coincident.Detect().empty()) << "coincident centres have no normal";
}

TEST(CollisionDetection, ElastonContactsAddTheirCorrectionsToCurrentVelocities)
{
    // Two Elastons meeting head on along x. Whatever else changed a velocity after the contact was set up (here a
    // push along y) stays: the pass adds its own correction to the current velocity.
    const auto velocityAfterOnePass = [](const Vector3& push)
    {
        Scene scene;
        const Zuvo_GlobalId a = scene.Add(Sphere(0, 0, 0, 1, ParticleType_PBD_ElastonEllipsoid));
        const Zuvo_GlobalId b = scene.Add(Sphere(2.005f, 0, 0, 1, ParticleType_PBD_ElastonEllipsoid));
        scene.solver.SetParticleVelocity(a, V3(1, 0, 0));
        scene.solver.SetParticleVelocity(b, V3(-1, 0, 0));
        EXPECT_EQ(scene.Detect().size(), 1u);
        scene.solver.SetParticleVelocity(a, V3(1 + push.x(), push.y(), push.z()));
        scene.solver.Detection().SolveContactConstraints();
        return Vector3(Zantiv::Zuvo::PBD::ToVector3(scene.solver.GetParticleVelocity(a)));
    };
    const Vector3 alone = velocityAfterOnePass(Vector3::Zero());
    EXPECT_LT(alone.x(), 0.5f) << "the approach is stopped";
    EXPECT_TRUE(velocityAfterOnePass(Vector3(0, 5, 0)).isApprox(alone + Vector3(0, 5, 0), 1e-5f));
}

TEST(CollisionDetection, ElastonsMeetSpheresAndPlanes)
{
    Scene sphere;
    sphere.Add(Sphere(0, 0, 0, 0.5f, ParticleType_CollisionSphere));
    sphere.Add(Sphere(1.49f, 0, 0, 1, ParticleType_PBD_ElastonEllipsoid));
    ASSERT_EQ(sphere.Detect().size(), 1u);
    EXPECT_NEAR(Separation(*sphere.Detect()[0]), -0.01f, 1e-5f) << "touching at 1.5";

    Scene plane;
    plane.Add(Sphere(0, 0, 0, 1, ParticleType_CollisionPlane));
    Zuvo_ParticleDescription flat = Sphere(0, 0.255f, 0, 1, ParticleType_PBD_ElastonEllipsoid);
    flat.radius = V3(2, 0.25f, 1);
    plane.Add(flat);
    Zuvo_ParticleDescription sunk = Sphere(5, -3, 0, 1, ParticleType_PBD_ElastonEllipsoid);
    plane.Add(sunk);
    const auto& contacts = plane.Detect();
    ASSERT_EQ(contacts.size(), 2u) << "an Elaston below the plane is in contact too";
    EXPECT_NEAR(Separation(*contacts[0]), 0.005f, 1e-5f) << "extent 0.25 along the normal";
    EXPECT_NEAR(Separation(*contacts[1]), -4.0f, 1e-5f);
    EXPECT_TRUE(contacts[0]->data.normal.isApprox(Vector3(0, -1, 0)));
}

// How AddCapsuleStrands groups its capsules.
enum class CapsuleGroups
{
    // Groups 0 to 3, of which the pairs (0, 0), (0, 1), (2, 1) and (3, 3) collide.
    Mixed,
    // Group 0, colliding with itself, and a quarter of the capsules in group 1, in no pair.
    OneGroup,
    // OneGroup with the first capsule's end at infinity.
    OneGroupUnbounded
};

// Random strands of capsules; every eighth strand takes steps stretch times as long.
void AddCapsuleStrands(TestSolverManager& solver, std::uint32_t seed, float stretch = 1.0f,
                       CapsuleGroups grouping = CapsuleGroups::Mixed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(0.0f, 1.0f);
    std::uniform_real_distribution<float> step(-0.08f, 0.08f);
    std::vector<Zuvo_ConstraintDescription> capsules;
    for (int strand = 0; strand < 40; ++strand)
    {
        std::vector<Zuvo_ParticleDescription> points;
        Vector3 x(coordinate(random), coordinate(random), coordinate(random));
        for (int i = 0; i < 6; ++i)
        {
            points.push_back(Particle(x.x(), x.y(), x.z()));
            x += (strand % 8 == 0 ? stretch : 1.0f) * Vector3(step(random), step(random), step(random));
        }
        const std::vector<Zuvo_GlobalId> ids = solver.CreateParticles(points, ParticleMask);
        for (int i = 0; i + 1 < 6; ++i)
        {
            Zuvo_ConstraintDescription capsule = Constraint(ConstraintType_ColliderCapsule, {ids[i], ids[i + 1]});
            capsule.radius = 0.01f + 0.01f * float(strand % 3);
            const auto group = static_cast<Zuvo_CollisionGroup>((strand * 7 + i) % 4);
            capsule.collisionGroup = grouping == CapsuleGroups::Mixed ? group : group == 1 ? 1 : 0;
            capsules.push_back(capsule);
        }
        if (strand == 0 && grouping == CapsuleGroups::OneGroupUnbounded)
        {
            solver.SetParticlePosition(ids[1], V3(std::numeric_limits<float>::infinity(), 0.5f, 0.5f));
        }
    }
    solver.CreateConstraints(capsules);
    if (grouping != CapsuleGroups::Mixed)
    {
        solver.Detection().AddCollidingGroupPair(0, 0);
        return;
    }
    for (const auto& [a, b] : {std::pair{0u, 0u}, {0u, 1u}, {2u, 1u}, {3u, 3u}})
    {
        solver.Detection().AddCollidingGroupPair(a, b);
    }
}

TEST(CollisionDetection, TheCapsuleGridListsExactlyThePairsWhoseBoxesOverlap)
{
    // The narrow phase drops pairs whose boxes do not overlap, so the contacts alone would not show a grid that
    // lists too many: every listed pair must overlap, and every overlapping pair of colliding groups that share
    // no particle must be listed.
    for (const auto& [seed, stretch] : {std::pair{11u, 1.0f}, {12u, 6.0f}, {13u, 40.0f}})
    {
        TestSolverManager solver;
        AddCapsuleStrands(solver, seed, stretch, CapsuleGroups::Mixed);
        Zantiv::Zuvo::CollisionDetection& detection = solver.Detection();
        detection.DetectCollisions();
        const auto& objects = detection.GetObjects();
        const auto& groupPairs = detection.GetCollidingGroupPairs().Pairs();
        const auto collide = [&](std::uint32_t a, std::uint32_t b)
        {
            const auto ga = detection.GetObjectCollisionGroup(a);
            const auto gb = detection.GetObjectCollisionGroup(b);
            return std::find(groupPairs.begin(), groupPairs.end(), std::pair{ga, gb}) != groupPairs.end() ||
                   std::find(groupPairs.begin(), groupPairs.end(), std::pair{gb, ga}) != groupPairs.end();
        };
        std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
        for (std::uint32_t a = 0; a < objects.size(); ++a)
        {
            for (std::uint32_t b = a + 1; b < objects.size(); ++b)
            {
                if (objects[a]->GetType() != Zantiv::Zuvo::CollisionObjectType_Capsule ||
                    objects[b]->GetType() != Zantiv::Zuvo::CollisionObjectType_Capsule || !collide(a, b))
                {
                    continue;
                }
                const auto& p = static_cast<const Zantiv::Zuvo::CollisionObjectColliderCapsule&>(*objects[a]);
                const auto& q = static_cast<const Zantiv::Zuvo::CollisionObjectColliderCapsule&>(*objects[b]);
                const bool share = p.particleIds[0] == q.particleIds[0] || p.particleIds[0] == q.particleIds[1] ||
                                   p.particleIds[1] == q.particleIds[0] || p.particleIds[1] == q.particleIds[1];
                if (!share && Zantiv::Zuvo::BoxesOverlap(p.boundsMin, p.boundsMax, q.boundsMin, q.boundsMax))
                {
                    expected.insert({a, b});
                }
            }
        }
        std::set<std::pair<std::uint32_t, std::uint32_t>> listed;
        for (const auto& [first, second] : detection.FindCapsulePairs())
        {
            listed.insert({std::min(first, second), std::max(first, second)});
        }
        EXPECT_GT(expected.size(), 30u) << "seed " << seed;
        EXPECT_TRUE(listed == expected) << "seed " << seed << ": " << listed.size() << " listed, " << expected.size()
                                        << " overlapping";
    }
}

TEST(CollisionDetection, TheCapsuleGridFindsTheContactsOfAllPairsInTheirOrder)
{
    // Long capsules among short ones sit on coarser cells; the longest span more cells than there are capsules.
    // Capsules of one self-colliding group are searched and tested in one pass, unless a box is unbounded.
    const std::tuple<std::uint32_t, float, CapsuleGroups> cases[] = {{1u, 1.0f, CapsuleGroups::Mixed},
                                                                     {2u, 1.0f, CapsuleGroups::Mixed},
                                                                     {3u, 1.0f, CapsuleGroups::Mixed},
                                                                     {4u, 6.0f, CapsuleGroups::Mixed},
                                                                     {5u, 40.0f, CapsuleGroups::Mixed},
                                                                     {6u, 1.0f, CapsuleGroups::OneGroup},
                                                                     {7u, 6.0f, CapsuleGroups::OneGroup},
                                                                     {8u, 40.0f, CapsuleGroups::OneGroup},
                                                                     {9u, 1.0f, CapsuleGroups::OneGroupUnbounded}};
    for (const auto& [seed, stretch, grouping] : cases)
    {
        TestSolverManager solver;
        AddCapsuleStrands(solver, seed, stretch, grouping);
        for (int step = 0; step < 3; ++step)
        {
            Zantiv::Zuvo::CollisionDetection& detection = solver.Detection();
            detection.SetCapsuleBroadPhase(Zantiv::Zuvo::CapsuleBroadPhase::AllPairs);
            detection.DetectCollisions();
            const std::string allPairs = ContactRecords(detection);
            EXPECT_GT(detection.GetContactConstraints().size(), 30u);
            detection.SetCapsuleBroadPhase(Zantiv::Zuvo::CapsuleBroadPhase::Grid);
            // Serially, then on 1, 2 and 8 threads.
            for (const std::size_t threads : {0, 1, 2, 8})
            {
                Zantiv::Zuvo::SetParallelEnabled(threads != 0);
                tbb::global_control control(tbb::global_control::max_allowed_parallelism,
                                            std::max<std::size_t>(threads, 1));
                detection.DetectCollisions();
                EXPECT_TRUE(ContactRecords(detection) == allPairs)
                    << "seed " << seed << ", step " << step << ", threads " << threads;
            }
            Zantiv::Zuvo::SetParallelEnabled(true);
            solver.Step(0.04f);
        }
    }
}

TEST(CollisionDetection, ObjectsFollowRemovalsAdditionsAndGroupChanges)
{
    Scene scene;
    const Zuvo_GlobalId a = scene.Add(Sphere(0, 0, 0, 1, ParticleType_PBD_Particle));
    scene.Add(Sphere(1, 0, 0, 1, ParticleType_PBD_Particle));
    const Zuvo_GlobalId c = scene.Add(Sphere(5, 0, 0, 1, ParticleType_PBD_Particle));
    EXPECT_EQ(scene.Detect().size(), 1u);

    scene.solver.Detection().RemoveObject(c, true);
    scene.Add(Sphere(0, 1, 0, 1, ParticleType_PBD_Particle));
    EXPECT_EQ(scene.Detect().size(), 3u) << "older objects stay in the broad phase after a remove and an add";

    Zuvo_ParticleDescription regroup{};
    regroup.collisionGroup = 9;
    scene.solver.Pbd().SetDescription(a, regroup, ParticleInformation_CollisionGroup);
    scene.solver.Detection().InvalidateGroups();
    EXPECT_EQ(scene.Detect().size(), 1u) << "particle a moved to a group that collides with nothing";

    Zantiv::Zuvo::IdSet gone;
    gone.Insert(a);
    scene.solver.Pbd().RemoveParticles(gone);
    EXPECT_EQ(scene.Detect().size(), 1u);
    EXPECT_EQ(scene.solver.Detection().GetObjects().size(), 2u) << "the object of a removed particle is dropped";
}

TEST(CollisionDetection, ContactsComeInPairOrderOnAnyNumberOfThreads)
{
    auto detect = [](bool parallel)
    {
        Zantiv::Zuvo::SetParallelEnabled(parallel);
        Scene scene;
        for (int i = 0; i < 40; ++i)
        {
            for (int j = 0; j < 40; ++j)
            {
                scene.Add(Sphere(0.15f * i, 0.15f * j, 0.01f * ((i * 7 + j) % 5), 0.1f, ParticleType_PBD_Particle));
            }
        }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> order;
        for (const auto& contact : scene.Detect())
        {
            order.emplace_back(contact->id1, contact->id2);
        }
        Zantiv::Zuvo::SetParallelEnabled(true);
        return order;
    };
    const auto serial = detect(false);
    EXPECT_GT(serial.size(), 1000u);
    EXPECT_EQ(detect(true), serial);
}

TEST(CollisionDetection, ContactPassesResolveApproachAndNeverWriteNonFiniteValues)
{
    LogCapture log;
    Scene scene;
    Zuvo_SolverParams parameters = scene.solver.GetSolverParams();
    parameters.pbdParticleRestitutionCoefficient = 0.5f;
    scene.solver.SetParameters(parameters);
    const Zuvo_GlobalId a = scene.Add(Sphere(0, 0, 0, 1, ParticleType_PBD_Particle));
    const Zuvo_GlobalId b = scene.Add(Sphere(2, 0, 0, 1, ParticleType_PBD_Particle));
    scene.solver.SetParticleVelocity(a, V3(1, 0, 0));
    scene.solver.SetParticleVelocity(b, V3(-1, 0, 0));
    ASSERT_EQ(scene.Detect().size(), 1u);
    scene.solver.Detection().SolveContactConstraints();
    EXPECT_NEAR(scene.solver.GetParticleVelocity(b)[0] - scene.solver.GetParticleVelocity(a)[0], 1.0f, 1e-5f)
        << "approaching at 2, separating at 1 after one pass";

    scene.solver.SetParticleVelocity(a, V3(std::numeric_limits<float>::infinity(), 0, 0));
    scene.solver.SetParticleVelocity(b, V3(-1, 0, 0));
    ASSERT_EQ(scene.Detect().size(), 1u);
    scene.solver.Detection().SolveContactConstraints();
    EXPECT_EQ(scene.solver.GetParticleVelocity(b)[0], -1.0f) << "neither particle is written";
    EXPECT_TRUE(log.Has(3, "Contact velocity correction not finite"));
}

TEST(CollisionDetection, DrawsContactsOnlyWhenAsked)
{
    struct Recorder : Zantiv::Zuvo::IVisualizer
    {
        void SetColor(const Zuvo_Vector3&) override { ++colors; }
        void DrawLines(const Zuvo_Vector3*, unsigned count, bool) override { lines += count == 2; }
        int colors = 0;
        int lines = 0;
    } recorder;
    Scene scene;
    scene.Add(Sphere(0, 0, 0, 1, ParticleType_PBD_Particle));
    scene.Add(Sphere(1, 0, 0, 1, ParticleType_PBD_Particle));
    scene.Detect();
    Zuvo_VisualizerSettings settings{};
    settings.mode = VisualizerMode_ShowPBD;
    scene.solver.Detection().Visualize(recorder, settings);
    EXPECT_EQ(recorder.colors, 0);
    settings.mode = VisualizerMode_ShowContacts;
    scene.solver.Detection().Visualize(recorder, settings);
    EXPECT_EQ(recorder.colors, 1);
    EXPECT_EQ(recorder.lines, 1);
}

// A quad of side 20 around the origin in the collider's x-z plane, facing +y, held by the returned pointer alone
// (the client's handle is given up at once).
std::shared_ptr<Zantiv::Zuvo::PolygonMesh> Floor()
{
    auto mesh = Zantiv::Zuvo::PolygonMesh::Create();
    mesh->ReleaseSelf();
    const Vector3 vertices[4] = {{-10, 0, -10}, {10, 0, -10}, {-10, 0, 10}, {10, 0, 10}};
    mesh->SetVertices(vertices, 4);
    const std::int32_t triangles[6] = {0, 2, 1, 1, 2, 3};
    mesh->SetTriangles(2, triangles, false);
    return mesh;
}

TEST(CollisionDetection, MeshContactsCarrySurfaceVelocityInTheWorld)
{
    Scene scene;
    auto mesh = Floor();
    Zuvo_ParticleDescription collider = Sphere(0, 0, 0, 1, ParticleType_CollisionMesh);
    const float half = std::sqrt(0.5f);
    collider.rotation = Zuvo_Quaternion{{0, 0, half, half}};
    collider.polygonMesh = mesh.get();
    scene.solver.CreateParticles({collider}, ParticleInformation_All);
    scene.Add(Sphere(-0.05f, 0, 0, 0.1f, ParticleType_PBD_Particle));
    Vector3 moved[4] = {{-9, 0, -10}, {11, 0, -10}, {-9, 0, 10}, {11, 0, 10}};
    mesh->SetVertices(moved, 4);
    mesh->UpdateVertexVelocities(1.0f);
    scene.Detect();
    const auto& objects = scene.solver.Detection().GetObjects();
    std::vector<ContactData> contacts;
    Zantiv::Zuvo::CollisionDetection::CollideParticleCollisionMesh(scene.solver.Detection(), *objects[1], *objects[0],
                                                                   contacts);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_TRUE(contacts[0].surfaceVelocity.isApprox(Vector3(0, 1, 0), 1e-5f)) << contacts[0].surfaceVelocity;
    EXPECT_TRUE(contacts[0].normal.isApprox(Vector3(-1, 0, 0), 1e-5f));
}

// A wavy 12 x 12 grid in the collider's x-z plane whose vertices have moved once (every vertex has a velocity).
std::shared_ptr<Zantiv::Zuvo::PolygonMesh> WavyGround()
{
    auto mesh = Zantiv::Zuvo::PolygonMesh::Create();
    mesh->ReleaseSelf();
    std::vector<Vector3> vertices;
    for (int z = 0; z <= 12; ++z)
    {
        for (int x = 0; x <= 12; ++x)
        {
            vertices.emplace_back(float(x) - 6.0f, 0.3f * std::sin(0.9f * float(x)) * std::cos(0.6f * float(z)),
                                  float(z) - 6.0f);
        }
    }
    std::vector<std::int32_t> triangles;
    for (int z = 0; z < 12; ++z)
    {
        for (int x = 0; x < 12; ++x)
        {
            const int i = z * 13 + x;
            triangles.insert(triangles.end(), {i, i + 13, i + 1, i + 1, i + 13, i + 14});
        }
    }
    mesh->SetVertices(vertices.data(), static_cast<int>(vertices.size()));
    mesh->SetTriangles(static_cast<int>(triangles.size() / 3), triangles.data(), false);
    for (std::size_t v = 0; v < vertices.size(); ++v)
    {
        vertices[v] += Vector3(0.01f * float(v % 3), 0.02f, -0.01f * float(v % 4));
    }
    mesh->SetVertices(vertices.data(), static_cast<int>(vertices.size()));
    mesh->UpdateVertexVelocities(0.5f);
    return mesh;
}

// The narrow phase tests runs of particles against one mesh collider together; the contacts must be those of
// the pairs tested one at a time, in pair order: particles touching, below and far above a turned and moved wavy
// mesh, more of them than one batch. A sphere collider in the mesh's group makes its pairs alternate with the
// mesh's (no runs); in a group of its own it leaves the mesh's pairs one run.
void ExpectMeshContactsOfSinglePairs(Zuvo_CollisionGroup sphereGroup)
{
    Scene scene;
    auto mesh = WavyGround();
    const Vector3 placement(0.3f, -0.2f, 0.1f);
    Zuvo_ParticleDescription collider =
        Sphere(placement.x(), placement.y(), placement.z(), 1, ParticleType_CollisionMesh);
    // Turned about the vertical: heights over the collider's x-z plane stay heights.
    collider.rotation = Zuvo_Quaternion{{0.0f, 0.19867f, 0.0f, 0.98007f}};
    collider.polygonMesh = mesh.get();
    collider.collisionGroup = 2;
    scene.solver.CreateParticles({collider}, ParticleInformation_All);
    const auto turn = Zantiv::Zuvo::PBD::ToQuaternion(collider.rotation);
    for (int i = 0; i < 70; ++i)
    {
        const float x = -5.0f + 0.143f * float(i);
        const float z = 4.0f * std::sin(float(i));
        const float height = 0.3f * std::sin(0.9f * (x + 6.0f)) * std::cos(0.6f * (z + 6.0f));
        const float y = i % 9 == 0 ? 3.0f : height + 0.06f * std::cos(1.3f * float(i));
        const Vector3 world = turn._transformVector(Vector3(x, y, z)) + placement;
        Zuvo_ParticleDescription particle =
            Sphere(world.x(), world.y(), world.z(), 0.05f + 0.002f * float(i % 7), ParticleType_PBD_Particle);
        particle.collisionGroup = 1;
        scene.Add(particle);
        if (i == 40)
        {
            Zuvo_ParticleDescription sphere =
                Sphere(world.x(), world.y(), world.z(), 0.2f, ParticleType_CollisionSphere);
            sphere.collisionGroup = sphereGroup;
            scene.solver.CreateParticles({sphere}, ParticleMask);
        }
    }
    scene.solver.Detection().AddCollidingGroupPair(1, 2);
    scene.solver.Detection().AddCollidingGroupPair(1, 3);

    auto& detection = scene.solver.Detection();
    const std::size_t detected = scene.Detect().size();
    std::vector<ContactData> single;
    for (const auto& [first, second] : detection.GetCandidatePairs())
    {
        detection.CollideObjects(*detection.GetObjects()[first], *detection.GetObjects()[second], single);
    }
    for (const ContactData& contact : single)
    {
        detection.AddContactConstraint(contact);
    }
    const auto& constraints = detection.GetContactConstraints();
    ASSERT_EQ(constraints.size(), 2 * detected) << sphereGroup;
    EXPECT_GT(detected, 30u);
    EXPECT_LT(detected, 70u);
    for (std::size_t i = 0; i < detected; ++i)
    {
        const ContactConstraint& batched = *constraints[i];
        const ContactConstraint& alone = *constraints[detected + i];
        ASSERT_EQ(batched.id1, alone.id1) << sphereGroup << " " << i;
        ASSERT_EQ(batched.id2, alone.id2) << i;
        EXPECT_EQ(batched.data.contactPoint0, alone.data.contactPoint0) << i;
        EXPECT_EQ(batched.data.contactPoint1, alone.data.contactPoint1) << i;
        EXPECT_EQ(batched.data.normal, alone.data.normal) << i;
        EXPECT_EQ(batched.data.targetNormalVelocity, alone.data.targetNormalVelocity) << i;
    }
}

TEST(CollisionDetection, MeshContactsOfManyParticlesAreThoseOfSinglePairs)
{
    ExpectMeshContactsOfSinglePairs(2);
    ExpectMeshContactsOfSinglePairs(3);
}

TEST(CollisionDetection, AMeshObjectWithoutALiveMeshIsSkipped)
{
    Scene scene;
    const Zuvo_GlobalId sphere = scene.Add(Sphere(0, 0, 0, 1, ParticleType_CollisionSphere));
    scene.solver.Detection().AddParticleObject(sphere, ParticleType_CollisionMesh);
    scene.Add(Sphere(0, 0.5f, 0, 0.1f, ParticleType_PBD_Particle));
    EXPECT_EQ(scene.Detect().size(), 1u) << "only the sphere's own contact";
}

TEST(CollisionDetection, ARopeDroppedOnAMeshComesToRestOnIt)
{
    Scene scene(0.01f);
    auto mesh = Floor();
    Zuvo_ParticleDescription collider = Sphere(0, 0, 0, 1, ParticleType_CollisionMesh);
    collider.polygonMesh = mesh.get();
    collider.restitutionCoefficient = 0.0f;
    collider.frictionCoefficient = 0.5f;
    scene.solver.CreateParticles({collider}, ParticleInformation_All);
    std::vector<Zuvo_GlobalId> rope;
    for (int i = 0; i < 10; ++i)
    {
        Zuvo_ParticleDescription particle = Sphere(0.2f * i - 1.0f, 1.0f, 0, 0.05f, ParticleType_PBD_Particle);
        // No gravity acts: the rope falls by its own speed, slower than the tolerance per step.
        particle.v = V3(0, -0.5f, 0);
        rope.push_back(scene.Add(particle));
    }
    for (int i = 0; i + 1 < 10; ++i)
    {
        scene.solver.CreateConstraints({Constraint(ConstraintType_PBD_Distance, {rope[i], rope[i + 1]})});
    }
    for (int step = 0; step < 400; ++step)
    {
        scene.solver.Step(0.01f);
    }
    for (const Zuvo_GlobalId id : rope)
    {
        EXPECT_NEAR(scene.solver.GetParticlePosition(id)[1], 0.05f, 0.02f) << id;
        EXPECT_LT(Vector3(Zantiv::Zuvo::PBD::ToVector3(scene.solver.GetParticleVelocity(id))).norm(), 0.05f);
    }
    EXPECT_NEAR(scene.solver.GetParticlePosition(rope[9])[0] - scene.solver.GetParticlePosition(rope[0])[0], 1.8f,
                0.05f);
}

} // namespace CollisionDetectionTests
