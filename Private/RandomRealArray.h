// RandomRealArray: a table of uniform random floats drawn once from a seed and looked up by element index, with a
// fixed number of values per element, so that every evaluation finds the same numbers for the same element.
#pragma once

#include "NativeTools/Random.h"

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// Update before an evaluation (it redraws only when the size, the chunk size or the seed's stream changed); then
// GetNumber may be called from parallel loops.
class RandomRealArray
{
public:
    // Empty (chunk size -1, stream 0xFFFF, no values).
    RandomRealArray() = default;

    // Fills as Update does, except that a count of 0 leaves the table empty.
    RandomRealArray(const RandomSeed& seed, int count, int chunkSize);

    // Redraws count x chunkSize values from a fresh engine on the seed unless the table already holds that many
    // values drawn with the same chunk size and seed stream. Negative counts are taken as 0.
    void Update(const RandomSeed& seed, int count, int chunkSize);

    // Value indexWithinChunk of element elementIndex: 0 without values or for a negative element. With wrap an index
    // past the values wraps around; without, it is reported and gives 0.
    float GetNumber(int elementIndex, int indexWithinChunk, bool wrap) const;

    int GetChunkSize() const { return chunkSize_; }
    std::uint16_t GetStream() const { return stream_; }
    const std::vector<float>& GetValues() const { return data_; }

private:
    void Fill(const RandomSeed& seed, int count, int chunkSize);

    int chunkSize_ = -1;
    std::uint16_t stream_ = 0xFFFF;
    std::vector<float> data_;
};

} // namespace Hirsuvel
} // namespace Zantiv
