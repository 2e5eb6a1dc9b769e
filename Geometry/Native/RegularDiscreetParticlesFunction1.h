// Particles recorded once per time step (positions and, where the sample had them, velocities), played back at
// any time with a blend between neighbouring samples, and saved as chunks under persistent id 3.
#pragma once

#include "Geometry/Native/Particles.h"
#include "Geometry/Native/RegularDiscreetGeometryFunction1.h"
#include "Geometry/Native/RegularSampleSelection.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv::Geometry
{

/// Used by one thread at a time: Evaluate writes the particles it hands out.
class RegularDiscreetParticlesFunction1 : public RegularDiscreetPointCloudFunction1
{
public:
    static constexpr std::uint32_t PersistentId = 3;

    RegularDiscreetParticlesFunction1() = default;
    ~RegularDiscreetParticlesFunction1() override = default;

    static bool Register();
    static std::shared_ptr<IPersistent> Create();

    /// Points out at the function's own particles holding the positions at time (the first sample before the
    /// start, the last one past the end, a blend of two neighbouring samples with the same particle count
    /// between them) and that sample's velocities, blended the same way. Clients registered on the result hear
    /// the changes. False, with out untouched, without samples, for a time that is not a number, or for an
    /// interval that is not above 0 (reported).
    bool Evaluate(double time, const IGeometry*& out) override;

    /// Drops positions and velocities of every sample; start and interval stay.
    void Clear() override;

    /// Appends a copy of a particle sample's positions and of its velocities (an empty array when it has none).
    /// A null sample ("sample != nullptr") or another geometry type ("sample->GetType() ==
    /// GeometryType_Particles") is reported and ignored. The first sample also becomes the result, without
    /// clients.
    void AddSample(const IGeometry* sample) override;

    GeometryType GetGeometryType() const override { return GeometryType_Particles; }
    std::uint32_t GetPersistentId() const override { return PersistentId; }

    /// Chunk 0: version (int32, 2); 1: the velocity arrays, one per sample; 2: the point-cloud chunks, nested.
    /// True when the stream reports no error.
    bool SaveChunks(IChunkOutputStream& stream) override;

    /// Reads what SaveChunks wrote, and the older forms: a single velocity array that stands for every sample,
    /// and, without a version (or with version 0), point-cloud chunks at this level. Counts their chunk cannot
    /// hold, short reads, stream errors and velocity arrays that do not match their sample give false and leave
    /// the function without samples.
    bool Load(IChunkInputStream& stream) override;

    const std::vector<std::vector<Vector3>>& GetVelocityArrays() const { return velocityArrays_; }
    const Particles& GetResult() const { return result_; }

private:
    bool IsConsistent() const;
    /// The velocities of sample index: its own array, the one array of the older form, or none.
    const std::vector<Vector3>* GetSampleVelocities(std::size_t index) const;
    /// Sizes the result to a and writes a (or its blend with b), telling the result's clients when it has any.
    void SetResultPositions(const std::vector<Vector3>& a, const std::vector<Vector3>* b,
                            const SampleSelection& selection);

    Particles result_;
    std::vector<std::vector<Vector3>> velocityArrays_;
    /// Scratch of blended values, kept to avoid an allocation per evaluation.
    std::vector<Vector3> blended_;
};

} // namespace Zantiv::Geometry
