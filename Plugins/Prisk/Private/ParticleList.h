// The particle accessor of the older particle mesher: clouds of positions (each optionally with a transform, an
// index map or an offset) seen as one list with one radius, in the form the level-set rasteriser reads.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

/// The clouds are read in place and must outlive the list.
class ParticleList
{
public:
    /// cloudCount clouds of counts[c] particles at positions[c]; transforms (one per cloud), indexMaps (one array
    /// per cloud, may be null) and offsets (one per cloud, used without index maps) may be null.
    ParticleList(std::size_t cloudCount, const std::uint64_t* counts, const Geometry::Vector3* const* positions,
                 const Geometry::Transform* transforms, const std::int32_t* const* indexMaps,
                 const std::int32_t* offsets, float radius);

    std::size_t size() const { return static_cast<std::size_t>(count_); }
    float GetRadius() const { return radius_; }

    /// The position of particle index (through its cloud's index map or offset and transform).
    Geometry::Vector3 GetPosition(std::size_t index) const;
    /// The stored position of particle index, without index map, offset or transform.
    const Geometry::Vector3& GetRawPosition(std::size_t index) const;

    // The rasteriser's interface (double precision).
    template <typename Vec>
    void getPos(std::size_t index, Vec& position) const
    {
        const Geometry::Vector3 p = GetPosition(index);
        position = Vec(p.x(), p.y(), p.z());
    }
    template <typename Vec, typename Real>
    void getPosRad(std::size_t index, Vec& position, Real& radius) const
    {
        getPos(index, position);
        radius = static_cast<Real>(radius_);
    }
    /// The velocity is always zero.
    template <typename Vec, typename Real>
    void getPosRadVel(std::size_t index, Vec& position, Real& radius, Vec& velocity) const
    {
        getPosRad(index, position, radius);
        velocity = Vec(0.0, 0.0, 0.0);
    }

private:
    struct Cloud
    {
        const Geometry::Vector3* positions;
        const std::int32_t* indexMap;
        std::int32_t offset;
        const Geometry::Transform* transform;
    };

    /// The cloud of a global index and the index within it.
    std::size_t FindCloud(std::size_t index, std::size_t& local) const;

    std::vector<Cloud> clouds_;
    std::vector<std::uint64_t> counts_;
    std::vector<std::uint64_t> firsts_;
    /// The cloud of every particle, only with more than one cloud.
    std::vector<std::uint16_t> particleClouds_;
    float radius_;
    std::uint64_t count_ = 0;
};

} // namespace Zantiv::Plugins::Prisk
