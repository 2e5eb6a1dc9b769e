// Regularly sampled functions whose samples are geometries of one type, and the point-cloud layer that stores
// per-sample vertex positions.
#pragma once

#include "Geometry/Native/GeometryType.h"
#include "Geometry/Native/IGeometry.h"
#include "Geometry/Native/RegularDiscreetFunction1.h"

#include <vector>

namespace Zantiv::Geometry
{

class RegularDiscreetGeometryFunction1 : public RegularDiscreetFunction1<const IGeometry*>
{
public:
    using RegularDiscreetFunction1::RegularDiscreetFunction1;

    /// The type of the samples.
    virtual GeometryType GetGeometryType() const = 0;

protected:
    ~RegularDiscreetGeometryFunction1() override = default;
};

/// Keeps one array of vertex positions per sample, in sample order.
class RegularDiscreetPointCloudFunction1 : public RegularDiscreetGeometryFunction1
{
public:
    using RegularDiscreetGeometryFunction1::RegularDiscreetGeometryFunction1;

    void Clear() override { samples_.clear(); }
    unsigned GetSampleCount() const override { return static_cast<unsigned>(samples_.size()); }

    /// The vertex positions of every sample.
    const std::vector<std::vector<Vector3>>& GetSamples() const { return samples_; }

    /// Chunk 0: version (int32, 1); chunk 1: the samples (uint32 count, then per sample a uint32 vertex count and
    /// its vertices as three floats each); chunk 2: the base chunks, nested. True when the stream reports no error.
    bool SaveChunks(IChunkOutputStream& stream) override;

    /// Reads what SaveChunks wrote; other ids are skipped. A count that its chunk cannot hold, a short read or a
    /// stream error gives false and leaves the function without samples.
    bool Load(IChunkInputStream& stream) override;

protected:
    ~RegularDiscreetPointCloudFunction1() override = default;

    std::vector<std::vector<Vector3>> samples_;
};

} // namespace Zantiv::Geometry
