#include "Plugins/Hirsuvel/Private/HairCache.h"

#include "NativeTools/Assert.h"

#include <algorithm>
#include <limits>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::StrandTopology;
using Zantiv::Hirsuvel::Vector3;

void HairCache::Store(const Zantiv::Hirsuvel::IHair& hair)
{
    const int count = std::max(hair.GetStrandCount(), 0);
    strandCount = std::uint32_t(count);
    std::vector<int> counts;
    if (!hair.UsesStrandTopology())
    {
        counts.push_back(hair.GetGlobalStrandPointCount());
    }
    else
    {
        counts.resize(std::size_t(count), -1);
        for (int strand = 0; strand < count; ++strand)
        {
            int pointCount = -1;
            counts[std::size_t(strand)] = hair.GetStrandPointCounts(strand, 1, &pointCount) ? pointCount : -1;
        }
    }
    pointsPerStrandCounts.swap(counts);

    const int vertexCount = std::max(hair.GetVertexCount(), 0);
    std::vector<Vector3> points(std::size_t(vertexCount), Vector3(0.0f, 0.0f, 0.0f));
    if (vertexCount > 0 && !hair.GetVertices(0, vertexCount, points.data(), CoordinateSpace_Object))
    {
        std::fill(points.begin(), points.end(), Vector3(0.0f, 0.0f, 0.0f));
    }
    vertices.resize(std::size_t(vertexCount) * 3);
    for (std::size_t v = 0; v < points.size(); ++v)
    {
        vertices[3 * v] = points[v][0];
        vertices[3 * v + 1] = points[v][1];
        vertices[3 * v + 2] = points[v][2];
    }
}

bool HairCache::Apply(Zantiv::Hirsuvel::IHair& hair) const
{
    const bool negative =
        std::any_of(pointsPerStrandCounts.begin(), pointsPerStrandCounts.end(), [](int count) { return count < 0; });
    const bool zeroGlobal = pointsPerStrandCounts.size() == 1 && pointsPerStrandCounts[0] == 0 && strandCount > 0;
    if (!ZANTIV_CHECK_MSG(!negative && !zeroGlobal, "the cached point counts cannot describe the strands") ||
        !ZANTIV_CHECK(strandCount <= std::uint32_t(std::numeric_limits<int>::max()) &&
                      vertices.size() / 3 <= std::size_t(std::numeric_limits<int>::max())))
    {
        return false;
    }
    hair.SetHasStrandToObjectTransforms(false);
    hair.SetHasSurfaceDependency(false);
    hair.SetHasGuideDependency(false);
    if (pointsPerStrandCounts.size() == 1)
    {
        hair.SetUsesStrandTopology(false);
        hair.SetGlobalStrandPointCount(pointsPerStrandCounts[0]);
    }
    else
    {
        hair.SetUsesStrandTopology(true);
    }
    hair.SetStrandCount(int(strandCount));
    if (hair.UsesStrandTopology())
    {
        const std::size_t count = std::min<std::size_t>(strandCount, pointsPerStrandCounts.size());
        std::vector<StrandTopology> topologies(count);
        std::int64_t first = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            topologies[i] = StrandTopology{int(std::min<std::int64_t>(first, std::numeric_limits<int>::max())),
                                           pointsPerStrandCounts[i]};
            first += pointsPerStrandCounts[i];
        }
        hair.SetStrandTopologies(0, int(count), topologies.data());
    }
    const int vertexCount = int(vertices.size() / 3);
    std::vector<Vector3> points(static_cast<std::size_t>(vertexCount));
    for (std::size_t v = 0; v < points.size(); ++v)
    {
        points[v] = Vector3(vertices[3 * v], vertices[3 * v + 1], vertices[3 * v + 2]);
    }
    hair.SetVertexCount(vertexCount);
    hair.SetVertices(0, vertexCount, points.data(), CoordinateSpace_Object);
    return true;
}

void HairCache::Update(Zantiv::Hirsuvel::IHair& hair, bool& stored)
{
    if (hair.GetStrandCount() == 0 && HasData())
    {
        Apply(hair);
        stored = false;
    }
    else if (hair.GetStrandCount() > 0)
    {
        Store(hair);
        stored = true;
    }
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
