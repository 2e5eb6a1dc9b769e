// The particle mesher of world geometries: their particles (material maps 299 and 271) at a time rasterised into
// a narrow-band level set, optionally with velocity trails and smoothing, and extracted as a polygon mesh, with
// texture coordinates and velocities carried over from the nearest particles; every setting comes from the
// single-value maps of a target world geometry's material.
#pragma once

#include "Geometry/Native/IPolygonMesh.h"

#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

class IWorldGeometry;

/// Settings read from the target's material (map type: default), clamped where noted.
struct ParticleMeshSettings
{
    float voxelSize = 1.0f;            // 264
    float halfWidth = 3.0f;            // 323, [0.5, 10]
    float radius = 1.0f;               // 300 × 267
    float velocityScale = 0.0f;        // 324
    float trailSpacing = 1.0f;         // 329, [0.1, 10]
    std::int32_t filterWidth = 0;      // 325
    std::int32_t filterIterations = 0; // 326
    float isoValue = 0.0f;             // 327, in voxels
    float adaptivity = 0.0f;           // 328, [0, 1]
    std::int32_t nearestCount = 3;     // 293, [1, 64]
    bool wantsVelocities = false;      // 331 == 1
};

class ParticlesToMesh2
{
public:
    /// The world geometries whose particles are meshed; they must outlive the mesher.
    explicit ParticlesToMesh2(std::vector<IWorldGeometry*> geometries);

    /// Meshes the particles at time with the settings of target's material and sets output to the mesh, in the
    /// space of target's object-to-world transform at time 0. Texture coordinates (map 330) and, when map 331 is
    /// 1, per-vertex velocities (map 271) are carried over only for a single world geometry, and only from maps
    /// with as many elements as the positions. False, with output untouched, when there are no particles or the
    /// voxel size is not a positive number (reported).
    bool GetPolygonMesh(double time, IWorldGeometry& target, Geometry::IPolygonMesh& output) const;

    /// The settings of a material, with defaults and clamping applied.
    static ParticleMeshSettings ReadSettings(IWorldGeometry& target);

private:
    std::vector<IWorldGeometry*> geometries_;
};

} // namespace Zantiv::Plugins::Prisk
