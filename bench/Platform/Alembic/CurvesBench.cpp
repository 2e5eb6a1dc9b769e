// Throughput of writing and reading one large curves sample (positions, vertex counts, per-vertex widths),
// counted in vertices per second. Files go to the temporary folder (TMPDIR); TMPDIR=/dev/shm leaves the disk out.
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

namespace CurvesBench
{

using namespace Alembic::AbcGeom;

namespace
{
const int kPointsPerStrand = 20;

struct Hair
{
    std::vector<V3f> points;
    std::vector<int32_t> counts;
    std::vector<float> widths;

    explicit Hair(std::size_t numVertices)
    {
        const std::size_t strands = numVertices / kPointsPerStrand;
        points.resize(strands * kPointsPerStrand);
        widths.resize(points.size());
        counts.assign(strands, kPointsPerStrand);
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            points[i] = V3f(float(i % 977), float(i % kPointsPerStrand), float(i / 977));
            widths[i] = 0.01f + 0.001f * float(i % 13);
        }
    }
};

std::string BenchFile()
{
    return (std::filesystem::temp_directory_path() / ("alembic_bench_" + std::to_string(::getpid()) + ".abc")).string();
}

void WriteHair(const std::string& path, const Hair& hair, std::size_t samples)
{
    OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
    const uint32_t ts = archive.addTimeSampling(TimeSampling(1.0 / 24.0, 0.0));
    OCurves curves(archive.getTop(), "hair", ts);
    for (std::size_t s = 0; s < samples; ++s)
    {
        OCurvesSchema::Sample sample(hair.points, hair.counts, kLinear, kNonPeriodic);
        sample.setBasis(kBsplineBasis);
        if (s == 0)
        {
            sample.setWidths(OFloatGeomParam::Sample(hair.widths, kVertexScope));
        }
        curves.getSchema().set(sample);
    }
}

void BM_WriteCurves(benchmark::State& state)
{
    const Hair hair(static_cast<std::size_t>(state.range(0)));
    const std::string path = BenchFile();
    for (auto _ : state)
    {
        WriteHair(path, hair, 1);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(hair.points.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(hair.points.size()) * 16);
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteCurves)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_ReadCurves(benchmark::State& state)
{
    const Hair hair(static_cast<std::size_t>(state.range(0)));
    const std::string path = BenchFile();
    WriteHair(path, hair, 1);
    for (auto _ : state)
    {
        IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
        ICurves curves(archive.getTop(), "hair");
        ICurvesSchema::Sample sample = curves.getSchema().getValue();
        IFloatGeomParam::Sample widths = curves.getSchema().getWidthsParam().getExpandedValue();
        benchmark::DoNotOptimize(sample.getPositions()->get());
        benchmark::DoNotOptimize(widths.getVals()->get());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(hair.points.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(hair.points.size()) * 16);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadCurves)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Later samples of an animation: only the positions change.
void BM_WriteAnimatedCurves(benchmark::State& state)
{
    const Hair hair(static_cast<std::size_t>(state.range(0)));
    const std::string path = BenchFile();
    const std::size_t samples = 8;
    for (auto _ : state)
    {
        WriteHair(path, hair, samples);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(hair.points.size() * samples));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteAnimatedCurves)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
} // namespace

} // namespace CurvesBench
