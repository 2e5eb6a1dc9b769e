#include "Private/StrandOffsets.h"

#include "Private/IHair.h"

#include <cstdint>

namespace Zantiv
{
namespace Hirsuvel
{

StrandOffsets::StrandOffsets(const IHair& hair)
{
    const int strandCount = hair.GetStrandCount();
    if (strandCount <= 0)
    {
        return;
    }
    const std::size_t size = std::size_t(strandCount);
    firstVertices_.assign(size, 0);
    pointCounts_.assign(size, 0);
    readable_.assign(size, 1);
    if (!hair.GetStrandFirstVertexIndices(0, strandCount, firstVertices_.data()) ||
        !hair.GetStrandPointCounts(0, strandCount, pointCounts_.data()))
    {
        // The hair cannot answer for all strands at once: ask strand by strand, so that only the strands it cannot
        // answer for are unreadable.
        for (int s = 0; s < strandCount; ++s)
        {
            const bool firstKnown = hair.GetStrandFirstVertexIndices(s, 1, &firstVertices_[std::size_t(s)]);
            const bool countKnown = hair.GetStrandPointCounts(s, 1, &pointCounts_[std::size_t(s)]);
            readable_[std::size_t(s)] = firstKnown && countKnown ? 1 : 0;
        }
    }
    const std::int64_t vertexCount = hair.GetVertexCount();
    for (std::size_t s = 0; s < size; ++s)
    {
        const std::int64_t first = firstVertices_[s];
        const std::int64_t count = pointCounts_[s];
        if (first < 0 || count < 0 || first + count > vertexCount)
        {
            readable_[s] = 0;
        }
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
