// Position projection throughput of the time-step controller: rings of particles held by distance and bending
// constraints (three constraints per particle), projected in five passes on a chosen number of threads.
#include "Zuvo/solver/ParticleSimulationModel.h"
#include "Zuvo/solver/TimeStepParticleController.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace ControllerBench
{

using namespace Zantiv::Zuvo::PBD;

constexpr std::uint32_t RingSize = 30;

// Rings of RingSize particles on circles, each particle starting a distance constraint to its two next neighbours
// and a bending constraint over the next two.
std::unique_ptr<ParticleSimulationModel> MakeRings(std::uint32_t particleCount)
{
    auto model = std::make_unique<ParticleSimulationModel>();
    const std::uint32_t rings = particleCount / RingSize;
    for (std::uint32_t ring = 0; ring < rings; ++ring)
    {
        const float z = static_cast<float>(ring) * 0.01f;
        for (std::uint32_t i = 0; i < RingSize; ++i)
        {
            const float angle = 6.2831853f * static_cast<float>(i) / RingSize;
            model->AddParticle(Vector3(std::cos(angle), std::sin(angle), z), Vector3(0.1f, 0, 0), 1.0f, Vector3::Zero(),
                               0);
        }
    }
    for (std::uint32_t ring = 0; ring < rings; ++ring)
    {
        const std::uint32_t first = ring * RingSize;
        for (std::uint32_t i = 0; i < RingSize; ++i)
        {
            const std::uint32_t ids[4] = {first + i, first + (i + 1) % RingSize, first + (i + 2) % RingSize, 0};
            const std::uint32_t skip[4] = {ids[0], ids[2], 0, 0};
            model->AddConstraint(0, ids, Vector3::Constant(0.9f), 5);
            model->AddConstraint(0, skip, Vector3::Constant(0.5f), 5);
            model->AddConstraint(1, ids, Vector3::Constant(0.2f), 5);
        }
    }
    model->InitConstraintGroups();
    return model;
}

// Arguments: particles, threads. Items are constraint projections.
void SolvePositionConstraints(benchmark::State& state)
{
    const auto particles = static_cast<std::uint32_t>(state.range(0));
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, state.range(1));
    static std::unique_ptr<ParticleSimulationModel> model;
    static std::uint32_t modelSize = 0;
    if (modelSize != particles)
    {
        model.reset();
        model = MakeRings(particles);
        modelSize = particles;
    }
    TimeStepParticleController controller;
    const std::size_t constraints = model->GetConstraints().size();
    for (auto _ : state)
    {
        controller.SolvePositionConstraints(*model);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * constraints) *
                            controller.m_positionIterCount);
    state.counters["groups"] = static_cast<double>(model->GetConstraintGroups().size());
}

BENCHMARK(SolvePositionConstraints)
    ->Args({3000000, 8})
    ->Args({3000000, 2})
    ->Args({3000000, 1})
    ->Args({30000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace ControllerBench
