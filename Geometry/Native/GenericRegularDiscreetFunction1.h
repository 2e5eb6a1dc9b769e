// A value (in practice an object-to-world transform) sampled at regular times, answered without interpolation,
// and saved as chunks: the recorded transform of a simulated object.
#pragma once

#include "Geometry/Native/RegularDiscreetFunction1.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace Zantiv::Geometry
{

/// T is copied as raw bytes into the chunks, so it must be trivially copyable.
template <typename T, std::uint32_t Id>
class GenericRegularDiscreetFunction1 : public RegularDiscreetFunction1<T>
{
    static_assert(std::is_trivially_copyable_v<T>, "samples are stored as raw bytes");

public:
    static constexpr std::uint32_t PersistentId = Id;

    GenericRegularDiscreetFunction1() = default;
    ~GenericRegularDiscreetFunction1() override = default;

    /// The sample of the interval that holds time (index floor((time - start) / interval)): no interpolation.
    /// False, with result untouched, for a time before the start or past the last interval, a time that is not
    /// a number, or an interval that is not above 0 (reported, "RegularDiscreetFunction1<T>::coordinateDelta_ > 0").
    bool Evaluate(double time, T& result) override;

    /// The sample of the interval that holds time, the first sample before the start and the last one past the
    /// end. False, with result untouched, without samples, or when the interval is not above 0 (reported) or
    /// time is not a number.
    bool EvaluateClamped(double time, T& result);

    /// Drops the samples; start and interval stay.
    void Clear() override { samples_.clear(); }
    unsigned GetSampleCount() const override { return static_cast<unsigned>(samples_.size()); }
    /// Appends a copy.
    void AddSample(T sample) override { samples_.push_back(sample); }

    std::uint32_t GetPersistentId() const override { return PersistentId; }

    /// Chunk 0: version (int32, 2); chunk 1: uint32 sample count, then the samples' bytes; chunk 2: the start and
    /// interval chunks, nested. A failed chunk 0 or 1 skips the rest. True when chunks 0 and 1 were written and
    /// the stream reports no error.
    bool SaveChunks(IChunkOutputStream& stream) override;

    /// Reads the chunks in any order; other ids are skipped. A sample count that cannot be read leaves the
    /// samples as they were; one whose samples the chunk cannot hold, or a short read of them, fails the load
    /// with the samples unchanged. A stream error fails the load.
    bool Load(IChunkInputStream& stream) override;

    const std::vector<T>& GetSamples() const { return samples_; }

private:
    /// The index of the interval holding time (may be negative or past the samples); false when the interval is
    /// not above 0 (reported) or time is not a number.
    bool FindIndex(double time, std::int64_t& index) const;
    bool LoadSamples(IInputChunk& chunk);

    std::vector<T> samples_;
};

} // namespace Zantiv::Geometry
