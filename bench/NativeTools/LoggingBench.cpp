// What every log record and log context costs the thread that logs: a record (thread id, process memory, time)
// and a context pushed and popped, as each node compute does twice.
#include "NativeTools/LogContext.h"
#include "NativeTools/LogRecord.h"

#include <benchmark/benchmark.h>

namespace LoggingBench
{
namespace
{

void BM_LogRecord(benchmark::State& state)
{
    const Zantiv::Log::Location location(__FILE__, "BM_LogRecord", __LINE__);
    for (auto _ : state)
    {
        Zantiv::Log::Record record(Zantiv::Log::Level::Verbose, 0, location);
        benchmark::DoNotOptimize(record.memory);
    }
}
BENCHMARK(BM_LogRecord);

void BM_ScopedLogContext(benchmark::State& state)
{
    for (auto _ : state)
    {
        Zantiv::Log::ScopedLogContext context("node");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScopedLogContext);

} // namespace
} // namespace LoggingBench
