#include "Private/Hair/StrandOffsets.h"

#include "Private/Hair/CommonHairSA.h"
#include "Private/Hair/IHair.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cstdint>

namespace Zantiv
{
namespace Hirsuvel
{

StrandOffsets::StrandOffsets(const IHair& hair)
{
    if (const auto* common = dynamic_cast<const CommonHairSA*>(&hair))
    {
        *this = common->GetStrandOffsets();
        return;
    }
    bool read = false;
    table_ = Read(hair, read);
    Point(table_.get());
}

StrandOffsets::StrandOffsets(std::shared_ptr<const Table> table)
    : table_(std::move(table))
{
    Point(table_.get());
}

void StrandOffsets::Point(const Table* table)
{
    if (table == nullptr)
    {
        firstVertices_ = nullptr;
        pointCounts_ = nullptr;
        readable_ = nullptr;
        strandCount_ = 0;
        return;
    }
    firstVertices_ = table->firstVertices.data();
    pointCounts_ = table->pointCounts.data();
    readable_ = table->readable.data();
    strandCount_ = int(table->readable.size());
}

void StrandOffsets::MakeOwn()
{
    if (table_ == nullptr || table_.use_count() == 1)
    {
        return;
    }
    table_ = std::make_shared<Table>(*table_);
    Point(table_.get());
}

void StrandOffsets::MarkUnreadable(int strand)
{
    MakeOwn();
    // Every table is made as a modifiable object (Read, MakeOwn); this holder is its only one now.
    const_cast<unsigned char*>(readable_)[strand] = 0;
}

std::shared_ptr<const StrandOffsets::Table> StrandOffsets::Read(const IHair& hair, bool& read)
{
    read = true;
    const int strandCount = hair.GetStrandCount();
    if (strandCount <= 0)
    {
        return nullptr;
    }
    auto table = std::make_shared<Table>();
    // Left unset here: each block of strands writes all three for its own strands.
    const std::size_t size = std::size_t(strandCount);
    UnsetVector<int>& firstVertices = table->firstVertices;
    UnsetVector<int>& pointCounts = table->pointCounts;
    UnsetVector<unsigned char>& readable = table->readable;
    firstVertices.resize(size);
    pointCounts.resize(size);
    readable.resize(size);
    const std::int64_t vertexCount = hair.GetVertexCount();
    // Blocks of strands are read and checked on their own, so they may run in parallel.
    constexpr int block = 8192;
    const auto readBlock = [&](int firstStrand, int lastStrand)
    {
        const int count = lastStrand - firstStrand;
        std::fill(&readable[std::size_t(firstStrand)], &readable[std::size_t(firstStrand)] + count, 1);
        if (!hair.GetStrandFirstVertexIndices(firstStrand, count, &firstVertices[std::size_t(firstStrand)]) ||
            !hair.GetStrandPointCounts(firstStrand, count, &pointCounts[std::size_t(firstStrand)]))
        {
            // The hair cannot answer for the block at once: ask strand by strand, so that only the strands it
            // cannot answer for are unreadable.
            for (int s = firstStrand; s < lastStrand; ++s)
            {
                firstVertices[std::size_t(s)] = 0;
                pointCounts[std::size_t(s)] = 0;
                const bool firstKnown = hair.GetStrandFirstVertexIndices(s, 1, &firstVertices[std::size_t(s)]);
                const bool countKnown = hair.GetStrandPointCounts(s, 1, &pointCounts[std::size_t(s)]);
                readable[std::size_t(s)] = firstKnown && countKnown ? 1 : 0;
            }
        }
        for (int s = firstStrand; s < lastStrand; ++s)
        {
            const std::int64_t first = firstVertices[std::size_t(s)];
            const std::int64_t pointCount = pointCounts[std::size_t(s)];
            if (first < 0 || pointCount < 0 || first + pointCount > vertexCount)
            {
                readable[std::size_t(s)] = 0;
            }
        }
    };
    read = ParallelFor(0, (strandCount + block - 1) / block,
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
        std::fill(firstVertices.begin(), firstVertices.end(), 0);
        std::fill(pointCounts.begin(), pointCounts.end(), 0);
        std::fill(readable.begin(), readable.end(), 0);
    }
    return table;
}

} // namespace Hirsuvel
} // namespace Zantiv
