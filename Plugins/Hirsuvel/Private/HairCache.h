// HairCache: a snapshot of hair geometry (strand count, points per strand, object-space vertices) taken from a
// hair and written back into one; the "Cache" operator keeps it in its parameters.
#pragma once

#include "Private/Hair/IHair.h"

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

class HairCache
{
public:
    std::uint32_t GetStrandCount() const { return strandCount; }
    void SetStrandCount(std::uint32_t count) { strandCount = count; }
    std::vector<int>& GetPointsPerStrandCounts() { return pointsPerStrandCounts; }
    const std::vector<int>& GetPointsPerStrandCounts() const { return pointsPerStrandCounts; }
    std::vector<float>& GetVertices() { return vertices; }
    const std::vector<float>& GetVertices() const { return vertices; }
    // The record holds a snapshot when it has point counts.
    bool HasData() const { return !pointsPerStrandCounts.empty(); }

    // Takes a snapshot: the strand count, one point count per strand (-1 where it cannot be read) or the single
    // global count of a hair without topology, and every vertex in object space.
    void Store(const Zantiv::Hirsuvel::IHair& hair);
    // Rebuilds the hair's geometry from the snapshot (no strand transforms, surface or guide dependency; a global
    // point count when the record holds one count, else strand topology). A record whose counts include a point
    // count below 0, or a single count of 0 for a hair with strands, is reported and changes nothing (false).
    bool Apply(Zantiv::Hirsuvel::IHair& hair) const;
    // Applies the record to a hair without strands (stored = false), or stores a hair with strands (stored =
    // true); with both empty nothing happens and stored is not written.
    void Update(Zantiv::Hirsuvel::IHair& hair, bool& stored);

    std::uint32_t strandCount = 0;
    std::vector<int> pointsPerStrandCounts;
    std::vector<float> vertices;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
