// What every log record and log context costs the thread that logs: a record (thread id, process memory, time)
// and a context pushed and popped, as each node compute does twice; and a whole Verbose trace line as a node
// compute writes it: through an aggregator whose other loggers stop at Info, laid out by the default template
// and gathered in a debugger output batch.
#include "NativeTools/DebugOutputBatch.h"
#include "NativeTools/LogContext.h"
#include "NativeTools/LogRecord.h"
#include "NativeTools/Logger.h"
#include "NativeTools/LoggerAggregator.h"
#include "NativeTools/SystemDebugWriter.h"
#include "NativeTools/TemplateFormatter.h"

#include <benchmark/benchmark.h>

#include <memory>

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

void BM_TraceLine(benchmark::State& state)
{
    using namespace Zantiv::Log;
    Logger quiet[3];
    Logger debugger(Level::Verbose);
    debugger.modifiers.push_back(std::make_shared<TemplateFormatter>());
    debugger.writers.push_back(std::make_shared<SystemDebugWriter>());
    LoggerAggregator logger(&quiet[0], &quiet[1], &quiet[2], &debugger);
    const Location location(nullptr, "MergeNode::compute", 0);
    const ScopedLogContext context("chain19");
    const Zantiv::DebugOutputBatch batch;
    for (auto _ : state)
    {
        logger.Log(Level::Verbose, std::string_view("start for plug chain19.outputStrands"), location, NoContext());
    }
}
BENCHMARK(BM_TraceLine);

} // namespace
} // namespace LoggingBench
