// The constraints of the particle model split into islands: sets that share no particle and no orientation with
// one another, each listing its constraints in the order the constraint groups project them. All position passes
// of one island can run start to end on one thread, in cache, and give the bits of the group-by-group passes.
#pragma once

#include "Zuvo/solver/Constraint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

struct ParticleData;

class ConstraintIslands
{
public:
    /// Joins the constraints of the groups that share a particle, a particle's orientation or an orientation of
    /// their own. Constraints naming an id outside the particle or orientation arrays leave the islands empty.
    void Build(const std::vector<std::unique_ptr<Constraint>>& constraints,
               const std::vector<std::vector<std::uint32_t>>& groups, const ParticleData& particles,
               std::uint32_t orientationCount);
    void Clear();

    std::size_t Count() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    /// The constraints of island i, group after group, each group's in its order.
    const std::uint32_t* Begin(std::size_t island) const { return members_.data() + starts_[island]; }
    const std::uint32_t* End(std::size_t island) const { return members_.data() + starts_[island + 1]; }
    /// True when no island holds more than a small share of the constraints, so islands spread over threads; false
    /// with no islands.
    bool Balanced() const;

private:
    std::vector<std::uint32_t> members_;
    std::vector<std::uint32_t> starts_;
    std::size_t largest_ = 0;
};

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
