// Guide ids looked up per second, as a strand pass finds the guide of every root entry of the groom stack: 200,896
// entries, each one of 1,000 guides whose ids are made as the groom's are (multiples of ten thousand, some plus one).
#include "Private/Hair/StrandIndexById.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace StrandIndexByIdBench
{

namespace
{

using namespace Zantiv::Hirsuvel;

constexpr int GuideCount = 1000;
constexpr int EntryCount = 200896;

// Distinct ids spread as the groom's guide ids are: 480000 + 10000 k, or one more.
std::vector<unsigned> MakeGuideIds()
{
    std::mt19937 engine(5);
    std::vector<unsigned> ids;
    for (int k = 0; k < GuideCount; ++k)
    {
        ids.push_back(480000u + 10000u * unsigned(k) * 4u + unsigned(engine() % 2u) * 10001u);
    }
    return ids;
}

void LookUpEntries(benchmark::State& state, const StrandIndexById& table, const std::vector<unsigned>& entries)
{
    std::vector<int> found(entries.size());
    for (auto _ : state)
    {
        for (std::size_t e = 0; e < entries.size(); ++e)
        {
            found[e] = table.Find(entries[e]);
        }
        benchmark::DoNotOptimize(found.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(entries.size()) * state.iterations());
}

void BM_GuideIdLookUp(benchmark::State& state)
{
    const std::vector<unsigned> ids = MakeGuideIds();
    std::mt19937 engine(8);
    std::uniform_int_distribution<int> guide(0, GuideCount - 1);
    std::vector<unsigned> entries(EntryCount);
    for (unsigned& entry : entries)
    {
        entry = ids[std::size_t(guide(engine))];
    }
    StrandIndexById table;
    table.Build(ids.data(), GuideCount);
    LookUpEntries(state, table, entries);
}

} // namespace

BENCHMARK(BM_GuideIdLookUp)->Unit(benchmark::kMicrosecond);

} // namespace StrandIndexByIdBench
