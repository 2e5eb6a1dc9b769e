// The particle mesher of world geometries over OpenVDB.
#include "Plugins/Prisk/Private/ParticlesToMesh2.h"

#include "Plugins/Prisk/Private/LevelSetMesher.h"
#include "Plugins/Prisk/Private/MaterialValues.h"
#include "Plugins/Prisk/Private/NearestParticles.h"
#include "Plugins/Prisk/Private/ParticleList2.h"
#include "Plugins/Prisk/Private/ParticlesToMesh.h"
#include "Plugins/Prisk/Public/IMaterial.h"
#include "Plugins/Prisk/Public/IWorldGeometry.h"

#include "NativeTools/Assert.h"

#include <algorithm>
#include <cmath>

namespace Zantiv::Plugins::Prisk
{

using Geometry::Vector3;

namespace
{

/// The per-vertex attributes carried over from the nearest particles of a single world geometry.
struct VertexAttributes
{
    std::vector<Vector3> textureCoordinates;
    std::vector<Vector3> velocities;
};

VertexAttributes TransferAttributes(IWorldGeometry& geometry, double time, const ParticleMeshSettings& settings,
                                    const std::vector<Vector3>& points)
{
    VertexAttributes attributes;
    IMaterial& material = *geometry.GetMaterial();
    std::size_t positionCount = 0, coordinateCount = 0, velocityCount = 0;
    const auto* positions = reinterpret_cast<const Vector3*>(ReadFloatElements(material, 299, time, 3, positionCount));
    const auto* coordinates =
        reinterpret_cast<const Vector3*>(ReadFloatElements(material, 330, time, 3, coordinateCount));
    const auto* velocities = reinterpret_cast<const Vector3*>(ReadFloatElements(material, 271, time, 3, velocityCount));
    const bool wantsCoordinates = coordinateCount > 0;
    const bool wantsVelocities = velocityCount > 0 && settings.wantsVelocities;
    if ((!wantsCoordinates && !wantsVelocities) || positionCount < static_cast<std::size_t>(settings.nearestCount))
    {
        return attributes;
    }
    // An attribute map shorter or longer than the positions cannot be matched to them: it is left out.
    const bool coordinatesFit = wantsCoordinates && coordinateCount == positionCount;
    const bool velocitiesFit = wantsVelocities && velocityCount == positionCount;
    ZANTIV_CHECK_MSG(!wantsCoordinates || coordinatesFit, "positionMapCount == textureCoordinatesMapCount");
    ZANTIV_CHECK_MSG(!wantsVelocities || velocitiesFit, "positionMapCount == velocitiesMapCount");
    if (!coordinatesFit && !velocitiesFit)
    {
        return attributes;
    }
    const NearestParticles nearest(positions, positionCount);
    for (const Vector3& point : points)
    {
        if (coordinatesFit)
        {
            attributes.textureCoordinates.push_back(nearest.WeightedMean(point, settings.nearestCount, coordinates));
        }
        if (velocitiesFit)
        {
            attributes.velocities.push_back(nearest.WeightedMean(point, settings.nearestCount, velocities));
        }
    }
    return attributes;
}

/// Spheres of 0.1 to 100 voxels, trails only with a velocity scale, the iso value given in voxels.
LevelSetMeshSettings ToLevelSetSettings(const ParticleMeshSettings& settings)
{
    LevelSetMeshSettings levelSet;
    levelSet.voxelSize = settings.voxelSize;
    levelSet.halfWidth = settings.halfWidth;
    levelSet.sphereRadius = settings.radius;
    levelSet.minRadius = 0.1;
    levelSet.maxRadius = 100.0;
    levelSet.trails = settings.velocityScale != 0.0f;
    levelSet.trailSpacing = settings.trailSpacing;
    levelSet.filterWidth = settings.filterWidth;
    levelSet.filterIterations = settings.filterIterations;
    levelSet.isoValue = settings.isoValue * settings.voxelSize;
    levelSet.adaptivity = settings.adaptivity;
    return levelSet;
}

} // namespace

ParticlesToMesh2::ParticlesToMesh2(std::vector<IWorldGeometry*> geometries)
    : geometries_(std::move(geometries))
{
}

ParticleMeshSettings ParticlesToMesh2::ReadSettings(IWorldGeometry& target)
{
    IMaterial& material = *target.GetMaterial();
    ParticleMeshSettings settings;
    settings.voxelSize = ReadSingleFloat(material, 264, 1.0f);
    settings.halfWidth = std::clamp(ReadSingleFloat(material, 323, 3.0f), 0.5f, 10.0f);
    settings.radius = ReadSingleFloat(material, 300, 1.0f) * ReadSingleFloat(material, 267, 1.0f);
    settings.velocityScale = ReadSingleFloat(material, 324, 0.0f);
    settings.trailSpacing = std::clamp(ReadSingleFloat(material, 329, 1.0f), 0.1f, 10.0f);
    settings.filterWidth = ReadSingleInt(material, 325, 0);
    settings.filterIterations = ReadSingleInt(material, 326, 0);
    settings.isoValue = ReadSingleFloat(material, 327, 0.0f);
    settings.adaptivity = std::clamp(ReadSingleFloat(material, 328, 0.0f), 0.0f, 1.0f);
    settings.nearestCount = std::clamp(ReadSingleInt(material, 293, 3), 1, 64);
    settings.wantsVelocities = ReadSingleInt(material, 331, 0) == 1;
    return settings;
}

bool ParticlesToMesh2::GetPolygonMesh(double time, IWorldGeometry& target, Geometry::IPolygonMesh& output) const
{
    const ParticleMeshSettings settings = ReadSettings(target);
    const ParticleList2 particles(geometries_, time, settings.radius, settings.velocityScale);
    if (particles.size() == 0 ||
        !ZANTIV_CHECK(std::isfinite(settings.voxelSize) && settings.voxelSize > 0.0f && std::isfinite(settings.radius)))
    {
        return false;
    }

    const LevelSetMesh mesh = MeshParticles(particles, ToLevelSetSettings(settings));
    std::vector<int> faceCounts, faceIndices;
    BuildReversedFaces(mesh.quads.empty() ? nullptr : mesh.quads.data(), mesh.quads.size() / 4,
                       mesh.triangles.empty() ? nullptr : mesh.triangles.data(), mesh.triangles.size() / 3, faceCounts,
                       faceIndices);

    std::vector<Vector3> vertices = mesh.points;
    VertexAttributes attributes;
    if (geometries_.size() == 1 && geometries_.front() != nullptr)
    {
        attributes = TransferAttributes(*geometries_.front(), time, settings, vertices);
    }
    Geometry::Transform toObject;
    Geometry::InvertTransform(toObject, target.GetObjectToWorldTransform(0.0), true);
    for (Vector3& vertex : vertices)
    {
        vertex = toObject.transformPoint(vertex);
    }

    const bool textured = !attributes.textureCoordinates.empty() && !faceIndices.empty();
    const bool built = output.Set(
        vertices.empty() ? nullptr : vertices.data(), static_cast<unsigned>(vertices.size()),
        faceCounts.empty() ? nullptr : faceCounts.data(), static_cast<unsigned>(faceCounts.size()),
        faceIndices.empty() ? nullptr : faceIndices.data(), textured ? attributes.textureCoordinates.data() : nullptr,
        textured ? static_cast<unsigned>(attributes.textureCoordinates.size()) : 0u,
        textured ? faceIndices.data() : nullptr);
    if (built && !attributes.velocities.empty())
    {
        output.SetPerVertexVectors(attributes.velocities.data());
    }
    return built;
}

} // namespace Zantiv::Plugins::Prisk
