// The physics script's calls into zantiv_hirsuvel, each beside the native work it wraps: the data generator's
// Evaluate of 100k points handed over as a Python list (beside the generator on the same points), and the world
// read and write of 10k strands of 20 points from Python (beside the simulator's own calls).
#include "Plugins/Hirsuvel/Python/PythonContext.h"
#include "Plugins/Hirsuvel/Python/Vector3Object.h"
#include "Private/ZuvoDataGenerator.h"
#include "Private/ZuvoHairSimulator.h"
#include "bench/Private/PhysicsBenchScenes.h"

#include <benchmark/benchmark.h>
#include <pybind11/eval.h>
#include <pybind11/pybind11.h>

#include <numeric>
#include <random>
#include <vector>

namespace PhysicsScriptingBench
{
namespace py = pybind11;
using namespace Zantiv::Hirsuvel;

namespace
{
constexpr int PointTotal = 100000;

/// One sphere of 1,000 triangles (10 rings of 50 segments) and 100k points around it.
struct GeneratorScene
{
    ZuvoDataGenerator generator;
    std::vector<Vector3> points;
};

GeneratorScene& Scene()
{
    static GeneratorScene scene = []
    {
        GeneratorScene made;
        std::vector<ZuvoDataGenerator::WorldSpacePolygonMesh> meshes(1);
        meshes[0].mesh = PhysicsBenchScenes::Sphere(10, 50, 1.0f, Vector3(0, 0, 0));
        made.generator.SetMeshes(std::move(meshes));
        std::mt19937 engine(5);
        std::uniform_real_distribution<float> coordinate(-1.2f, 1.2f);
        made.points.resize(PointTotal);
        for (Vector3& p : made.points)
        {
            p = Vector3(coordinate(engine), coordinate(engine), coordinate(engine));
        }
        return made;
    }();
    return scene;
}

/// Compiles the statement once and runs it in the scope for every iteration.
void RunPython(benchmark::State& state, py::dict scope, const char* setup, const char* statement)
{
    py::exec(setup, scope, scope);
    const py::object code = py::module_::import("builtins").attr("compile")(statement, "<bench>", "exec");
    for (auto _ : state)
    {
        PyObject* result = PyEval_EvalCode(code.ptr(), scope.ptr(), scope.ptr());
        if (result == nullptr)
        {
            state.SkipWithError(py::error_already_set().what());
            return;
        }
        Py_DECREF(result);
    }
}

py::dict Scope()
{
    py::dict scope;
    scope["__builtins__"] = py::module_::import("builtins");
    scope["h"] = py::module_::import("zantiv_hirsuvel");
    return scope;
}

void GeneratorEvaluateFromPython(benchmark::State& state)
{
    if (!Zantiv::Plugins::Hirsuvel::InitializePython())
    {
        state.SkipWithError("Python not available");
        return;
    }
    GeneratorScene& scene = Scene();
    py::gil_scoped_acquire lock;
    py::dict scope = Scope();
    scope["g"] = py::cast(&scene.generator, py::return_value_policy::reference);
    py::list points;
    for (const Vector3& p : scene.points)
    {
        points.append(py::cast(p));
    }
    scope["points"] = points;
    RunPython(state, scope, "M = h.DataGenerationMethod.IsInsideAny", "values = g.Evaluate(points, M)");
    state.SetItemsProcessed(state.iterations() * PointTotal);
}
BENCHMARK(GeneratorEvaluateFromPython)->Unit(benchmark::kMillisecond);

void GeneratorEvaluateNative(benchmark::State& state)
{
    GeneratorScene& scene = Scene();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            scene.generator.Evaluate(Zantiv::Span<const Vector3>(scene.points.data(), PointTotal), 0));
    }
    state.SetItemsProcessed(state.iterations() * PointTotal);
}
BENCHMARK(GeneratorEvaluateNative)->Unit(benchmark::kMillisecond);

void WorldReadAndWriteFromPython(benchmark::State& state)
{
    if (!Zantiv::Plugins::Hirsuvel::InitializePython())
    {
        state.SkipWithError("Python not available");
        return;
    }
    ZuvoHairSimulator simulator;
    simulator.SetHair(&PhysicsBenchScenes::Hair());
    py::gil_scoped_acquire lock;
    py::dict scope = Scope();
    scope["s"] = py::cast(&simulator, py::return_value_policy::reference);
    RunPython(state, scope, "strands = list(range(s.GetStrandCount()))",
              "p = s.GetStrandsPointsInWorldCoordinates(strands, 0, 20)\n"
              "for k in strands:\n"
              "    s.SetStrandPointsInWorldCoordinates(k, 0, 20, p[20 * k:20 * k + 20])\n");
    simulator.FlushPointWrites();
    state.SetItemsProcessed(state.iterations() * PhysicsBenchScenes::StrandCount * PhysicsBenchScenes::PointCount);
}
BENCHMARK(WorldReadAndWriteFromPython)->Unit(benchmark::kMillisecond);

void WorldReadAndWriteNative(benchmark::State& state)
{
    ZuvoHairSimulator simulator;
    simulator.SetHair(&PhysicsBenchScenes::Hair());
    const std::vector<int> strands = PhysicsBenchScenes::AllStrands();
    for (auto _ : state)
    {
        PhysicsBenchScenes::WorldRoundTrip(simulator, strands);
    }
    state.SetItemsProcessed(state.iterations() * PhysicsBenchScenes::StrandCount * PhysicsBenchScenes::PointCount);
}
BENCHMARK(WorldReadAndWriteNative)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace PhysicsScriptingBench
