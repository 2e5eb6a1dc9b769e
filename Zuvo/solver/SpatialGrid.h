// A uniform grid over bounding spheres: finds every pair of spheres that overlap without testing all pairs. The
// spatial broad phase of collision detection uses it for particles, spheres and Elastons.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

struct BoundingSphere
{
    PBD::Vector3 centre = PBD::Vector3::Zero();
    float radius = 0.0f;
};

/// Every pair (i, j), i < j, of spheres whose centres lie at most the sum of their radii apart, ordered by i and
/// then j whatever the number of threads. Spheres with a non-finite centre or radius, or a negative radius, pair
/// with nothing. Cells are as wide as the largest sphere, so one very large sphere makes the search slow, never
/// wrong.
std::vector<std::pair<std::uint32_t, std::uint32_t>> FindOverlappingSpheres(const std::vector<BoundingSphere>& spheres);

} // namespace Zuvo
} // namespace Zantiv
