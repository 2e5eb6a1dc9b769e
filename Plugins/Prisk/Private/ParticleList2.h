// The particle accessor of the particle mesher: the particle positions and velocities (material maps 299 and 271)
// of several world geometries at a time, seen as one list with one radius, in the form the level-set rasteriser
// reads.
#pragma once

#include "Plugins/Prisk/Private/ILevelSetParticles.h"

#include "Geometry/Native/Matrix.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

class IWorldGeometry;

/// Reads the maps in place: the world geometries must stay unchanged while the list is used.
class ParticleList2 final : public ILevelSetParticles
{
public:
    /// One chunk per world geometry whose position map (299, three floats per particle) has elements at time;
    /// velocities (271) join when they have exactly as many elements.
    ParticleList2(const std::vector<IWorldGeometry*>& geometries, double time, float radius, float velocityScale);

    std::size_t size() const override { return count_; }

    /// The position, radius and scaled velocity (zero without velocities) of particle index. An index outside
    /// every chunk is reported and leaves the outputs unchanged; false then.
    bool Get(std::size_t index, Geometry::Vector3& position, Geometry::Vector3& velocity) const override;

    float GetRadius() const override { return radius_; }

private:
    struct Chunk
    {
        const Geometry::Vector3* positions;
        const Geometry::Vector3* velocities;
        std::size_t first;
        std::size_t end;
    };

    std::vector<Chunk> chunks_;
    float radius_;
    float velocityScale_;
    std::size_t count_ = 0;
};

} // namespace Zantiv::Plugins::Prisk
