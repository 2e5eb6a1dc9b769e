// Particles rasterised as spheres (and, when asked, as trails along their velocities) into a narrow-band level
// set, optionally smoothed, and its surface extracted as quads and triangles. This is all the OpenVDB work of the
// particle meshers, kept in one source so that OpenVDB's templates are compiled once.
#pragma once

#include "Plugins/Prisk/Private/ILevelSetParticles.h"

#include "Geometry/Native/Matrix.h"

#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

struct LevelSetMeshSettings
{
    float voxelSize = 1.0f;
    /// The narrow band's half width, in voxels.
    float halfWidth = 3.0f;
    /// The radius every particle's sphere is rasterised with.
    double sphereRadius = 1.0;
    /// Spheres smaller than minRadius or larger than maxRadius voxels are left out.
    double minRadius = 0.1;
    double maxRadius = 100.0;
    /// Particles per rasterising task.
    int grainSize = 1;
    /// Trails of spheres (of the particles' own radius) trailSpacing apart along each particle's velocity.
    bool trails = false;
    double trailSpacing = 1.0;
    /// A mean filter of this width applied this many times; none unless both are positive.
    int filterWidth = 0;
    int filterIterations = 0;
    /// The extracted surface's value, in world units, and the extraction's adaptivity (0 to 1).
    double isoValue = 0.0;
    double adaptivity = 0.0;
};

struct LevelSetMesh
{
    std::vector<Geometry::Vector3> points;
    /// Four point indices per quad.
    std::vector<std::uint32_t> quads;
    /// Three point indices per triangle.
    std::vector<std::uint32_t> triangles;
};

/// The surface of the particles' level set. voxelSize and halfWidth must be positive (the callers check); throws
/// what OpenVDB throws when it refuses the settings.
LevelSetMesh MeshParticles(const ILevelSetParticles& particles, const LevelSetMeshSettings& settings);

} // namespace Zantiv::Plugins::Prisk
