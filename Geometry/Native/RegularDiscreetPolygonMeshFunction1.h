// A polygon mesh recorded once per time step, with its face layout and texture data allowed to change between
// samples: played back at any time with a blend between neighbouring samples of one layout, and saved as chunks
// under persistent id 4.
#pragma once

#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/RegularDiscreetGeometryFunction1.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv::Geometry
{

/// Used by one thread at a time: Evaluate writes the mesh it hands out.
class RegularDiscreetPolygonMeshFunction1 : public RegularDiscreetPointCloudFunction1
{
public:
    static constexpr std::uint32_t PersistentId = 4;

    /// One face layout: the first corner of every face and the corners' vertex indices.
    struct Topology
    {
        std::vector<std::int32_t> faceOffsets;
        std::vector<std::int32_t> faceVertexIndices;
    };

    RegularDiscreetPolygonMeshFunction1() = default;
    ~RegularDiscreetPolygonMeshFunction1() override = default;

    static bool Register();
    static std::shared_ptr<IPersistent> Create();

    /// Points out at the function's own mesh at time: the vertices of the selected sample (blended with the next
    /// one when both have the same vertex count and layout), that sample's layout and integer data, and its
    /// texture data (none when it had none). Face normals are computed when the layout is set and kept while
    /// later evaluations only move the vertices. False, with out untouched, without samples, for a time that is not a
    /// number or an interval that is not above 0 (reported), and, reported, when the stored layout or texture
    /// indices do not fit the vertices ("result_.textureCoordinateIndices_.empty() ||
    /// result_.textureCoordinateIndices_.size() == result_.faceVertexIndices_.size()" for texture indices).
    bool Evaluate(double time, const IGeometry*& out) override;

    /// Drops samples, layouts and texture and integer data; start and interval stay.
    void Clear() override;

    /// Appends a copy of a mesh's vertices, its layout (shared with the previous sample when equal, a new one
    /// when the vertex count, the layout or the length of the integer data changed) and its texture data. A null
    /// sample ("sample != nullptr") or another geometry type ("sample->GetType() == GeometryType_PolygonMesh") is
    /// reported and ignored.
    void AddSample(const IGeometry* sample) override;

    GeometryType GetGeometryType() const override { return GeometryType_PolygonMesh; }
    std::uint32_t GetPersistentId() const override { return PersistentId; }

    /// Chunk 0: version (int32, 2); 1: the layouts; 2: the layout of every sample; 4: texture coordinates and
    /// 5: texture indices of every sample; 6: the integer data of every layout; 3: the point-cloud chunks,
    /// nested. True when the stream reports no error.
    bool SaveChunks(IChunkOutputStream& stream) override;

    /// Reads what SaveChunks wrote, in any order, skipping other ids. Counts their chunk cannot hold, short reads,
    /// stream errors and samples naming missing layouts give false and leave the function without samples.
    bool Load(IChunkInputStream& stream) override;

    const std::vector<Topology>& GetTopologies() const { return topologies_; }
    const std::vector<std::int32_t>& GetSampleTopology() const { return sampleTopology_; }
    const PolygonMesh& GetResult() const { return result_; }

private:
    bool AddTopologyIfNew(const IPolygonMesh& mesh, bool vertexCountChanged);
    bool BuildResult(std::size_t sample, const std::vector<Vector3>& vertices);
    /// True when the result holds the faces and texture data of the sample already, so only vertices change.
    bool HasSameFacesAsLastEvaluation(std::size_t sample) const;
    bool IsConsistent() const;

    std::vector<Topology> topologies_;
    std::vector<std::int32_t> sampleTopology_;
    /// One entry per sample (empty when the sample had no texture data); older recordings may hold fewer.
    std::vector<std::vector<Vector3>> textureCoordinateArrays_;
    std::vector<std::vector<std::int32_t>> textureIndexArrays_;
    /// One entry per layout.
    std::vector<std::vector<std::int32_t>> integerDataArrays_;
    PolygonMesh result_;
    std::int32_t lastEvaluatedSample_ = -1;
    /// Scratch of blended vertices and face corner counts, kept to avoid allocations per evaluation.
    std::vector<Vector3> blended_;
    std::vector<std::int32_t> faceCounts_;
};

} // namespace Zantiv::Geometry
