#include "Private/StrandOffsets.h"

#include "Private/IHair.h"
#include "Private/ParallelFor.h"

#include <algorithm>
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
    // Left unset here: each block of strands writes all three for its own strands.
    const std::size_t size = std::size_t(strandCount);
    firstVertices_.resize(size);
    pointCounts_.resize(size);
    readable_.resize(size);
    const std::int64_t vertexCount = hair.GetVertexCount();
    // Blocks of strands are read and checked on their own, so they may run in parallel.
    constexpr int block = 8192;
    const auto readBlock = [&](int firstStrand, int lastStrand)
    {
        const int count = lastStrand - firstStrand;
        std::fill(&readable_[std::size_t(firstStrand)], &readable_[std::size_t(firstStrand)] + count, 1);
        if (!hair.GetStrandFirstVertexIndices(firstStrand, count, &firstVertices_[std::size_t(firstStrand)]) ||
            !hair.GetStrandPointCounts(firstStrand, count, &pointCounts_[std::size_t(firstStrand)]))
        {
            // The hair cannot answer for the block at once: ask strand by strand, so that only the strands it
            // cannot answer for are unreadable.
            for (int s = firstStrand; s < lastStrand; ++s)
            {
                firstVertices_[std::size_t(s)] = 0;
                pointCounts_[std::size_t(s)] = 0;
                const bool firstKnown = hair.GetStrandFirstVertexIndices(s, 1, &firstVertices_[std::size_t(s)]);
                const bool countKnown = hair.GetStrandPointCounts(s, 1, &pointCounts_[std::size_t(s)]);
                readable_[std::size_t(s)] = firstKnown && countKnown ? 1 : 0;
            }
        }
        for (int s = firstStrand; s < lastStrand; ++s)
        {
            const std::int64_t first = firstVertices_[std::size_t(s)];
            const std::int64_t pointCount = pointCounts_[std::size_t(s)];
            if (first < 0 || pointCount < 0 || first + pointCount > vertexCount)
            {
                readable_[std::size_t(s)] = 0;
            }
        }
    };
    const bool read = ParallelFor(0, (strandCount + block - 1) / block,
                                  [&](int firstBlock, int lastBlock)
                                  {
                                      for (int b = firstBlock; b < lastBlock; ++b)
                                      {
                                          readBlock(b * block, std::min(strandCount, (b + 1) * block));
                                      }
                                  });
    if (!read)
    {
        // A block threw (reported): none of its strands can be relied on, and blocks that did not run are unset.
        std::fill(firstVertices_.begin(), firstVertices_.end(), 0);
        std::fill(pointCounts_.begin(), pointCounts_.end(), 0);
        std::fill(readable_.begin(), readable_.end(), 0);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
