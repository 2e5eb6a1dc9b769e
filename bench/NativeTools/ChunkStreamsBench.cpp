// Chunk stream throughput in memory: nested chunks of raw payload written and read back.
#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"
#include "NativeTools/StlStream.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <vector>

namespace ChunkStreamsBench
{

namespace
{

// Times writing and reading a two-level chunk tree through memory streams and through standard
// string streams. WriteTree and ReadTree work on the stream interfaces, so both kinds of storage
// run the same code. The two must agree on the layout, one child in each parent, and the read
// benchmarks write their input once before timing.
constexpr int ChunkCount = 1024;

/// Writes ChunkCount parent chunks, each with one child of payloadSize bytes.
void WriteTree(Zantiv::IOutputStream& bytes, int payloadSize)
{
    auto chunks = Zantiv::CreateChunkOutputStream(bytes);
    const std::vector<char> payload(static_cast<std::size_t>(payloadSize), 'p');
    for (int i = 0; i < ChunkCount; ++i)
    {
        // No call ends a chunk explicitly; that is left to the destructors. The child is declared
        // second and so is destroyed first, before its parent, and both are gone before the next
        // parent begins.
        auto parent = chunks->BeginChunk(1);
        auto child = chunks->BeginChunk(2);
        child->Write(payload.data(), payloadSize);
    }
}

// Returns the payload bytes read, at most payload.size() for each child, so the caller sizes the
// buffer to the written payload. The largest registered case sums to 1024 * 65536 = 67,108,864,
// which fits an int.
int ReadTree(Zantiv::IInputStream& bytes, std::vector<char>& payload)
{
    auto chunks = Zantiv::CreateChunkInputStream(bytes, 0);
    int read = 0;
    while (auto parent = chunks->BeginChunk())
    {
        auto child = chunks->BeginChunk();
        read += child->Read(payload.data(), static_cast<int>(payload.size()));
    }
    return read;
}

/// Argument: payload bytes per chunk. The buffer is reused, so page faults of fresh memory are not measured.
void BM_ChunkWriteMemory(benchmark::State& state)
{
    const int payloadSize = static_cast<int>(state.range(0));
    std::size_t total = 0;
    Zantiv::MemoryOutputStream bytes;
    for (auto _ : state)
    {
        // Emptying the stream first makes the size added below that of one tree, not of all trees
        // so far.
        bytes.Clear();
        WriteTree(bytes, payloadSize);
        total += bytes.GetData().size();
        benchmark::DoNotOptimize(bytes.GetData().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_ChunkWriteMemory)->Arg(16)->Arg(1024)->Arg(64 << 10);

void BM_ChunkReadMemory(benchmark::State& state)
{
    Zantiv::MemoryOutputStream written;
    WriteTree(written, static_cast<int>(state.range(0)));
    const std::string data = written.TakeData();
    std::vector<char> payload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        Zantiv::MemoryInputStream bytes(data);
        benchmark::DoNotOptimize(ReadTree(bytes, payload));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ChunkReadMemory)->Arg(16)->Arg(1024)->Arg(64 << 10);

/// The same over standard string streams, whose own cost dominates for large payloads.
void BM_ChunkWriteStringStream(benchmark::State& state)
{
    std::size_t total = 0;
    for (auto _ : state)
    {
        // A new stream each round starts empty, so its final position is the size of one tree.
        // Growing its buffer is part of the measured time.
        std::stringstream buffer(std::ios::in | std::ios::out | std::ios::binary);
        Zantiv::StlOutputStream bytes(buffer);
        WriteTree(bytes, static_cast<int>(state.range(0)));
        total += static_cast<std::size_t>(bytes.GetPosition());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_ChunkWriteStringStream)->Arg(1024);

void BM_ChunkReadStringStream(benchmark::State& state)
{
    Zantiv::MemoryOutputStream written;
    WriteTree(written, static_cast<int>(state.range(0)));
    const std::string data = written.TakeData();
    std::vector<char> payload(static_cast<std::size_t>(state.range(0)));
    std::istringstream buffer(data, std::ios::in | std::ios::binary);
    for (auto _ : state)
    {
        // Reading may leave the stream in a failed state, in which seekg does nothing, so the
        // flags are cleared before rewinding.
        buffer.clear();
        buffer.seekg(0);
        Zantiv::StlInputStream bytes(buffer);
        benchmark::DoNotOptimize(ReadTree(bytes, payload));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ChunkReadStringStream)->Arg(1024);

} // namespace

} // namespace ChunkStreamsBench
