// Nearest-particle queries over a list of positions (a k-d tree built once), and the inverse-distance-weighted
// transfer of per-particle values to other points that the particle meshers use for texture coordinates and
// velocities.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <cstdint>
#include <memory>

namespace Zantiv::Plugins::Prisk
{

/// Reads the positions in place: they must outlive the tree and stay unchanged. Read-only after construction, so
/// queries may run on several threads at once.
class NearestParticles
{
public:
    /// Builds the tree over count positions; count 0 gives a tree that finds nothing.
    NearestParticles(const Geometry::Vector3* positions, std::size_t count);
    ~NearestParticles();
    NearestParticles(const NearestParticles&) = delete;
    NearestParticles& operator=(const NearestParticles&) = delete;

    /// The mean of values (one per position) over the count positions nearest to point, each weighted by
    /// 1 / max(1e-5, distance). (0, 0, 0) when the tree is empty or count is not positive.
    Geometry::Vector3 WeightedMean(const Geometry::Vector3& point, int count, const Geometry::Vector3* values) const;

private:
    struct Index;
    std::unique_ptr<Index> index_;
};

} // namespace Zantiv::Plugins::Prisk
