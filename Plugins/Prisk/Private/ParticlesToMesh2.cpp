// The particle mesher of world geometries over OpenVDB.
#include "Plugins/Prisk/Private/ParticlesToMesh2.h"

#include "Plugins/Prisk/Private/IMaterial.h"
#include "Plugins/Prisk/Private/IWorldGeometry.h"
#include "Plugins/Prisk/Private/MaterialValues.h"
#include "Plugins/Prisk/Private/NearestParticles.h"
#include "Plugins/Prisk/Private/OpenVdbParticles.h"
#include "Plugins/Prisk/Private/ParticleList2.h"
#include "Plugins/Prisk/Private/ParticlesToMesh.h"

#include "NativeTools/Assert.h"

#include <openvdb/openvdb.h>
#include <openvdb/tools/Filter.h>
#include <openvdb/tools/ParticlesToLevelSet.h>
#include <openvdb/tools/VolumeToMesh.h>

#include <algorithm>
#include <cmath>
#include <mutex>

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
    static std::once_flag initialized;
    std::call_once(initialized, [] { openvdb::initialize(); });
    const ParticleMeshSettings settings = ReadSettings(target);
    const ParticleList2 particles(geometries_, time, settings.radius, settings.velocityScale);
    if (particles.size() == 0 ||
        !ZANTIV_CHECK(std::isfinite(settings.voxelSize) && settings.voxelSize > 0.0f && std::isfinite(settings.radius)))
    {
        return false;
    }

    openvdb::FloatGrid::Ptr grid = openvdb::createLevelSet<openvdb::FloatGrid>(settings.voxelSize, settings.halfWidth);
    openvdb::tools::ParticlesToLevelSet<openvdb::FloatGrid> rasterizer(*grid);
    rasterizer.setRmin(0.1);
    rasterizer.setRmax(100.0);
    const OpenVdbParticles<ParticleList2> vdbParticles(particles);
    rasterizer.rasterizeSpheres(vdbParticles, settings.radius);
    if (settings.velocityScale != 0.0f)
    {
        rasterizer.rasterizeTrails(vdbParticles, settings.trailSpacing);
    }
    rasterizer.finalize(false);
    if (settings.filterWidth > 0 && settings.filterIterations > 0)
    {
        openvdb::tools::Filter<openvdb::FloatGrid> filter(*grid);
        filter.mean(settings.filterWidth, settings.filterIterations);
    }

    std::vector<openvdb::Vec3s> points;
    std::vector<openvdb::Vec3I> triangles;
    std::vector<openvdb::Vec4I> quads;
    openvdb::tools::volumeToMesh(*grid, points, triangles, quads, settings.isoValue * settings.voxelSize,
                                 settings.adaptivity);

    std::vector<int> faceCounts, faceIndices;
    BuildReversedFaces(quads.empty() ? nullptr : quads.front().asPointer(), quads.size(),
                       triangles.empty() ? nullptr : triangles.front().asPointer(), triangles.size(), faceCounts,
                       faceIndices);

    std::vector<Vector3> vertices(points.size());
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        vertices[k] = Vector3(points[k].x(), points[k].y(), points[k].z());
    }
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
