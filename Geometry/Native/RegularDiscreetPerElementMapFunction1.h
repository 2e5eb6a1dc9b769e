// A per-element material map (per-particle positions, velocities, ...) recorded once per time step: equal
// consecutive samples are stored once, evaluation blends between samples, and the recording is saved as chunks
// under persistent id 0 (float values) or 1 (int32 values).
#pragma once

#include "Geometry/Native/PerElementMap.h"
#include "Geometry/Native/RegularDiscreetMapFunction1.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv::Geometry
{

/// T the value type, D its MapDataType, Id the persistent id. Used by one thread at a time: Evaluate writes the
/// map it hands out.
template <typename T, std::int32_t D, std::uint32_t Id>
class RegularDiscreetPerElementMapFunction1 : public RegularDiscreetMapFunction1
{
public:
    static constexpr std::uint32_t PersistentId = Id;

    RegularDiscreetPerElementMapFunction1() = default;
    ~RegularDiscreetPerElementMapFunction1() override = default;

    /// Registers the factory of this persistent id with this library's registry (once; later calls only answer
    /// whether the id belongs to this class).
    static bool Register();
    static std::shared_ptr<IPersistent> Create();

    /// Points out at the function's own map holding the values at time: the first sample before the start, the
    /// last one past the end, a blend of two neighbouring samples of equal length between them (int32 values are
    /// blended in float and truncated). False, with out untouched, without samples, for a time that is not a
    /// number, or for an interval that is not above 0 (reported).
    bool Evaluate(double time, const IMap*& out) override;

    /// Drops the samples; start and interval stay.
    void Clear() override;
    /// The number of recorded samples.
    unsigned GetSampleCount() const override { return static_cast<unsigned>(sampleArray_.size()); }

    /// Records the values of a per-element map of this value type as the next sample; a sample equal to the last
    /// stored one is not stored again. A null sample ("sample != nullptr"), another structure type
    /// ("sample->GetType() == MapStructureType_PerElement") or another data type ("sample->GetDataType() == D")
    /// is reported and ignored. The first sample fixes the map type and the component count of the result.
    void AddSample(const IMap* sample) override;

    std::int32_t GetSampleStructureType() const override { return MapStructureType_PerElement; }
    std::int32_t GetSampleDataType() const override { return D; }
    std::uint32_t GetPersistentId() const override { return PersistentId; }

    /// Chunk 0: version (int32, 1); 1: the component count (uint32); 2: the distinct value arrays; 3: the stored
    /// array of every sample; 4: the base chunks, nested; 5: the map type id (int32), which older readers skip.
    /// True when the stream reports no error.
    bool SaveChunks(IChunkOutputStream& stream) override;

    /// Reads what SaveChunks wrote, in any order, skipping other ids. Counts their chunk cannot hold, short reads,
    /// stream errors and samples naming missing arrays give false and leave the function without samples.
    bool Load(IChunkInputStream& stream) override;

    const std::vector<std::vector<T>>& GetValueArrays() const { return valueArrays_; }
    const std::vector<std::int32_t>& GetSampleArray() const { return sampleArray_; }
    const PerElementMap<T>& GetResult() const { return result_; }

private:
    bool IsConsistent() const;
    bool EqualsLastArray(const T* values, std::size_t count) const;

    std::vector<std::vector<T>> valueArrays_;
    std::vector<std::int32_t> sampleArray_;
    PerElementMap<T> result_;
    std::int32_t lastEvaluatedSample_ = -1;
};

using RegularDiscreetFloatMapFunction1 = RegularDiscreetPerElementMapFunction1<float, MapDataType_Float, 0>;
using RegularDiscreetIntegerMapFunction1 = RegularDiscreetPerElementMapFunction1<std::int32_t, MapDataType_Integer, 1>;

} // namespace Zantiv::Geometry
