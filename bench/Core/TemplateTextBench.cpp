// Groom template text: writing and reading a stack whose base mesh has many vertices.
#include "Core/OperatorDefinitionLibraryBase.h"
#include "Core/Template.h"
#include "Core/TemplateObjectDefinitions.h"
#include "Geometry/Native/PolygonMesh.h"
#include "NativeTools/StringTools.h"

#include <benchmark/benchmark.h>

namespace TemplateTextBench
{

namespace
{

using namespace Zantiv;
using namespace Zantiv::Core;

class BenchLibrary : public OperatorDefinitionLibraryBase
{
public:
    BenchLibrary()
        : OperatorDefinitionLibraryBase(L".hvmaya", "MayaGroom", L"HirsuvelMaya", L"Grooms", "HIRSUVEL_BENCH_DIR")
    {
        AddDefinition(GetPolygonMeshTemplateDefinition());
    }
};

Template MakeTemplate(int size)
{
    std::vector<Vector3> vertices;
    std::vector<int> counts;
    std::vector<int> indices;
    for (int y = 0; y <= size; ++y)
    {
        for (int x = 0; x <= size; ++x)
        {
            vertices.emplace_back(0.37f * float(x), 0.11f * float(y), 0.01f * float(x * y));
        }
    }
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const int v = y * (size + 1) + x;
            counts.push_back(4);
            indices.insert(indices.end(), {v, v + 1, v + size + 2, v + size + 1});
        }
    }
    Template groom;
    OperatorTemplate& base = groom.AddOperator();
    base.type = OperatorType_PolygonMesh;
    base.polygonMesh = std::make_unique<Geometry::PolygonMesh>();
    base.polygonMesh->Set(vertices.data(), unsigned(vertices.size()), counts.data(), unsigned(counts.size()),
                          indices.data(), nullptr, 0, nullptr);
    return groom;
}

void BM_TemplateSaveToString(benchmark::State& state)
{
    const BenchLibrary library;
    const Template groom = MakeTemplate(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        const std::string text = groom.SaveToString(library);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_TemplateLoadFromString(benchmark::State& state)
{
    const BenchLibrary library;
    const std::wstring text =
        ToWideString(std::string_view(MakeTemplate(static_cast<int>(state.range(0))).SaveToString(library)));
    for (auto _ : state)
    {
        Template groom;
        benchmark::DoNotOptimize(groom.Load(text, library));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

} // namespace

BENCHMARK(BM_TemplateSaveToString)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateLoadFromString)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace TemplateTextBench
