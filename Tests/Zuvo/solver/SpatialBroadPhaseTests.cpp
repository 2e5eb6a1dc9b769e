// The spatial broad phase: the grid finds exactly the overlapping sphere pairs a test of all pairs finds, and
// collision detection through it makes the same contacts as through the group lists.
#include "Zuvo/solver/CollisionDetection.h"
#include "Zuvo/solver/ContactConstraint.h"
#include "Zuvo/solver/PolygonMesh.h"
#include "Zuvo/solver/SolverManager.h"
#include "Zuvo/solver/SpatialGrid.h"

#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

namespace SpatialBroadPhaseTests
{

using Zantiv::Zuvo::BoundingSphere;
using Zantiv::Zuvo::CollisionBroadPhase;
using Zantiv::Zuvo::FindOverlappingSpheres;
using Zantiv::Zuvo::SolverManager;
using Zantiv::Zuvo::PBD::Vector3;
using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
using ZuvoTesting::Particle;

Pairs AllOverlappingPairs(const std::vector<BoundingSphere>& spheres)
{
    Pairs pairs;
    for (std::uint32_t i = 0; i < spheres.size(); ++i)
    {
        for (std::uint32_t j = i + 1; j < spheres.size(); ++j)
        {
            const float reach = spheres[i].radius + spheres[j].radius;
            if (spheres[i].centre.allFinite() && spheres[j].centre.allFinite() && spheres[i].radius >= 0.0f &&
                spheres[j].radius >= 0.0f && std::isfinite(reach) &&
                (spheres[i].centre - spheres[j].centre).squaredNorm() <= reach * reach)
            {
                pairs.emplace_back(i, j);
            }
        }
    }
    return pairs;
}

TEST(SpatialGrid, FindsWhatATestOfAllPairsFinds)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* what;
        std::vector<BoundingSphere> spheres;
        Pairs expected;
    } cases[] = {
        {"touching spheres pair, apart ones do not",
         {{Vector3(0, 0, 0), 1.0f}, {Vector3(2, 0, 0), 1.0f}, {Vector3(4.001f, 0, 0), 1.0f}},
         {{0, 1}}},
        {"a large sphere reaches past its neighbouring cells of small ones",
         {{Vector3(0, 0, 0), 0.1f}, {Vector3(5, 0, 0), 0.1f}, {Vector3(10, 0, 0), 6.0f}},
         {{1, 2}}},
        {"far from the origin cells are clamped, pairs kept",
         {{Vector3(1e12f, 0, 0), 1.0f}, {Vector3(1e12f, 0, 0), 1.0f}, {Vector3(-1e30f, 1e30f, 0), 1.0f}},
         {{0, 1}}},
        {"non-finite and negative spheres pair with nothing",
         {{Vector3(0, 0, 0), 1.0f},
          {Vector3(nan, 0, 0), 1.0f},
          {Vector3(0.5f, 0, 0), inf},
          {Vector3(0.5f, 0, 0), -1.0f},
          {Vector3(0.5f, 0, 0), 0.0f}},
         {{0, 4}}},
        {"nothing to pair", {}, {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FindOverlappingSpheres(c.spheres), c.expected) << c.what;
    }

    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(-3.0f, 3.0f);
    std::uniform_real_distribution<float> radius(0.0f, 0.3f);
    std::vector<BoundingSphere> spheres;
    for (int i = 0; i < 1500; ++i)
    {
        spheres.push_back({Vector3(position(random), position(random), position(random)), radius(random)});
    }
    spheres[700].radius = 1.5f;
    const Pairs expected = AllOverlappingPairs(spheres);
    EXPECT_GT(expected.size(), 500u);
    EXPECT_EQ(FindOverlappingSpheres(spheres), expected);
}

// What identifies a contact, the way round the detection made it.
using ContactKey = std::tuple<int, std::uint32_t, std::uint32_t, float, float, float>;

std::vector<ContactKey> Contacts(const Zantiv::Zuvo::CollisionDetection& detection)
{
    std::vector<ContactKey> keys;
    for (const auto& contact : detection.GetContactConstraints())
    {
        const Vector3& n = contact->data.normal;
        keys.emplace_back(int(contact->GetType()), contact->id1, contact->id2, n.x(), n.y(), n.z());
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST(SpatialBroadPhase, MakesTheContactsOfTheGroupLists)
{
    auto floor = Zantiv::Zuvo::PolygonMesh::Create();
    const Vector3 vertices[] = {{-5, -1, -5}, {5, -1, -5}, {5, -1, 5}, {-5, -1, 5}};
    const std::int32_t triangles[] = {0, 2, 1, 0, 3, 2};
    floor->SetVertices(vertices, 4);
    floor->SetTriangles(2, triangles, false);
    {
        SolverManager solver;
        std::mt19937 random(3);
        std::uniform_real_distribution<float> position(-1.0f, 1.0f);
        std::vector<Zuvo_ParticleDescription> particles;
        const Zuvo_ParticleType types[] = {ParticleType_PBD_Particle, ParticleType_PBD_Particle,
                                           ParticleType_PBD_ElastonEllipsoid, ParticleType_CollisionSphere};
        for (int i = 0; i < 400; ++i)
        {
            Zuvo_ParticleDescription particle = Particle(position(random), position(random), position(random));
            particle.type = types[i % 4];
            particle.collisionGroup = static_cast<Zuvo_CollisionGroup>(i % 3);
            particle.radius = ZuvoTesting::V3(0.12f, 0.08f, 0.05f);
            particle.inertiaMoment = ZuvoTesting::V3(1, 1, 1);
            particles.push_back(particle);
        }
        Zuvo_ParticleDescription ground = Particle(0, 0, 0, 0.0f);
        ground.type = ParticleType_CollisionMesh;
        ground.polygonMesh = floor.get();
        ground.collisionGroup = 1;
        particles.push_back(ground);
        Zuvo_ParticleDescription plane = Particle(0, -0.9f, 0, 0.0f);
        plane.type = ParticleType_CollisionPlane;
        plane.collisionGroup = 2;
        particles.push_back(plane);
        solver.CreateParticles(particles.data(), std::uint32_t(particles.size()), ParticleInformation_All, nullptr);
        solver.AddCollidingGroupPair(0, 0);
        solver.AddCollidingGroupPair(0, 1);
        solver.AddCollidingGroupPair(2, 1);
        solver.AddCollidingGroupPair(2, 0);

        Zantiv::Zuvo::CollisionDetection& detection = solver.GetCollisionDetection();
        detection.DetectCollisions();
        const auto byGroups = Contacts(detection);
        detection.SetBroadPhase(CollisionBroadPhase::Spatial);
        detection.DetectCollisions();
        const auto spatially = Contacts(detection);
        const auto typeCount = [&](int type) {
            return std::count_if(byGroups.begin(), byGroups.end(),
                                 [&](const auto& key) { return std::get<0>(key) == type; });
        };
        EXPECT_GT(typeCount(Zantiv::Zuvo::ContactType_ParticleParticle), 10);
        EXPECT_GT(typeCount(Zantiv::Zuvo::ContactType_ParticleCollisionMesh), 10);
        EXPECT_EQ(spatially, byGroups);

        // Moved particles are paired where they are now, not where the first detection saw them.
        solver.UpdateParticles(
            &solver.AllParticles(),
            [](Zuvo_ParticleDescription& particle) { particle.x.data[0] += particle.x.data[1] > 0 ? 3.0f : 0.0f; },
            ParticleInformation_Position);
        detection.DetectCollisions();
        const auto movedSpatially = Contacts(detection);
        detection.SetBroadPhase(CollisionBroadPhase::GroupPairs);
        detection.DetectCollisions();
        EXPECT_EQ(movedSpatially, Contacts(detection));
        EXPECT_NE(movedSpatially, spatially);
    }
    floor->ReleaseSelf();
}

} // namespace SpatialBroadPhaseTests
