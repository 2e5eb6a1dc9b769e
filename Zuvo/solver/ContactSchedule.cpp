#include "Zuvo/solver/ContactSchedule.h"

#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/SolverParallelism.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace Zantiv
{
namespace Zuvo
{

namespace
{

// Waves smaller than this run on the calling thread: a task would cost more than the contacts.
constexpr std::size_t SmallWave = 64;
// Contacts a task of a wave takes.
constexpr std::size_t WaveBlock = 128;

// Contacts a task of the look at what the contacts touch takes.
constexpr std::size_t TouchBlock = 1024;
constexpr std::size_t TouchEngines = 4;

// The latest waves that wrote and that read one particle, 0 when none did (waves count from 1 here).
struct ParticleWaves
{
    std::uint32_t written = 0;
    std::uint32_t read = 0;
};

// The waves of every particle the contacts touch, by engine and local id.
class ParticleTable
{
public:
    explicit ParticleTable(const std::array<std::uint32_t, TouchEngines>& sizes)
    {
        for (std::size_t engine = 0; engine < TouchEngines; ++engine)
        {
            engines_[engine].resize(sizes[engine]);
        }
    }

    ParticleWaves& operator[](std::uint32_t id) { return engines_[GetEngineId(id)][GetLocalId(id)]; }

private:
    std::array<std::vector<ParticleWaves>, TouchEngines> engines_;
};

// The local ids of one engine that some contacts touch, from min to max; empty while min > max.
struct IdRange
{
    std::uint32_t min = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t max = 0;

    void Add(std::uint32_t local)
    {
        min = std::min(min, local);
        max = std::max(max, local);
    }
    void Add(const IdRange& other)
    {
        min = std::min(min, other.min);
        max = std::max(max, other.max);
    }
    bool Overlaps(const IdRange& other) const { return min <= other.max && other.min <= max; }
    std::uint32_t End() const { return min <= max ? max + 1 : 0; }
};

// What a run of contacts touches: whether the ids they write rise strictly from write to write in contact order,
// the first and last of those ids, and by engine the local ids written and read.
struct TouchSummary
{
    bool rising = true;
    bool wrote = false;
    std::uint32_t firstWritten = 0;
    std::uint32_t lastWritten = 0;
    std::array<IdRange, TouchEngines> written;
    std::array<IdRange, TouchEngines> read;

    void Add(const ContactBodies& bodies)
    {
        for (std::uint32_t k = 0; k < bodies.writtenCount; ++k)
        {
            const std::uint32_t id = bodies.written[k];
            rising = rising && (!wrote || id > lastWritten);
            firstWritten = wrote ? firstWritten : id;
            lastWritten = id;
            wrote = true;
            written[GetEngineId(id)].Add(GetLocalId(id));
        }
        for (std::uint32_t k = 0; k < bodies.readCount; ++k)
        {
            read[GetEngineId(bodies.read[k])].Add(GetLocalId(bodies.read[k]));
        }
    }
    // Appends the summary of the contacts that follow this one's.
    void Add(const TouchSummary& next)
    {
        rising = rising && next.rising && (!wrote || !next.wrote || next.firstWritten > lastWritten);
        firstWritten = wrote ? firstWritten : next.firstWritten;
        lastWritten = next.wrote ? next.lastWritten : lastWritten;
        wrote = wrote || next.wrote;
        for (std::size_t engine = 0; engine < TouchEngines; ++engine)
        {
            written[engine].Add(next.written[engine]);
            read[engine].Add(next.read[engine]);
        }
    }
    // Whether no particle is written twice, nor written and read: then no contact waits for another.
    bool Alone() const
    {
        for (std::size_t engine = 0; engine < TouchEngines; ++engine)
        {
            if (written[engine].Overlaps(read[engine]))
            {
                return false;
            }
        }
        return rising;
    }
    // By engine, one past the largest local id touched.
    std::array<std::uint32_t, TouchEngines> Sizes() const
    {
        std::array<std::uint32_t, TouchEngines> sizes;
        for (std::size_t engine = 0; engine < TouchEngines; ++engine)
        {
            sizes[engine] = std::max(written[engine].End(), read[engine].End());
        }
        return sizes;
    }
};

// The summary of every contact, block by block side by side, the blocks joined in order.
TouchSummary Summarize(const std::vector<ContactBodies>& touched)
{
    std::vector<TouchSummary> blocks((touched.size() + TouchBlock - 1) / TouchBlock);
    ForEachBlock(blocks.size(), 1,
                 [&](std::size_t firstBlock, std::size_t endBlock)
                 {
                     for (std::size_t block = firstBlock; block < endBlock; ++block)
                     {
                         const std::size_t end = std::min(touched.size(), (block + 1) * TouchBlock);
                         for (std::size_t c = block * TouchBlock; c < end; ++c)
                         {
                             blocks[block].Add(touched[c]);
                         }
                     }
                 });
    TouchSummary all;
    for (const TouchSummary& block : blocks)
    {
        all.Add(block);
    }
    return all;
}

} // namespace

void ContactSchedule::Build(const std::vector<std::unique_ptr<ContactConstraint>>& contacts)
{
    Clear();
    // Growing the list sets up only the entries it did not hold before; every entry is written.
    touched_.resize(contacts.size());
    ForEachBlock(contacts.size(), WaveBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (std::size_t c = begin; c < end; ++c)
                     {
                         touched_[c] = contacts[c]->Bodies();
                     }
                 });
    Build(touched_);
}

void ContactSchedule::Build(const std::vector<ContactBodies>& touched)
{
    Clear();
    const TouchSummary summary = Summarize(touched);
    if (summary.Alone())
    {
        waves_.assign(touched.size(), 1);
        OrderWaves(touched.empty() ? 0 : 1);
        return;
    }
    OrderWaves(PlaceInOrder(touched, summary.Sizes()));
}

std::uint32_t ContactSchedule::PlaceInOrder(const std::vector<ContactBodies>& touched,
                                            const std::array<std::uint32_t, 4>& sizes)
{
    ParticleTable particles(sizes);
    waves_.resize(touched.size());
    std::uint32_t waveCount = 0;
    for (std::size_t c = 0; c < touched.size(); ++c)
    {
        const ContactBodies& bodies = touched[c];
        // After every earlier contact that wrote what this one touches, or read what it writes.
        std::uint32_t after = 0;
        for (std::uint32_t k = 0; k < bodies.writtenCount; ++k)
        {
            const ParticleWaves& seen = particles[bodies.written[k]];
            after = std::max({after, seen.written, seen.read});
        }
        for (std::uint32_t k = 0; k < bodies.readCount; ++k)
        {
            after = std::max(after, particles[bodies.read[k]].written);
        }
        const std::uint32_t wave = after + 1;
        for (std::uint32_t k = 0; k < bodies.writtenCount; ++k)
        {
            particles[bodies.written[k]].written = wave;
        }
        for (std::uint32_t k = 0; k < bodies.readCount; ++k)
        {
            ParticleWaves& seen = particles[bodies.read[k]];
            seen.read = std::max(seen.read, wave);
        }
        waves_[c] = wave;
        waveCount = std::max(waveCount, wave);
    }
    return waveCount;
}

void ContactSchedule::OrderWaves(std::uint32_t waveCount)
{
    waveStarts_.assign(std::size_t(waveCount) + 1, 0);
    for (const std::uint32_t wave : waves_)
    {
        ++waveStarts_[wave];
    }
    for (std::size_t w = 1; w < waveStarts_.size(); ++w)
    {
        waveStarts_[w] += waveStarts_[w - 1];
    }
    const std::vector<std::uint32_t> segmentOfWave = FindSegments();
    order_.resize(waves_.size());
    // One segment holds every contact in contact order.
    if (segments_.size() == 1)
    {
        std::iota(order_.begin(), order_.end(), 0u);
        return;
    }
    // A counting sort by segment keeps contact order within each wave and each run of small waves.
    std::vector<std::uint32_t> next(segments_.size());
    for (std::size_t s = 0; s < segments_.size(); ++s)
    {
        next[s] = segments_[s].begin;
    }
    for (std::size_t c = 0; c < waves_.size(); ++c)
    {
        order_[next[segmentOfWave[waves_[c] - 1]]++] = static_cast<std::uint32_t>(c);
    }
}

// A run of small waves may go in contact order: each of its contacts still comes after every earlier contact it
// conflicts with, as those are in earlier waves.
std::vector<std::uint32_t> ContactSchedule::FindSegments()
{
    std::vector<std::uint32_t> segmentOfWave(WaveCount());
    const auto small = [&](std::size_t wave) { return waveStarts_[wave + 1] - waveStarts_[wave] < SmallWave; };
    for (std::size_t wave = 0; wave < WaveCount();)
    {
        std::size_t end = wave + 1;
        if (small(wave))
        {
            while (end < WaveCount() && small(end))
            {
                ++end;
            }
        }
        std::fill(segmentOfWave.begin() + std::ptrdiff_t(wave), segmentOfWave.begin() + std::ptrdiff_t(end),
                  static_cast<std::uint32_t>(segments_.size()));
        segments_.push_back({waveStarts_[wave], waveStarts_[end], !small(wave)});
        wave = end;
    }
    return segmentOfWave;
}

std::vector<std::uint32_t> ContactSchedule::Wave(std::size_t wave) const
{
    std::vector<std::uint32_t> contacts;
    for (std::uint32_t c = 0; c < waves_.size(); ++c)
    {
        if (waves_[c] == wave + 1)
        {
            contacts.push_back(c);
        }
    }
    return contacts;
}

void ContactSchedule::Clear()
{
    order_.clear();
    waveStarts_.clear();
    segments_.clear();
    waves_.clear();
}

void ContactSchedule::RunSegment(const Segment& segment, void (*pass)(const void*, std::size_t),
                                 const void* context) const
{
    const auto runRange = [&](std::size_t first, std::size_t last)
    {
        for (std::size_t k = first; k < last; ++k)
        {
            pass(context, order_[segment.begin + k]);
        }
    };
    const std::size_t size = segment.end - segment.begin;
    if (!segment.shared)
    {
        runRange(0, size);
        return;
    }
    ForEachBlock(size, WaveBlock, runRange);
}

} // namespace Zuvo
} // namespace Zantiv
