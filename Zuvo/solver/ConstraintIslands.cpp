#include "Zuvo/solver/ConstraintIslands.h"

#include "Zuvo/solver/ParticleSimulationModel.h"

#include <algorithm>
#include <numeric>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

// No island may hold more than this share of the constraints for the islands to count as balanced.
constexpr std::size_t LargestIslandShare = 32;

// Union-find over particles and orientations; the lower node becomes the root, so the sets do not depend on the
// order of the joins.
class NodeSets
{
public:
    explicit NodeSets(std::size_t count)
        : parents_(count)
    {
        std::iota(parents_.begin(), parents_.end(), 0u);
    }

    std::uint32_t Find(std::uint32_t node)
    {
        while (parents_[node] != node)
        {
            parents_[node] = parents_[parents_[node]];
            node = parents_[node];
        }
        return node;
    }

    void Join(std::uint32_t a, std::uint32_t b)
    {
        a = Find(a);
        b = Find(b);
        if (a != b)
        {
            parents_[std::max(a, b)] = std::min(a, b);
        }
    }

private:
    std::vector<std::uint32_t> parents_;
};

// The nodes a constraint touches: its particles, their orientations and its own orientations (orientation nodes
// follow the particle nodes). False when an id lies outside the arrays.
bool TouchedNodes(const Constraint& constraint, const ParticleData& particles, std::uint32_t orientationCount,
                  std::vector<std::uint32_t>& nodes)
{
    nodes.clear();
    const std::uint32_t particleCount = particles.Size();
    for (const std::uint32_t particle : constraint.m_bodies)
    {
        if (particle >= particleCount)
        {
            return false;
        }
        nodes.push_back(particle);
        const std::uint32_t orientation = particles.orientationIndices_[particle];
        if (orientation != NoOrientation)
        {
            if (orientation >= orientationCount)
            {
                return false;
            }
            nodes.push_back(particleCount + orientation);
        }
    }
    for (const std::uint32_t orientation : constraint.m_orientations)
    {
        if (orientation >= orientationCount)
        {
            return false;
        }
        nodes.push_back(particleCount + orientation);
    }
    return true;
}

} // namespace

void ConstraintIslands::Build(const std::vector<std::unique_ptr<Constraint>>& constraints,
                              const std::vector<std::vector<std::uint32_t>>& groups, const ParticleData& particles,
                              std::uint32_t orientationCount)
{
    Clear();
    NodeSets sets(std::size_t(particles.Size()) + orientationCount);
    // A constraint that touches nothing is an island of its own: it stands for a node past all the others.
    constexpr std::uint32_t Alone = ~0u;
    std::vector<std::uint32_t> firstNode(constraints.size(), Alone);
    std::vector<std::uint32_t> nodes;
    for (const std::vector<std::uint32_t>& group : groups)
    {
        for (const std::uint32_t c : group)
        {
            if (!TouchedNodes(*constraints[c], particles, orientationCount, nodes))
            {
                Clear();
                return;
            }
            for (std::size_t k = 1; k < nodes.size(); ++k)
            {
                sets.Join(nodes[0], nodes[k]);
            }
            if (!nodes.empty())
            {
                firstNode[c] = nodes[0];
            }
        }
    }
    // Islands are numbered as the groups first meet them; members are filed group by group, in group order.
    std::vector<std::uint32_t> islandOfRoot(std::size_t(particles.Size()) + orientationCount, Alone);
    std::vector<std::uint32_t> islandOf;
    std::vector<std::uint32_t> sizes;
    for (const std::vector<std::uint32_t>& group : groups)
    {
        for (const std::uint32_t c : group)
        {
            std::uint32_t island = Alone;
            if (firstNode[c] != Alone)
            {
                std::uint32_t& ofRoot = islandOfRoot[sets.Find(firstNode[c])];
                if (ofRoot == Alone)
                {
                    ofRoot = static_cast<std::uint32_t>(sizes.size());
                    sizes.push_back(0);
                }
                island = ofRoot;
            }
            else
            {
                island = static_cast<std::uint32_t>(sizes.size());
                sizes.push_back(0);
            }
            ++sizes[island];
            islandOf.push_back(island);
        }
    }
    starts_.assign(sizes.size() + 1, 0);
    std::partial_sum(sizes.begin(), sizes.end(), starts_.begin() + 1);
    members_.resize(islandOf.size());
    std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
    std::size_t position = 0;
    for (const std::vector<std::uint32_t>& group : groups)
    {
        for (const std::uint32_t c : group)
        {
            members_[next[islandOf[position++]]++] = c;
        }
    }
    largest_ = sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
}

void ConstraintIslands::Clear()
{
    members_.clear();
    starts_.clear();
    largest_ = 0;
}

bool ConstraintIslands::Balanced() const
{
    return Count() > 1 && largest_ * LargestIslandShare <= members_.size();
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
