// A recorded animation of a polyline mesh: vertex positions per sample, strip offsets shared by consecutive
// samples of one vertex count, evaluated at any coordinate as the nearest sample or a blend of two, and saved as
// chunks under persistent id 5.
#pragma once

#include "Geometry/Native/PolylineMesh.h"
#include "Geometry/Native/RegularDiscreetGeometryFunction1.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv::Geometry
{

/// Used by one thread at a time: Evaluate writes the result mesh it hands out.
class RegularDiscreetPolylineMeshFunction1 : public RegularDiscreetPointCloudFunction1
{
public:
    static constexpr std::uint32_t PersistentId = 5;

    RegularDiscreetPolylineMeshFunction1() = default;
    RegularDiscreetPolylineMeshFunction1(double coordinateStart, double coordinateDelta)
        : RegularDiscreetPointCloudFunction1(coordinateStart, coordinateDelta)
    {
    }
    ~RegularDiscreetPolylineMeshFunction1() override = default;

    /// Registers the factory of persistent id 5 with this library's registry; a second call does nothing.
    /// Returns whether the id is registered to this class.
    static bool Register();
    static std::shared_ptr<IPersistent> Create();

    /// Points out at the result mesh (owned here; its contents change with the next evaluation): for a
    /// coordinate before the first sample the first sample, past the last one the last sample, else the blend of
    /// the two samples around it when they have the same vertex count (the earlier one otherwise); a fraction
    /// within 1e-5 of the next sample snaps to it. False, with out untouched, when there are no samples. A spacing
    /// that is not positive is reported ("coordinateDelta_ > 0") and gives the first sample.
    bool Evaluate(double coordinate, const IGeometry*& out) override;

    /// Empties samples, strip-offset sets and per-sample set indices; the coordinate range and the result stay.
    void Clear() override;

    /// Appends a copy of a polyline mesh's vertices, sharing the previous sample's strip offsets when the vertex
    /// count is unchanged. A null sample ("sample != nullptr") or another geometry type
    /// ("sample->GetType() == GeometryType_PolylineMesh") is reported and ignored.
    void AddSample(const IGeometry* sample) override;

    GeometryType GetGeometryType() const override { return GeometryType_PolylineMesh; }
    std::uint32_t GetPersistentId() const override { return PersistentId; }

    /// Chunk 0: version (int32, 1); chunk 1: the strip-offset sets; chunk 2: the set of each sample; chunk 3: the
    /// point-cloud chunks, nested. True when the stream reports no error.
    bool SaveChunks(IChunkOutputStream& stream) override;

    /// Reads what SaveChunks wrote; other ids are skipped. Counts that their chunk cannot hold, short reads,
    /// stream errors and data that do not fit together (a set index per sample, indices naming existing sets,
    /// offsets non-decreasing from 0 and within the vertex count of every sample that uses them) give false and
    /// leave the function without samples. The result mesh is rebuilt by the next Evaluate (its root orientations
    /// stay as they were).
    bool Load(IChunkInputStream& stream) override;

    const std::vector<std::vector<int>>& GetStripOffsetSets() const { return stripOffsetSets_; }
    const std::vector<int>& GetSampleStripOffsetSets() const { return sampleStripOffsetSets_; }
    const PolylineMesh& GetResult() const { return result_; }

private:
    bool IsConsistent() const;

    std::vector<std::vector<int>> stripOffsetSets_;
    std::vector<int> sampleStripOffsetSets_;
    PolylineMesh result_;
};

} // namespace Zantiv::Geometry
