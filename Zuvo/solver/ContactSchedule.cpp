#include "Zuvo/solver/ContactSchedule.h"

#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/SolverParallelism.h"

#include <algorithm>
#include <array>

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
    explicit ParticleTable(const std::vector<ContactBodies>& touched)
    {
        std::array<std::uint32_t, Engines> sizes = {0, 0, 0, 0};
        const auto grow = [&](std::uint32_t id)
        {
            std::uint32_t& size = sizes[GetEngineId(id)];
            size = std::max(size, GetLocalId(id) + 1);
        };
        for (const ContactBodies& bodies : touched)
        {
            std::for_each(bodies.written, bodies.written + bodies.writtenCount, grow);
            std::for_each(bodies.read, bodies.read + bodies.readCount, grow);
        }
        for (std::size_t engine = 0; engine < Engines; ++engine)
        {
            engines_[engine].resize(sizes[engine]);
        }
    }

    ParticleWaves& operator[](std::uint32_t id) { return engines_[GetEngineId(id)][GetLocalId(id)]; }

private:
    static constexpr std::size_t Engines = 4;
    std::array<std::vector<ParticleWaves>, Engines> engines_;
};

} // namespace

void ContactSchedule::Build(const std::vector<std::unique_ptr<ContactConstraint>>& contacts)
{
    Clear();
    std::vector<ContactBodies> touched(contacts.size());
    ForEachBlock(contacts.size(), WaveBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (std::size_t c = begin; c < end; ++c)
                     {
                         touched[c] = contacts[c]->Bodies();
                     }
                 });
    ParticleTable particles(touched);
    std::vector<std::uint32_t> waves(contacts.size());
    std::uint32_t waveCount = 0;
    for (std::size_t c = 0; c < contacts.size(); ++c)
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
        waves[c] = wave;
        waveCount = std::max(waveCount, wave);
    }
    waveStarts_.assign(std::size_t(waveCount) + 1, 0);
    for (const std::uint32_t wave : waves)
    {
        ++waveStarts_[wave];
    }
    for (std::size_t w = 1; w < waveStarts_.size(); ++w)
    {
        waveStarts_[w] += waveStarts_[w - 1];
    }
    // A counting sort by segment keeps contact order within each wave and each run of small waves.
    const std::vector<std::uint32_t> segmentOfWave = FindSegments();
    order_.resize(contacts.size());
    std::vector<std::uint32_t> next(segments_.size());
    for (std::size_t s = 0; s < segments_.size(); ++s)
    {
        next[s] = segments_[s].begin;
    }
    for (std::size_t c = 0; c < contacts.size(); ++c)
    {
        order_[next[segmentOfWave[waves[c] - 1]]++] = static_cast<std::uint32_t>(c);
    }
    waves_ = std::move(waves);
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
