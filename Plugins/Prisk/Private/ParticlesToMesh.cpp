// The older particle mesher over OpenVDB.
#include "Plugins/Prisk/Private/ParticlesToMesh.h"

#include "Plugins/Prisk/Private/NearestParticles.h"
#include "Plugins/Prisk/Private/OpenVdbParticles.h"
#include "Plugins/Prisk/Private/ParticleList.h"

#include "NativeTools/Assert.h"

#include <openvdb/openvdb.h>
#include <openvdb/tools/ParticlesToLevelSet.h>
#include <openvdb/tools/VolumeToMesh.h>

#include <cmath>
#include <mutex>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

using Geometry::Vector3;

struct ParticlesToMesh::Result
{
    openvdb::FloatGrid::Ptr grid;
    std::mutex mutex;
    std::vector<openvdb::Vec3s> points;
    std::vector<openvdb::Vec4I> quads;
    std::vector<openvdb::Vec3I> triangles;
};

namespace
{

void InitializeOpenVdbOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { openvdb::initialize(); });
}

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
    result_->points.clear();
    result_->quads.clear();
    result_->triangles.clear();
    result_->grid.reset();
    if (!ZANTIV_CHECK(IsPositive(voxelSize)) || !ZANTIV_CHECK(IsPositive(halfWidth)))
    {
        return;
    }
    InitializeOpenVdbOnce();
    result_->grid = openvdb::createLevelSet<openvdb::FloatGrid>(voxelSize, halfWidth);

    openvdb::tools::ParticlesToLevelSet<openvdb::FloatGrid> rasterizer(*result_->grid);
    rasterizer.setRmin(0.1);
    rasterizer.setRmax(1000.0);
    const int grainSize = static_cast<int>(particles_->size() / 32);
    rasterizer.setGrainSize(grainSize < 2 ? 1 : grainSize);
    rasterizer.rasterizeSpheres(OpenVdbParticles<ParticleList>(*particles_),
                                static_cast<openvdb::Real>(radius * radiusMultiplier_));
    rasterizer.finalize(false);
    openvdb::tools::volumeToMesh(*result_->grid, result_->points, result_->triangles, result_->quads, 0.0, 0.0);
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

    std::vector<Vector3> vertices(result_->points.size());
    for (std::size_t k = 0; k < vertices.size(); ++k)
    {
        const openvdb::Vec3s& point = result_->points[k];
        vertices[k] = Vector3(point.x(), point.y(), point.z());
        if (transform != nullptr)
        {
            vertices[k] = transform->transformPoint(vertices[k]);
        }
    }
    std::vector<int> faceCounts, faceIndices;
    BuildReversedFaces(GetQuads(), result_->quads.size(), GetTriangles(), result_->triangles.size(), faceCounts,
                       faceIndices);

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
    return result_->points.size();
}

const Vector3* ParticlesToMesh::GetPoints() const
{
    static_assert(sizeof(openvdb::Vec3s) == sizeof(Vector3), "points are three floats");
    return result_->points.empty() ? nullptr : reinterpret_cast<const Vector3*>(result_->points.data());
}

std::size_t ParticlesToMesh::GetQuadCount() const
{
    return result_->quads.size();
}

const std::uint32_t* ParticlesToMesh::GetQuads() const
{
    return result_->quads.empty() ? nullptr : result_->quads.front().asPointer();
}

std::size_t ParticlesToMesh::GetTriangleCount() const
{
    return result_->triangles.size();
}

const std::uint32_t* ParticlesToMesh::GetTriangles() const
{
    return result_->triangles.empty() ? nullptr : result_->triangles.front().asPointer();
}

} // namespace Zantiv::Plugins::Prisk
