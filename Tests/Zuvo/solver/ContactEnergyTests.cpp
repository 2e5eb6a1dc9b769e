// Contacts never add energy: a particle or an Elaston dropped under gravity onto a plane, a closed box mesh or a
// sphere collider rises after each bounce no higher than it fell from, whatever the collider's restitution; an
// overlap is pushed out by moving the bodies, not by giving them velocity.
#include "Zuvo/solver/PolygonMesh.h"
#include "Zuvo/solver/SolverManager.h"

#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ContactEnergyTests
{

using namespace ZuvoTesting;
using Zantiv::Zuvo::PolygonMesh;
using Zantiv::Zuvo::SolverManager;
using Zantiv::Zuvo::PBD::Vector3;

constexpr float Gravity = 9.81f;
constexpr float ParticleRadius = 0.1f;

enum class Shape
{
    Plane,
    BoxMesh,
    Sphere,
};

const char* NameOf(Shape shape)
{
    switch (shape)
    {
    case Shape::Plane:
        return "plane";
    case Shape::BoxMesh:
        return "box mesh";
    default:
        return "sphere";
    }
}

// A closed cube of side 2 centred on the origin, its triangles facing out; its top lies at y = 1.
std::shared_ptr<PolygonMesh> BoxMesh()
{
    auto mesh = PolygonMesh::Create();
    mesh->ReleaseSelf();
    std::vector<Vector3> vertices;
    for (int k = 0; k < 8; ++k)
    {
        vertices.emplace_back((k & 1) != 0 ? 1.0f : -1.0f, (k & 2) != 0 ? 1.0f : -1.0f, (k & 4) != 0 ? 1.0f : -1.0f);
    }
    mesh->SetVertices(vertices.data(), static_cast<int>(vertices.size()));
    const std::int32_t triangles[] = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                      2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    mesh->SetTriangles(12, triangles, true);
    return mesh;
}

// A particle of radius 0.1 and mass 1 dropped onto the collider of the shape, whose top surface lies at y = 1;
// the collider is created without a restitution (the collider engine's default, 1) when restitution < 0.
struct Drop
{
    Drop(Shape shape, float restitution, float tolerance)
        : mesh(shape == Shape::BoxMesh ? BoxMesh() : nullptr)
    {
        Zuvo_ParticleDescription collider = Particle(0, 0, 0, 0.0f);
        std::uint32_t mask = ParticleInformation_Position | ParticleInformation_Type | ParticleInformation_Radius;
        switch (shape)
        {
        case Shape::Plane:
            collider.type = ParticleType_CollisionPlane;
            collider.x = V3(0, 1, 0);
            break;
        case Shape::BoxMesh:
            collider.type = ParticleType_CollisionMesh;
            collider.polygonMesh = mesh.get();
            mask |= ParticleInformation_PolygonMesh;
            break;
        case Shape::Sphere:
            collider.type = ParticleType_CollisionSphere;
            collider.radius = V3(1, 1, 1);
            break;
        }
        if (restitution >= 0.0f)
        {
            collider.restitutionCoefficient = restitution;
            mask |= ParticleInformation_RestitutionCoefficient;
        }
        solver.CreateParticles(&collider, 1, static_cast<Zuvo_ParticleInformation>(mask), nullptr);
        solver.AddCollidingGroupPair(0, 0);
        Zuvo_SolverParams parameters = solver.GetParameters();
        parameters.collisionTolerance = tolerance;
        solver.SetParameters(&parameters);
    }

    struct Flight
    {
        // The highest point the particle's bottom reaches once it has stopped falling (bounced or come to
        // rest), and where it is at the end; both as heights above the collider's top.
        float peak = -1.0f;
        float last = 0.0f;
    };

    // Drops a particle (or a spherical Elaston) from the height (of its bottom) and follows it for the time,
    // gravity added to its velocity before each step as a client does.
    Flight Follow(float height, float seconds, float dt, bool elaston)
    {
        Zuvo_ParticleDescription particle = Particle(0, 1.0f + ParticleRadius + height, 0);
        particle.type = elaston ? ParticleType_PBD_ElastonEllipsoid : ParticleType_PBD_Particle;
        particle.inertiaMoment = V3(1, 1, 1);
        Zuvo_GlobalId id = 0;
        solver.CreateParticles(
            &particle, 1,
            static_cast<Zuvo_ParticleInformation>(ParticleInformation_Position | ParticleInformation_Mass |
                                                  ParticleInformation_Radius | ParticleInformation_Type |
                                                  ParticleInformation_Rotation | ParticleInformation_InertiaMoment),
            &id);
        Flight flight;
        bool fell = false;
        bool stopped = false;
        const int steps = static_cast<int>(seconds / dt);
        for (int step = 0; step < steps; ++step)
        {
            Zuvo_Vector3 velocity = solver.GetParticleVelocity(id);
            velocity[1] -= Gravity * dt;
            solver.SetParticleVelocity(id, velocity);
            solver.Step(dt);
            flight.last = solver.GetParticlePosition(id)[1] - ParticleRadius - 1.0f;
            const float rise = solver.GetParticleVelocity(id)[1];
            stopped = stopped || (fell && rise >= 0.0f);
            fell = fell || rise < 0.0f;
            if (stopped)
            {
                flight.peak = std::max(flight.peak, flight.last);
            }
        }
        return flight;
    }

    std::shared_ptr<PolygonMesh> mesh;
    SolverManager solver;
};

// With a small tolerance the body enters the collider before the contact catches it; the overlap must be pushed
// out without making the bounce any faster. Restitution -1: the collider's default. Elastons (ellipsoids) take the
// rigid contacts, whose small default stiffness lets them rest deep in the collider, so only their bounce is
// checked.
TEST(ContactEnergy, ABounceNeverRisesAboveTheDrop)
{
    for (const Shape shape : {Shape::Plane, Shape::BoxMesh, Shape::Sphere})
    {
        for (const float restitution : {-1.0f, 0.0f, 0.5f, 1.0f})
        {
            for (const float tolerance : {0.1f, 0.01f})
            {
                for (const float dt : {1.0f / 24.0f, 1.0f / 60.0f})
                {
                    for (const float height : {0.05f, 0.42f, 3.0f})
                    {
                        for (const bool elaston : {false, true})
                        {
                            SCOPED_TRACE(testing::Message() << NameOf(shape) << ", restitution " << restitution
                                                            << ", tolerance " << tolerance << ", dt " << dt << ", from "
                                                            << height << (elaston ? ", Elaston" : ", particle"));
                            Drop drop(shape, restitution, tolerance);
                            const Drop::Flight flight = drop.Follow(height, 3.0f, dt, elaston);
                            EXPECT_LE(flight.peak, height);
                            EXPECT_LE(flight.last, height);
                            if (!elaston)
                            {
                                // The contact still holds the particle: it does not sink in.
                                EXPECT_GE(flight.last, -0.02f);
                            }
                        }
                    }
                }
            }
        }
    }
}

// An overlap at rest is taken away by moving the particles, the fraction stiffness × dt of it per step (all of
// it at most), and leaves them at rest: nothing of the push-out remains as velocity.
TEST(ContactEnergy, AnOverlapIsPushedOutWithoutVelocity)
{
    const struct
    {
        float stiffness;
        float dt;
        bool secondParticle; // a movable particle of the same mass in place of the plane
        float removed;       // the fraction of the overlap each step takes away
        float movedFirst;    // how far the first particle moves up in a step, as a fraction of the overlap
    } cases[] = {
        {100.0f, 1.0f / 30.0f, false, 1.0f, 1.0f}, {3.0f, 0.1f, false, 0.3f, 0.3f},
        {100.0f, 1.0f / 30.0f, true, 1.0f, 0.5f},  {3.0f, 0.1f, true, 0.3f, 0.15f},
        {0.0f, 0.1f, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stiffness " << c.stiffness << ", dt " << c.dt
                                        << (c.secondParticle ? ", two particles" : ", plane"));
        SolverManager solver;
        Zuvo_SolverParams parameters = solver.GetParameters();
        parameters.collisionTolerance = 0.0f;
        parameters.contactStiffnessParticleRigidBody = c.stiffness;
        solver.SetParameters(&parameters);
        solver.AddCollidingGroupPair(0, 0);
        float overlap = 0.05f;
        std::vector<Zuvo_ParticleDescription> descriptions = {Particle(0, ParticleRadius - overlap, 0)};
        if (c.secondParticle)
        {
            descriptions.push_back(Particle(0, -ParticleRadius, 0));
        }
        else
        {
            Zuvo_ParticleDescription plane = Particle(0, 0, 0, 0.0f);
            plane.type = ParticleType_CollisionPlane;
            descriptions.push_back(plane);
        }
        std::vector<Zuvo_GlobalId> ids(2);
        solver.CreateParticles(descriptions.data(), 2, ParticleInformation_All, ids.data());
        for (int step = 0; step < 3; ++step)
        {
            const float before = solver.GetParticlePosition(ids[0])[1];
            solver.Step(c.dt);
            EXPECT_NEAR(solver.GetParticlePosition(ids[0])[1] - before, c.movedFirst * overlap, 1e-6f)
                << "step " << step;
            overlap *= 1.0f - c.removed;
            for (const Zuvo_GlobalId id : ids)
            {
                const Zuvo_Vector3 velocity = solver.GetParticleVelocity(id);
                EXPECT_EQ(Vector3(velocity[0], velocity[1], velocity[2]), Vector3::Zero()) << "step " << step;
            }
        }
    }
}

} // namespace ContactEnergyTests
