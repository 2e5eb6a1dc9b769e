// The particle accessor of the older particle mesher: clouds of positions (each optionally with a transform, an
// index map or an offset) seen as one list with one radius, in the form the level-set rasteriser reads.
#pragma once

#include "Plugins/Prisk/Private/ILevelSetParticles.h"

#include "Geometry/Native/Matrix.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

/// The clouds are read in place and must outlive the list.
class ParticleList final : public ILevelSetParticles
{
public:
    /// cloudCount clouds of counts[c] particles at positions[c]; transforms (one per cloud), indexMaps (one array
    /// per cloud, may be null) and offsets (one per cloud, used without index maps) may be null.
    ParticleList(std::size_t cloudCount, const std::uint64_t* counts, const Geometry::Vector3* const* positions,
                 const Geometry::Transform* transforms, const std::int32_t* const* indexMaps,
                 const std::int32_t* offsets, float radius);

    std::size_t size() const override { return static_cast<std::size_t>(count_); }
    float GetRadius() const override { return radius_; }

    /// The position of particle index (through its cloud's index map or offset and transform).
    Geometry::Vector3 GetPosition(std::size_t index) const;
    /// The stored position of particle index, without index map, offset or transform.
    const Geometry::Vector3& GetRawPosition(std::size_t index) const;

    /// The position of particle index; the velocity is always zero. True (every index below size() is valid).
    bool Get(std::size_t index, Geometry::Vector3& position, Geometry::Vector3& velocity) const override
    {
        position = GetPosition(index);
        velocity = Geometry::Vector3(0.0f, 0.0f, 0.0f);
        return true;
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
