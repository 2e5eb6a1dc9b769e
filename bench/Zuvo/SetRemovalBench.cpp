// Removing a set of free particles from a large solver whose other particles hang in ropes: the removal must make
// sure no live constraint names a removed particle, which reads the constraints once for the whole set.
#include "Zuvo/solver/SolverManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace SetRemovalBench
{

using Zantiv::Zuvo::GlobalIdSet;
using Zantiv::Zuvo::SolverManager;

constexpr int RopeLength = 100;

Zuvo_ParticleDescription Particle(float x, float y)
{
    Zuvo_ParticleDescription description{};
    description.x = Zuvo_Vector3{{x, y, 0.0f}};
    description.mass = 1.0f;
    description.radius = Zuvo_Vector3{{0.1f, 0.1f, 0.1f}};
    description.type = ParticleType_PBD_Particle;
    description.rotation = Zuvo_Quaternion{{0, 0, 0, 1}};
    return description;
}

// Ropes of RopeLength particles joined by distance constraints.
void AddRopes(SolverManager& solver, int particleCount)
{
    std::vector<Zuvo_ParticleDescription> particles;
    for (int i = 0; i < particleCount; ++i)
    {
        particles.push_back(Particle(float(i % RopeLength), float(i / RopeLength)));
    }
    std::vector<Zuvo_GlobalId> ids(particles.size());
    solver.CreateParticles(particles.data(), static_cast<std::uint32_t>(particles.size()), ParticleInformation_All,
                           ids.data());
    std::vector<Zuvo_ConstraintDescription> links;
    for (int i = 0; i + 1 < particleCount; ++i)
    {
        if ((i + 1) % RopeLength != 0)
        {
            Zuvo_ConstraintDescription link{};
            link.type = ConstraintType_PBD_Distance;
            link.particleIds = Zuvo_IdArray{{ids[i], ids[i + 1], 0, 0}};
            link.stiffness = Zuvo_Vector3{{1.0f, 1.0f, 1.0f}};
            links.push_back(link);
        }
    }
    solver.CreateConstraints(links.data(), static_cast<std::uint32_t>(links.size()), ConstraintInformation_All,
                             nullptr);
}

GlobalIdSet* AddFreeParticles(SolverManager& solver, int count)
{
    std::vector<Zuvo_ParticleDescription> particles;
    for (int i = 0; i < count; ++i)
    {
        particles.push_back(Particle(float(i), -10.0f));
    }
    return solver.CreateParticles(particles.data(), static_cast<std::uint32_t>(particles.size()),
                                  ParticleInformation_All, nullptr);
}

// Arguments: particles in the solver, particles removed (the free ones).
void RemoveParticleSet(benchmark::State& state)
{
    const int total = static_cast<int>(state.range(0));
    const int removed = static_cast<int>(state.range(1));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto solver = std::make_unique<SolverManager>();
        AddRopes(*solver, total - removed);
        GlobalIdSet* free = AddFreeParticles(*solver, removed);
        state.ResumeTiming();

        solver->RemoveParticles(free);

        state.PauseTiming();
        if (solver->GetParticleCount(&solver->AllParticles()) != static_cast<std::uint32_t>(total - removed))
        {
            state.SkipWithError("the set was not removed");
        }
        solver.reset();
        state.ResumeTiming();
    }
    state.counters["constraints"] = double(total - removed - (total - removed) / RopeLength);
}
BENCHMARK(RemoveParticleSet)->Args({100000, 10000})->Args({10000, 1000})->Unit(benchmark::kMillisecond);

} // namespace SetRemovalBench
