// Whole solver steps of hair: chains of 16 particles held by distance and bending constraints (five position
// passes), alone, around a sphere collider, and as self-colliding capsules; each on 1, 2 and 8 threads, so the
// 1-thread step is the baseline of the others in the same run. The capsule steps also run with the all-pairs
// capsule lists, the CPU path the grid replaced, as the grid's baseline. Every run times the same eight steps
// after the first, so each thread count does the same work (the contact count shows it).
#include "Zuvo/solver/CollisionDetection.h"
#include "Zuvo/solver/SolverManager.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace StepBench
{

using Zantiv::Zuvo::SolverManager;

constexpr std::uint32_t ChainLength = 16;
constexpr float Spacing = 0.05f;
constexpr Zuvo_CollisionGroup Hair = 0;
constexpr Zuvo_CollisionGroup Colliders = 1;
// The particles of capsule strands: only their capsules collide.
constexpr Zuvo_CollisionGroup Unpaired = 2;

Zuvo_ParticleDescription Particle(float x, float y, float z, float mass, float radius)
{
    Zuvo_ParticleDescription description{};
    description.x = Zuvo_Vector3{{x, y, z}};
    description.v = Zuvo_Vector3{{0.3f, -1.0f, 0.1f}};
    description.mass = mass;
    description.radius = Zuvo_Vector3{{radius, radius, radius}};
    description.type = ParticleType_PBD_Particle;
    description.rotation = Zuvo_Quaternion{{0, 0, 0, 1}};
    description.collisionGroup = Hair;
    return description;
}

Zuvo_ConstraintDescription Constraint(Zuvo_ConstraintType type, std::initializer_list<Zuvo_GlobalId> ids,
                                      float stiffness)
{
    Zuvo_ConstraintDescription description{};
    description.type = type;
    std::copy(ids.begin(), ids.end(), description.particleIds.data);
    description.stiffness = Zuvo_Vector3{{stiffness, stiffness, stiffness}};
    description.radius = 0.01f;
    description.collisionGroup = Hair;
    return description;
}

// Chains rooted on a square patch (root mass 0), growing outwards along +y with a slight lean; capsules adds a
// collider capsule along each segment.
void AddChains(SolverManager& solver, std::uint32_t chains, bool capsules)
{
    const auto side = static_cast<std::uint32_t>(std::ceil(std::sqrt(double(chains))));
    const float pitch = capsules ? 0.03f : 0.01f;
    std::vector<Zuvo_ParticleDescription> particles;
    particles.reserve(chains * ChainLength);
    for (std::uint32_t chain = 0; chain < chains; ++chain)
    {
        const float x = pitch * float(chain % side);
        const float z = pitch * float(chain / side);
        for (std::uint32_t i = 0; i < ChainLength; ++i)
        {
            const float lean = 0.02f * float(i) * std::sin(float(chain));
            particles.push_back(Particle(x + lean, 1.0f + Spacing * float(i), z, i == 0 ? 0.0f : 1.0f, 0.01f));
            particles.back().collisionGroup = capsules ? Unpaired : Hair;
        }
    }
    std::vector<Zuvo_GlobalId> ids(particles.size());
    solver.CreateParticles(particles.data(), std::uint32_t(particles.size()), ParticleInformation_All, ids.data());
    std::vector<Zuvo_ConstraintDescription> constraints;
    for (std::uint32_t chain = 0; chain < chains; ++chain)
    {
        const Zuvo_GlobalId* p = &ids[chain * ChainLength];
        for (std::uint32_t i = 0; i + 1 < ChainLength; ++i)
        {
            constraints.push_back(Constraint(ConstraintType_PBD_Distance, {p[i], p[i + 1]}, 0.9f));
            if (i + 2 < ChainLength)
            {
                constraints.push_back(Constraint(ConstraintType_PBD_Bending, {p[i], p[i + 1], p[i + 2]}, 0.3f));
            }
            if (capsules)
            {
                constraints.push_back(Constraint(ConstraintType_ColliderCapsule, {p[i], p[i + 1]}, 1.0f));
            }
        }
    }
    solver.CreateConstraints(constraints.data(), std::uint32_t(constraints.size()), ConstraintInformation_All, nullptr);
}

void AddSphere(SolverManager& solver)
{
    Zuvo_ParticleDescription sphere{};
    sphere.type = ParticleType_CollisionSphere;
    sphere.x = Zuvo_Vector3{{0.7f, 1.4f, 0.7f}};
    sphere.radius = Zuvo_Vector3{{0.4f, 0.4f, 0.4f}};
    sphere.rotation = Zuvo_Quaternion{{0, 0, 0, 1}};
    sphere.collisionGroup = Colliders;
    solver.CreateParticles(&sphere, 1, ParticleInformation_All, nullptr);
    solver.AddCollidingGroupPair(Hair, Colliders);
}

enum Scene
{
    Chains,
    ChainsAndSphere,
    Capsules
};

// Arguments: scene, chains, threads, and for capsules whether they pair through the all-pairs lists.
void Step(benchmark::State& state)
{
    const auto scene = static_cast<Scene>(state.range(0));
    const auto chains = static_cast<std::uint32_t>(state.range(1));
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(2)));
    SolverManager solver;
    if (state.range(3) != 0)
    {
        solver.GetCollisionDetection().SetCapsuleBroadPhase(Zantiv::Zuvo::CapsuleBroadPhase::AllPairs);
    }
    AddChains(solver, chains, scene == Capsules);
    if (scene == ChainsAndSphere)
    {
        AddSphere(solver);
    }
    if (scene == Capsules)
    {
        Zuvo_SolverParams parameters = SolverManager::DefaultParameters();
        parameters.collisionTolerance = 0.01f;
        solver.SetParameters(&parameters);
        solver.AddCollidingGroupPair(Hair, Hair);
    }
    solver.Step(1.0f / 24.0f);
    for (auto _ : state)
    {
        solver.Step(1.0f / 24.0f);
    }
    state.counters["contacts"] = double(solver.GetCollisionDetection().GetContactConstraints().size());
    state.counters["particles"] = double(chains * ChainLength);
}

BENCHMARK(Step)
    ->ArgNames({"scene", "chains", "threads", "allPairs"})
    ->Args({Chains, 10000, 1, 0})
    ->Args({Chains, 10000, 2, 0})
    ->Args({Chains, 10000, 8, 0})
    ->Args({ChainsAndSphere, 20000, 1, 0})
    ->Args({ChainsAndSphere, 20000, 2, 0})
    ->Args({ChainsAndSphere, 20000, 8, 0})
    ->Args({Capsules, 1000, 1, 1})
    ->Args({Capsules, 1000, 1, 0})
    ->Args({Capsules, 1000, 2, 1})
    ->Args({Capsules, 1000, 2, 0})
    ->Args({Capsules, 1000, 8, 1})
    ->Args({Capsules, 1000, 8, 0})
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace StepBench
