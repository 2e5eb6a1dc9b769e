// The solver module's hot paths over the built solver library, each beside its baseline: a built-in rule over 1M
// particles (beside an update that changes nothing), a Python callback over 100k particles (beside the built-in
// rule), writing and reading a capture of 1M particles (beside the raw records written and read), a kernel update of
// 1M particles on the OpenCL device (beside the built-in rule) and Cosserat orientations of 100k strands of 20
// points (beside normalising their segments).
#include "Plugins/Hirsuvel/Python/CosseratFunctions.h"
#include "Plugins/Hirsuvel/Python/PythonContext.h"
#include "Plugins/Hirsuvel/Python/ZuvoUpdateRules.h"
#include "Zuvo/ZuvoWrapper/ZuvoWrapper.h"

#include <benchmark/benchmark.h>
#include <pybind11/eval.h>
#include <pybind11/pybind11.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace ZuvoModuleBench
{
namespace py = pybind11;
using namespace Zantiv::Zuvo;

void NoteLog(int level, const char* text)
{
    LibraryErrorScope::Note(level, text);
}

/// The built library bound once; false when it cannot be loaded.
bool BindLibrary()
{
    static const bool bound = []
    {
        auto loaded = Library::Load(ZUVO_SOLVER_FOLDER);
        GetSolverLibrary() = std::move(loaded.first);
        if (GetSolverLibrary().IsLoaded())
        {
            GetSolverLibrary().Zuvo_SetLogCallback(&NoteLog);
        }
        return GetSolverLibrary().IsLoaded();
    }();
    return bound;
}

/// A solver with count particles of mass 1 spread along x, kept for the whole program.
struct Scene
{
    std::optional<Solver> solver;
    ParticleSet particles;
};

Scene& SceneOf(std::size_t count)
{
    static std::vector<std::pair<std::size_t, std::unique_ptr<Scene>>> scenes;
    for (auto& [size, scene] : scenes)
    {
        if (size == count)
        {
            return *scene;
        }
    }
    auto scene = std::make_unique<Scene>();
    scene->solver.emplace();
    std::vector<Zuvo_ParticleDescription> descriptions(count, Zuvo_ParticleDescription{});
    for (std::size_t i = 0; i < count; ++i)
    {
        descriptions[i].x[0] = static_cast<float>(i) * 0.01f;
        descriptions[i].mass = 1.0f;
        descriptions[i].radius = Vector<float, 3>{{0.001f, 0.001f, 0.001f}};
    }
    scene->particles = scene->solver->CreateParticles(descriptions.data(), count, ParticleInformation_All, nullptr);
    scenes.emplace_back(count, std::move(scene));
    return *scenes.back().second;
}

void BuiltInForceRule(benchmark::State& state)
{
    if (!BindLibrary())
    {
        state.SkipWithError("solver library not loaded");
        return;
    }
    Scene& scene = SceneOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        ForceRule rule{Vector<float, 3>{{0.0f, -9.81f, 0.0f}}, 0.01f};
        scene.solver->UpdateParticles(scene.particles, rule, ForceRule::Mask);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BuiltInForceRule)->Arg(1000000)->Arg(100000)->Unit(benchmark::kMillisecond);

void UpdateThatChangesNothing(benchmark::State& state)
{
    if (!BindLibrary())
    {
        state.SkipWithError("solver library not loaded");
        return;
    }
    Scene& scene = SceneOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        auto nothing = [](Zuvo_ParticleDescription&) {};
        scene.solver->UpdateParticles(scene.particles, nothing, ForceRule::Mask);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(UpdateThatChangesNothing)->Arg(1000000)->Unit(benchmark::kMillisecond);

void PythonCallback(benchmark::State& state)
{
    if (!BindLibrary() || !Zantiv::Plugins::Hirsuvel::InitializePython())
    {
        state.SkipWithError("solver library or Python not available");
        return;
    }
    Scene& scene = SceneOf(static_cast<std::size_t>(state.range(0)));
    py::gil_scoped_acquire lock;
    py::dict names;
    names["__builtins__"] = py::module_::import("builtins");
    py::exec("def push(p):\n    p.v[1] -= 0.0981\n", names, names);
    const py::object push = names["push"];
    for (auto _ : state)
    {
        PythonParticleUpdate update{push};
        scene.solver->UpdateParticles(scene.particles, update, ParticleInformation_Velocity);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PythonCallback)->Arg(100000)->Unit(benchmark::kMillisecond);

std::filesystem::path CaptureFile()
{
    return std::filesystem::temp_directory_path() / "zuvo-module-bench.h5";
}

void CaptureWriteAndRead(benchmark::State& state)
{
    if (!BindLibrary())
    {
        state.SkipWithError("solver library not loaded");
        return;
    }
    Scene& scene = SceneOf(static_cast<std::size_t>(state.range(0)));
    const std::wstring file = CaptureFile().wstring();
    for (auto _ : state)
    {
        const CaptureHandle capture = scene.solver->CreateCapture(false);
        if (!capture.WriteToFile(file) || CaptureHandle(file).GetParticleCount() != state.range(0))
        {
            state.SkipWithError("the capture did not round-trip");
            break;
        }
    }
    std::filesystem::remove(CaptureFile());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CaptureWriteAndRead)->Arg(1000000)->Unit(benchmark::kMillisecond);

void RawRecordsWriteAndRead(benchmark::State& state)
{
    const std::vector<Zuvo_ParticleDescription> records(static_cast<std::size_t>(state.range(0)),
                                                        Zuvo_ParticleDescription{});
    std::vector<Zuvo_ParticleDescription> read(records.size());
    const std::filesystem::path file = CaptureFile();
    for (auto _ : state)
    {
        {
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(records.data()),
                      static_cast<std::streamsize>(records.size() * sizeof(Zuvo_ParticleDescription)));
        }
        std::ifstream in(file, std::ios::binary);
        in.read(reinterpret_cast<char*>(read.data()),
                static_cast<std::streamsize>(read.size() * sizeof(Zuvo_ParticleDescription)));
        benchmark::DoNotOptimize(read.data());
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RawRecordsWriteAndRead)->Arg(1000000)->Unit(benchmark::kMillisecond);

void KernelUpdate(benchmark::State& state)
{
    if (!BindLibrary())
    {
        state.SkipWithError("solver library not loaded");
        return;
    }
    Scene& scene = SceneOf(static_cast<std::size_t>(state.range(0)));
    if (!scene.solver->GetParameters().hasOpenCL)
    {
        state.SkipWithError("no OpenCL device");
        return;
    }
    const KernelHandle kernel = scene.solver->CreateKernel(
        "__kernel void Fall(__global Zuvo_ParticleDescription* p, float dv) { p[get_global_id(0)].v[1] -= dv; }", true);
    const float dv = 0.0981f;
    kernel.SetArg(1, sizeof dv, &dv);
    for (auto _ : state)
    {
        scene.solver->UpdateParticlesCL(scene.particles, kernel, ParticleInformation_Velocity);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(KernelUpdate)->Arg(1000000)->Unit(benchmark::kMillisecond);

/// strands strands of points points each, gently curved, one after the other.
std::vector<Vector<float, 3>> Strands(std::size_t strands, std::size_t points)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> bend(-0.2f, 0.2f);
    std::vector<Vector<float, 3>> positions(strands * points);
    for (std::size_t s = 0; s < strands; ++s)
    {
        Vector<float, 3> p{{static_cast<float>(s % 400), 0.0f, static_cast<float>(s / 400)}};
        for (std::size_t k = 0; k < points; ++k)
        {
            positions[s * points + k] = p;
            p[0] += bend(random);
            p[1] += 1.0f;
            p[2] += bend(random);
        }
    }
    return positions;
}

constexpr std::size_t CosseratStrands = 100000;
constexpr std::size_t CosseratPoints = 20;

void CosseratOrientations(benchmark::State& state)
{
    const std::vector<Vector<float, 3>> positions = Strands(CosseratStrands, CosseratPoints);
    std::vector<QuaternionT<float>> orientations(positions.size());
    for (auto _ : state)
    {
        for (std::size_t s = 0; s < CosseratStrands; ++s)
        {
            CosseratOrientationsFromPositions(positions.data() + s * CosseratPoints, CosseratPoints, false,
                                              orientations.data() + s * CosseratPoints);
        }
        benchmark::DoNotOptimize(orientations.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * CosseratStrands));
}
BENCHMARK(CosseratOrientations)->Unit(benchmark::kMillisecond);

void SegmentDirections(benchmark::State& state)
{
    const std::vector<Vector<float, 3>> positions = Strands(CosseratStrands, CosseratPoints);
    std::vector<Vector<float, 3>> directions(positions.size());
    for (auto _ : state)
    {
        for (std::size_t s = 0; s < CosseratStrands; ++s)
        {
            const Vector<float, 3>* p = positions.data() + s * CosseratPoints;
            for (std::size_t k = 0; k + 1 < CosseratPoints; ++k)
            {
                float d[3];
                float squared = 0.0f;
                for (int c = 0; c < 3; ++c)
                {
                    d[c] = p[k + 1][c] - p[k][c];
                    squared += d[c] * d[c];
                }
                const float scale = squared > 0.0f ? 1.0f / std::sqrt(squared) : 1.0f;
                directions[s * CosseratPoints + k] = Vector<float, 3>{{d[0] * scale, d[1] * scale, d[2] * scale}};
            }
        }
        benchmark::DoNotOptimize(directions.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * CosseratStrands));
}
BENCHMARK(SegmentDirections)->Unit(benchmark::kMillisecond);

} // namespace ZuvoModuleBench
