// The older particle mesher: clouds of particles of one radius rasterised into a narrow-band level set and
// extracted as a polygon mesh, optionally with per-vertex values carried over from the nearest particles.
#pragma once

#include "Geometry/Native/IPolygonMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

class ParticleList;

/// One meshing at a time per object; the level-set work runs on worker threads.
class ParticlesToMesh
{
public:
    /// radiusMultiplier scales the particle radius when rasterising (1 in the library).
    explicit ParticlesToMesh(float radiusMultiplier);
    ~ParticlesToMesh();
    ParticlesToMesh(const ParticlesToMesh&) = delete;
    ParticlesToMesh& operator=(const ParticlesToMesh&) = delete;

    /// Meshes cloudCount clouds (counts[c] particles at positions[c], each optionally through indexMaps[c] or
    /// offsets[c] and transforms[c]; the three arrays may be null) as spheres of radius × the multiplier in a level
    /// set of voxelSize with halfWidth voxels of narrow band, and extracts its zero surface. The clouds must stay
    /// unchanged until GetPolygonMesh. A voxel size or half width that is not a positive number is reported and
    /// gives an empty mesh; spheres below 0.1 or above 1000 voxels are not rasterised.
    void Compute(std::size_t cloudCount, const std::uint64_t* counts, const Geometry::Vector3* const* positions,
                 const std::int32_t* const* indexMaps, const std::int32_t* offsets, float radius, float voxelSize,
                 float halfWidth, const Geometry::Transform* transforms = nullptr);

    /// Sets output to the extracted mesh: its points (through transform when given) and its faces, quads first,
    /// then triangles, both in reverse order with reversed corners. With particleValues (one per particle, in
    /// raw particle order) every vertex gets the inverse-distance-weighted mean of the values of its nearestCount
    /// nearest particles as its texture coordinate; nearestCount must be between 1 and the particle count
    /// (reported: "nearestNeighborCount >= 1", "nearestNeighborCount <= particleCount"), else output is left
    /// untouched and false returned. Returns the answer of the mesh's Set otherwise.
    bool GetPolygonMesh(Geometry::IPolygonMesh& output, const Geometry::Vector3* particleValues,
                        std::uint32_t nearestCount, const Geometry::Transform* transform);

    std::size_t GetPointCount() const;
    const Geometry::Vector3* GetPoints() const;
    std::size_t GetQuadCount() const;
    /// Four indices per quad; null when there is none.
    const std::uint32_t* GetQuads() const;
    std::size_t GetTriangleCount() const;
    /// Three indices per triangle; null when there is none.
    const std::uint32_t* GetTriangles() const;

private:
    struct Result;
    std::unique_ptr<Result> result_;
    std::unique_ptr<ParticleList> particles_;
    float radiusMultiplier_;
};

/// Face corner counts and the corner list of an extracted mesh, quads first, then triangles, each group and each
/// face reversed (the extractor's faces turned the other way).
void BuildReversedFaces(const std::uint32_t* quads, std::size_t quadCount, const std::uint32_t* triangles,
                        std::size_t triangleCount, std::vector<int>& faceCounts, std::vector<int>& faceIndices);

} // namespace Zantiv::Plugins::Prisk
