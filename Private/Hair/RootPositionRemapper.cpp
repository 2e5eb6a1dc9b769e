// Root matching over a k-d tree of the recorded roots.
#include "Private/Hair/RootPositionRemapper.h"

#include "NativeTools/Assert.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Zantiv::Hirsuvel
{

namespace
{

/// Nearest recorded point to a query; 0 when the query is not a number or nothing is nearer than infinity.
int FindNearest(const PointSearchTree& tree, const Vector3& query)
{
    return IsFinitePoint(query) ? std::max(tree.FindNearest(query), 0) : 0;
}

bool IsChannelValid(const IHair& hair, int textureChannel)
{
    return ZANTIV_CHECK(textureChannel == -1 || textureChannel < hair.GetTextureCoordinateChannelCount()) &&
           textureChannel >= -1;
}

} // namespace

bool RootPositionRemapper::CaptureHairPositions(const IHair& hair, bool captureRoots, int textureChannel)
{
    if (!IsChannelValid(hair, textureChannel))
    {
        return false;
    }
    const int strandCount = hair.GetStrandCount();
    std::vector<Vector3> coordinates;
    if (textureChannel != -1)
    {
        coordinates.assign(static_cast<std::size_t>(strandCount), Vector3(0.0f, 0.0f, 0.0f));
        if (strandCount > 0 && !hair.GetTextureCoordinates(textureChannel, 0, strandCount, coordinates.data(),
                                                           IHair::StrandDataType::PerStrand))
        {
            return false;
        }
    }
    if (captureRoots)
    {
        std::vector<Vector3> roots(static_cast<std::size_t>(strandCount), Vector3(0.0f, 0.0f, 0.0f));
        const bool captured = ParallelFor(0, strandCount,
                                          [&](int first, int last)
                                          {
                                              for (int s = first; s < last; ++s)
                                              {
                                                  hair.GetStrandPoints(s, 0, 1, &roots[static_cast<std::size_t>(s)],
                                                                       CoordinateSpace_Object);
                                              }
                                          });
        if (!captured)
        {
            return false;
        }
        rootPositions.swap(roots);
    }
    if (textureChannel != -1)
    {
        rootTextureCoordinates.swap(coordinates);
    }
    return true;
}

bool RootPositionRemapper::ApplyPositions(void* context, IHair& hair, MatchCallback match, int textureChannel,
                                          const tbb::concurrent_vector<int>* strandIndices) const
{
    const int strandCount = hair.GetStrandCount();
    const int count = strandIndices != nullptr ? static_cast<int>(strandIndices->size()) : strandCount;
    const bool byPosition = !rootPositions.empty();

    std::vector<Vector3> strandCoordinates;
    if (!byPosition)
    {
        if (textureChannel == -1 || !IsChannelValid(hair, textureChannel) || rootTextureCoordinates.empty())
        {
            return false;
        }
        strandCoordinates.assign(static_cast<std::size_t>(strandCount), Vector3(0.0f, 0.0f, 0.0f));
        if (strandCount > 0 && !hair.GetTextureCoordinates(textureChannel, 0, strandCount, strandCoordinates.data(),
                                                           IHair::StrandDataType::PerStrand))
        {
            return false;
        }
    }

    const PointSearchTree tree(byPosition ? rootPositions : rootTextureCoordinates);

    return ParallelFor(0, count,
                       [&](int first, int end)
                       {
                           std::vector<int> matches(static_cast<std::size_t>(end - first), 0);
                           for (int i = first; i < end; ++i)
                           {
                               const int strand =
                                   strandIndices != nullptr ? (*strandIndices)[static_cast<std::size_t>(i)] : i;
                               Vector3 query(std::nanf(""), 0.0f, 0.0f);
                               if (byPosition)
                               {
                                   hair.GetStrandPoints(strand, 0, 1, &query, CoordinateSpace_Object);
                               }
                               else if (strand >= 0 && strand < strandCount)
                               {
                                   query = strandCoordinates[static_cast<std::size_t>(strand)];
                               }
                               matches[static_cast<std::size_t>(i - first)] = FindNearest(tree, query);
                           }
                           match(context, hair, first, end, MakeSpan(matches), strandIndices);
                       });
}

} // namespace Zantiv::Hirsuvel
