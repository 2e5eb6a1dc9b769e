// The older particle mesher over OpenVDB.
#include "Plugins/Prisk/Private/ParticlesToMesh.h"

#include "Plugins/Prisk/Private/LevelSetMesher.h"
#include "Plugins/Prisk/Private/NearestParticles.h"
#include "Plugins/Prisk/Private/ParticleList.h"

#include "NativeTools/Assert.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

using Geometry::Vector3;

struct ParticlesToMesh::Result
{
    std::mutex mutex;
    LevelSetMesh mesh;
};

namespace
{

bool IsPositive(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

void BuildReversedFaces(const std::uint32_t* quads, std::size_t quadCount, const std::uint32_t* triangles,
                        std::size_t triangleCount, std::vector<int>& faceCounts, std::vector<int>& faceIndices)
{
    faceCounts.assign(quadCount, 4);
    faceCounts.insert(faceCounts.end(), triangleCount, 3);
    faceIndices.clear();
    faceIndices.reserve(quadCount * 4 + triangleCount * 3);
    for (std::size_t k = quadCount * 4; k > 0; --k)
    {
        faceIndices.push_back(static_cast<int>(quads[k - 1]));
    }
    for (std::size_t k = triangleCount * 3; k > 0; --k)
    {
        faceIndices.push_back(static_cast<int>(triangles[k - 1]));
    }
}

ParticlesToMesh::ParticlesToMesh(float radiusMultiplier)
    : result_(std::make_unique<Result>())
    , radiusMultiplier_(radiusMultiplier)
{
}

ParticlesToMesh::~ParticlesToMesh() = default;

void ParticlesToMesh::Compute(std::size_t cloudCount, const std::uint64_t* counts, const Vector3* const* positions,
                              const std::int32_t* const* indexMaps, const std::int32_t* offsets, float radius,
                              float voxelSize, float halfWidth, const Geometry::Transform* transforms)
{
    std::lock_guard<std::mutex> lock(result_->mutex);
    particles_ = std::make_unique<ParticleList>(cloudCount, counts, positions, transforms, indexMaps, offsets, radius);
    result_->mesh = LevelSetMesh();
    if (!ZANTIV_CHECK(IsPositive(voxelSize)) || !ZANTIV_CHECK(IsPositive(halfWidth)))
    {
        return;
    }
    LevelSetMeshSettings settings;
    settings.voxelSize = voxelSize;
    settings.halfWidth = halfWidth;
    settings.sphereRadius = static_cast<double>(radius * radiusMultiplier_);
    settings.minRadius = 0.1;
    settings.maxRadius = 1000.0;
    const int grainSize = static_cast<int>(particles_->size() / 32);
    settings.grainSize = grainSize < 2 ? 1 : grainSize;
    result_->mesh = MeshParticles(*particles_, settings);
}

bool ParticlesToMesh::GetPolygonMesh(Geometry::IPolygonMesh& output, const Vector3* particleValues,
                                     std::uint32_t nearestCount, const Geometry::Transform* transform)
{
    std::lock_guard<std::mutex> lock(result_->mutex);
    const std::size_t particleCount = particles_ != nullptr ? particles_->size() : 0;
    if (particleValues != nullptr &&
        (!ZANTIV_CHECK_MSG(nearestCount >= 1, "nearestNeighborCount >= 1") ||
         !ZANTIV_CHECK_MSG(nearestCount <= particleCount, "nearestNeighborCount <= particleCount")))
    {
        return false;
    }

    std::vector<Vector3> vertices = result_->mesh.points;
    if (transform != nullptr)
    {
        for (Vector3& vertex : vertices)
        {
            vertex = transform->transformPoint(vertex);
        }
    }
    std::vector<int> faceCounts, faceIndices;
    BuildReversedFaces(GetQuads(), GetQuadCount(), GetTriangles(), GetTriangleCount(), faceCounts, faceIndices);

    std::vector<Vector3> coordinates;
    if (particleValues != nullptr)
    {
        std::vector<Vector3> raw(particleCount);
        for (std::size_t k = 0; k < particleCount; ++k)
        {
            raw[k] = particles_->GetRawPosition(k);
        }
        const NearestParticles nearest(raw.data(), raw.size());
        coordinates.resize(vertices.size());
        for (std::size_t k = 0; k < vertices.size(); ++k)
        {
            coordinates[k] = nearest.WeightedMean(vertices[k], static_cast<int>(nearestCount), particleValues);
        }
    }
    const bool textured = !coordinates.empty() && !faceIndices.empty();
    return output.Set(vertices.empty() ? nullptr : vertices.data(), static_cast<unsigned>(vertices.size()),
                      faceCounts.empty() ? nullptr : faceCounts.data(), static_cast<unsigned>(faceCounts.size()),
                      faceIndices.empty() ? nullptr : faceIndices.data(), textured ? coordinates.data() : nullptr,
                      textured ? static_cast<unsigned>(coordinates.size()) : 0u,
                      textured ? faceIndices.data() : nullptr);
}

std::size_t ParticlesToMesh::GetPointCount() const
{
    return result_->mesh.points.size();
}

const Vector3* ParticlesToMesh::GetPoints() const
{
    return result_->mesh.points.empty() ? nullptr : result_->mesh.points.data();
}

std::size_t ParticlesToMesh::GetQuadCount() const
{
    return result_->mesh.quads.size() / 4;
}

const std::uint32_t* ParticlesToMesh::GetQuads() const
{
    return result_->mesh.quads.empty() ? nullptr : result_->mesh.quads.data();
}

std::size_t ParticlesToMesh::GetTriangleCount() const
{
    return result_->mesh.triangles.size() / 3;
}

const std::uint32_t* ParticlesToMesh::GetTriangles() const
{
    return result_->mesh.triangles.empty() ? nullptr : result_->mesh.triangles.data();
}

} // namespace Zantiv::Plugins::Prisk
