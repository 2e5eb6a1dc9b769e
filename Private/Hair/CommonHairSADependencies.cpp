// The surface and guide dependencies of CommonHairSA: per-strand surface positions, the single-guide records and
// the variable-length guide entry tables (one offset per strand into one array of guide and weight pairs).
#include "Private/Hair/CommonHairSA.h"

#include "Private/Hair/IndexRange.h"
#include "Private/Hair/ParallelCopy.h"
#include "Private/ParallelFor.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// Strands of one block of the guide entry index loops.
constexpr int GuideIndexBlock = 16384;

// Runs body(firstBlock, lastBlock) over the blocks of count strands: in parallel when there are several, isolated (the
// callers hold the guide lock), on this thread otherwise. Bodies do plain arithmetic and cannot throw.
template <typename Body>
void RunGuideIndexBlocks(int count, const Body& body)
{
    // Rounds up, so a short last block still counts: 40000 strands give (40000 + 16383) / 16384 =
    // 3 blocks, the third covering 32768 to 39999. A count of 0 gives no blocks, and the body then
    // gets the empty range 0 to 0.
    const int blocks = (count + GuideIndexBlock - 1) / GuideIndexBlock;
    if (blocks > 1)
    {
        // While a thread waits inside a TBB loop it may pick up unrelated outer tasks. One of
        // those could try to lock the guide mutex this thread already holds; isolation keeps the
        // waiting thread to this loop's own tasks.
        tbb::this_task_arena::isolate([&] { static_cast<void>(ParallelFor(0, blocks, body)); });
    }
    else
    {
        body(0, blocks);
    }
}

// Whether offsets[i] <= offsets[i + 1] throughout, checked in parallel blocks for many offsets.
bool OffsetsNeverDecrease(const unsigned* offsets, int count)
{
    std::atomic<bool> ordered{true};
    const auto check = [&](int firstBlock, int lastBlock)
    {
        const int last = std::min(count, lastBlock * GuideIndexBlock);
        // Starts at 1 because each offset is compared with the one before it. Block 1 starts at
        // 16384 and compares with offset 16383, which belongs to block 0, so pairs across a block
        // border are checked too. The flag only stops the other blocks early, which is why relaxed
        // loads are enough.
        for (int i = std::max(firstBlock * GuideIndexBlock, 1); i < last && ordered.load(std::memory_order_relaxed);
             ++i)
        {
            if (offsets[i] < offsets[i - 1])
            {
                ordered.store(false, std::memory_order_relaxed);
            }
        }
    };
    RunGuideIndexBlocks(count, check);
    return ordered.load();
}

// Whether the tables hold exactly count strands with these offsets and pairCount pairs equal bit for bit to pairs,
// so that setting them for every strand from the first would change nothing. Compared in parallel blocks of strands,
// each block with its strands' offsets and pairs.
bool GuideEntryTablesHold(const UnsetVector<unsigned>& indices, const UnsetVector<GuideDependency2>& stored, int count,
                          const unsigned* offsets, int pairCount, const GuideDependency2* pairs)
{
    static_assert(sizeof(GuideDependency2) == sizeof(int) + sizeof(float), "pairs have no padding");
    // The sizes must match exactly. A longer stored table would hold strands or pairs the caller
    // did not name, and the element comparisons below rely on both sides having the same length.
    if (indices.size() != std::size_t(count) || stored.size() != std::size_t(pairCount))
    {
        return false;
    }
    std::atomic<bool> same{true};
    const auto compare = [&](int firstBlock, int lastBlock)
    {
        const int first = firstBlock * GuideIndexBlock;
        const int last = std::min(count, lastBlock * GuideIndexBlock);
        // The offsets are compared first, because the pair range below is taken from them and is
        // then applied to the stored pairs as well.
        if (!same.load(std::memory_order_relaxed) ||
            !std::equal(offsets + first, offsets + last, indices.begin() + first))
        {
            same.store(false, std::memory_order_relaxed);
            return;
        }
        // The offsets are the stored ones, which never decrease and end within the pairs.
        const std::size_t begin = offsets[first];
        // No offset follows the last strand, so its entries end at pairCount. For every other
        // block the end is the first offset of the next block, so the blocks together cover the
        // pairs without overlap.
        const std::size_t end = last < count ? offsets[last] : std::size_t(pairCount);
        // The bitwise comparison is strict: weights 0.0 and -0.0 count as different and merely
        // cause a rewrite. An empty range is skipped, so pairs may be null when there are none.
        if (end > begin &&
            std::memcmp(pairs + begin, stored.data() + begin, (end - begin) * sizeof(GuideDependency2)) != 0)
        {
            same.store(false, std::memory_order_relaxed);
        }
    };
    RunGuideIndexBlocks(count, compare);
    return same.load();
}
} // namespace

// Copies the positions out. A null out is accepted only together with a count of 0; on false
// nothing has been written.
bool CommonHairSA::GetSurfaceDependencies(int first, int count, MeshSurfacePosition* out) const
{
    const UnsetVector<MeshSurfacePosition>& positions = surfaceDependencies_.Read();
    if (!IsRange(first, count, positions.size()) || (count > 0 && out == nullptr))
    {
        return false;
    }
    ParallelCopy(positions.data() + first, std::size_t(count), out);
    return true;
}

// Hands out a pointer into the stored array instead of copying. It must not be kept across calls
// that write or resize the surface positions. An empty range gives null, just as a bad one does.
const MeshSurfacePosition* CommonHairSA::GetSurfaceDependenciesInPlace(int first, int count) const
{
    const UnsetVector<MeshSurfacePosition>& positions = surfaceDependencies_.Read();
    if (count <= 0 || !IsRange(first, count, positions.size()))
    {
        return nullptr;
    }
    return positions.data() + first;
}

bool CommonHairSA::SetSurfaceDependencies(int first, int count, const MeshSurfacePosition* positions)
{
    // Validated through Read, so a rejected call does not unshare an array held in common with
    // another hair.
    if (!IsRange(first, count, surfaceDependencies_.Read().size()) || (count > 0 && positions == nullptr))
    {
        return false;
    }
    // An empty range succeeds without calling Write or advancing the version, so the version moves
    // only when positions were really stored.
    if (count > 0)
    {
        ParallelCopy(positions, std::size_t(count), surfaceDependencies_.Write().data() + first);
        surfaceDependencyVersion_.fetch_add(1);
    }
    return true;
}

// Fits the tables to a new strand count. With offsets {0, 2, 5} over 6 pairs, shrinking to one
// strand leaves {0} and 2 pairs, while growing to four gives {0, 2, 5, 6}, the new strand having
// no entries. Takes the guide mutex itself, so it must not be called with that mutex held.
void CommonHairSA::ResizeGuideEntryTables(int strandCount)
{
    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    const std::size_t size = std::size_t(std::max(strandCount, 0));
    // The same count changes nothing: tables shared with another hair stay shared.
    if (size == guideDependency2Indices_.Read().size())
    {
        return;
    }
    UnsetVector<unsigned>& indices = guideDependency2Indices_.Write();
    UnsetVector<GuideDependency2>& pairs = guideDependency2Guides_.Write();
    if (size < indices.size())
    {
        // indices[size] is where the first dropped strand's entries begin, so everything from
        // there on goes. The pairs are cut first because the resize of indices removes that very
        // offset.
        pairs.resize(std::min<std::size_t>(indices[size], pairs.size()));
        indices.resize(size);
    }
    else
    {
        // An offset equal to the pair count means an empty strand at the end of the table.
        ResizeFilled(indices, size, unsigned(pairs.size()));
    }
}

// Turns entry counts into offsets by a running sum and passes them on: counts {2, 0, 3} become
// offsets {0, 2, 2} with a total of 5. The guide mutex must be held by the caller, since neither
// this method nor ReplaceGuideEntryRange takes it.
unsigned CommonHairSA::ReplaceGuideEntries(int first, int count, const std::vector<unsigned>& newCounts)
{
    std::vector<unsigned> offsets(static_cast<std::size_t>(count), 0u);
    std::size_t total = 0;
    for (int i = 0; i < count; ++i)
    {
        offsets[std::size_t(i)] = unsigned(total);
        total += newCounts[std::size_t(i)];
    }
    return ReplaceGuideEntryRange(first, count, offsets.data(), total);
}

// Makes room for newTotal pairs in place of the range's old ones and corrects all offsets; the
// caller then writes the pairs from the returned position. With offsets {0, 2, 5} over 6 pairs,
// giving strand 1 a single entry erases pairs 3 and 4, returns 2 and leaves {0, 2, 3}. The range
// must lie within the offset table, and offsets count from 0 at the range's first strand.
unsigned CommonHairSA::ReplaceGuideEntryRange(int first, int count, const unsigned* offsets, std::size_t newTotal)
{
    UnsetVector<unsigned>& indices = guideDependency2Indices_.Write();
    UnsetVector<GuideDependency2>& pairs = guideDependency2Guides_.Write();
    const std::size_t end = std::size_t(first) + std::size_t(count);
    // Both ends are clamped to the pair array and the end is never below the start, so oldTotal
    // cannot wrap around. A range reaching the last strand ends at the pair count.
    const std::size_t oldStart = std::min<std::size_t>(indices[std::size_t(first)], pairs.size());
    const std::size_t oldEnd =
        std::max(oldStart, end < indices.size() ? std::min<std::size_t>(indices[end], pairs.size()) : pairs.size());
    const std::size_t oldTotal = oldEnd - oldStart;
    if (newTotal > oldTotal && oldEnd == pairs.size())
    {
        // Entries added after every other strand's (a table built strand range by strand range), which the caller
        // writes next: the first write of fresh storage is then the caller's.
        ResizeUnset(pairs, pairs.size() + (newTotal - oldTotal));
    }
    else if (newTotal > oldTotal)
    {
        // Room in the middle pushes the later strands' pairs back; their offsets are corrected by
        // shiftLater below.
        pairs.insert(pairs.begin() + std::ptrdiff_t(oldEnd), newTotal - oldTotal, GuideDependency2{0, 0.0f});
    }
    else if (newTotal < oldTotal)
    {
        pairs.erase(pairs.begin() + std::ptrdiff_t(oldStart + newTotal), pairs.begin() + std::ptrdiff_t(oldEnd));
    }
    // Strand i's entries start at oldStart + offsets[i]: each block of strands sets its own.
    const auto place = [&](int firstBlock, int lastBlock)
    {
        const int last = std::min(count, lastBlock * GuideIndexBlock);
        for (int i = firstBlock * GuideIndexBlock; i < last; ++i)
        {
            indices[std::size_t(first + i)] = unsigned(oldStart) + offsets[i];
        }
    };
    RunGuideIndexBlocks(count, place);
    // Later strands' entries move by the change in count, each block of strands its own.
    const std::int64_t shift = std::int64_t(newTotal) - std::int64_t(oldTotal);
    // With an unchanged total the later offsets are still right, and a count of 0 makes the loop
    // below do nothing.
    const int laterCount = shift != 0 ? int(indices.size() - end) : 0;
    const auto shiftLater = [&](int firstBlock, int lastBlock)
    {
        const std::size_t last = end + std::size_t(std::min(laterCount, lastBlock * GuideIndexBlock));
        for (std::size_t strand = end + std::size_t(firstBlock) * GuideIndexBlock; strand < last; ++strand)
        {
            // Added as signed 64-bit because the shift is negative when the range lost entries.
            indices[strand] = unsigned(std::int64_t(indices[strand]) + shift);
        }
    };
    RunGuideIndexBlocks(laterCount, shiftLater);
    return unsigned(oldStart);
}

// Reads the variable-length table back as records of three slots. Unused slots hold guide -1 and
// weight 0, entries past the third are left out, and a strand the offset table does not reach yet
// gets an entirely unused record.
bool CommonHairSA::GetGuideDependencies(int first, int count, GuideDependency* out) const
{
    if (first < 0 || !IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))) ||
        (count > 0 && out == nullptr))
    {
        return false;
    }
    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    const UnsetVector<unsigned>& indices = guideDependency2Indices_.Read();
    const UnsetVector<GuideDependency2>& pairs = guideDependency2Guides_.Read();
    for (int i = 0; i < count; ++i)
    {
        GuideDependency record{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}};
        const std::size_t strand = std::size_t(first + i);
        if (strand < indices.size())
        {
            const std::size_t begin = indices[strand];
            const std::size_t end = strand + 1 < indices.size() ? indices[strand + 1] : pairs.size();
            // The bound on pairs.size() holds even where the next strand's offset lies beyond the
            // pairs.
            for (std::size_t k = 0; k < 3 && begin + k < end && begin + k < pairs.size(); ++k)
            {
                record.guideIndices[k] = pairs[begin + k].guideIndex;
                record.weights[k] = pairs[begin + k].weight;
            }
        }
        out[i] = record;
    }
    return true;
}

// Stores the records twice: unchanged in oldGuideDependency_, and as packed entries in the guide
// tables, which the other guide methods here read.
bool CommonHairSA::SetGuideDependencies(int first, int count, const GuideDependency* records)
{
    if (first < 0 || !IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))))
    {
        return false;
    }
    if (count == 0)
    {
        return true;
    }
    if (records == nullptr)
    {
        return false;
    }
    UnsetVector<GuideDependency>& old = oldGuideDependency_.Write();
    // Only ever grows here; strands between the old end and this range get zeroed records.
    if (old.size() < std::size_t(first + count))
    {
        ResizeFilled(old, std::size_t(first + count), GuideDependency{{0, 0, 0}, {0.0f, 0.0f, 0.0f}});
    }
    ParallelCopy(records, std::size_t(count), old.data() + first);

    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    UnsetVector<unsigned>& indices = guideDependency2Indices_.Write();
    if (indices.size() < std::size_t(first + count))
    {
        // Strands added ahead of the range start out empty, and the range itself then has offsets
        // for ReplaceGuideEntries to read.
        ResizeFilled(indices, std::size_t(first + count), unsigned(guideDependency2Guides_.Read().size()));
    }
    std::vector<unsigned> entryCounts(static_cast<std::size_t>(count), 0u);
    for (int i = 0; i < count; ++i)
    {
        unsigned entries = 0;
        // The first -1 ends a record. Guides {4, -1, 7} therefore give one entry, and the 7
        // survives only in oldGuideDependency_.
        while (entries < 3 && records[i].guideIndices[entries] != -1)
        {
            ++entries;
        }
        entryCounts[std::size_t(i)] = entries;
    }
    const unsigned start = ReplaceGuideEntries(first, count, entryCounts);
    UnsetVector<GuideDependency2>& pairs = guideDependency2Guides_.Write();
    // Entries are packed in strand order without gaps, so one running position lands on the
    // offsets that were just set.
    std::size_t position = start;
    for (int i = 0; i < count; ++i)
    {
        for (unsigned k = 0; k < entryCounts[std::size_t(i)]; ++k)
        {
            pairs[position++] = GuideDependency2{records[i].guideIndices[k], records[i].weights[k]};
        }
    }
    return true;
}

// Gives the number of pairs GetGuideDependencyEntries would copy for the same range, which is how
// a caller can size its array. Unlike there, out must be given even when count is 0.
bool CommonHairSA::GetGuideDependencyEntryCount(int first, int count, int* out) const
{
    if (first < 0 || !IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))) || out == nullptr)
    {
        return false;
    }
    if (count == 0)
    {
        *out = 0;
        return true;
    }
    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    const UnsetVector<unsigned>& indices = guideDependency2Indices_.Read();
    const UnsetVector<GuideDependency2>& pairs = guideDependency2Guides_.Read();
    // The offset table can be shorter than the strand count, so the range is tested against it as
    // well.
    if (!IsRange(first, count, indices.size()))
    {
        return false;
    }
    const std::size_t end = std::size_t(first + count);
    const std::size_t begin = indices[std::size_t(first)];
    const std::size_t last = end < indices.size() ? indices[end] : pairs.size();
    *out = last >= begin ? int(last - begin) : 0;
    return true;
}

// Lets this hair use the source's tables without copying them. On false this hair's own tables are
// unchanged.
bool CommonHairSA::ShareGuideEntriesOf(const CommonHairSA& source)
{
    // Must come before the locking, as the same mutex would otherwise be locked twice.
    if (&source == this)
    {
        return true;
    }
    const int count = GetStrandCount();
    // scoped_lock acquires the two mutexes without deadlock, even when two hairs share from each
    // other at the same time.
    std::scoped_lock guard(guideDependency2Mutex_, source.guideDependency2Mutex_);
    // Tables shared already are the ones checked when they were shared: a write to either hair unshares them.
    if (guideDependency2Indices_.SharesWith(source.guideDependency2Indices_) &&
        guideDependency2Guides_.SharesWith(source.guideDependency2Guides_) &&
        guideDependency2Indices_.Read().size() == std::size_t(count))
    {
        return true;
    }
    const UnsetVector<unsigned>& indices = source.guideDependency2Indices_.Read();
    const UnsetVector<GuideDependency2>& pairs = source.guideDependency2Guides_.Read();
    // The size test comes before front() and back(), which need a non-empty table. Starting at 0,
    // never decreasing and ending within the pairs together place every strand's range inside the
    // pair array.
    if (count <= 0 || indices.size() != std::size_t(count) || indices.front() != 0u || indices.back() > pairs.size() ||
        !OffsetsNeverDecrease(indices.data(), count))
    {
        return false;
    }
    guideDependency2Indices_.Assign(source.guideDependency2Indices_);
    guideDependency2Guides_.Assign(source.guideDependency2Guides_);
    return true;
}

// Gives direct access to both tables when there is one offset per strand; otherwise the outputs
// are left as they were. The mutex is released on return, so the pointers hold only until the
// tables are next changed.
bool CommonHairSA::GetGuideEntriesInPlace(const unsigned*& firstEntries, const GuideDependency2*& pairs,
                                          std::size_t& pairCount) const
{
    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    const UnsetVector<unsigned>& indices = guideDependency2Indices_.Read();
    const int strandCount = GetStrandCount();
    if (strandCount <= 0 || indices.size() != std::size_t(strandCount))
    {
        return false;
    }
    const UnsetVector<GuideDependency2>& table = guideDependency2Guides_.Read();
    firstEntries = indices.data();
    pairs = table.data();
    pairCount = table.size();
    return true;
}

// Copies a range's pairs with offsets that count from the range's own first pair. With stored
// offsets {0, 2, 5} over 6 pairs, strands 1 and 2 give offsets {0, 3} and 4 pairs.
bool CommonHairSA::GetGuideDependencyEntries(int first, int count, int* offsets, unsigned capacity,
                                             GuideDependency2* pairs) const
{
    if (first < 0 || !IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))))
    {
        return false;
    }
    if (count == 0)
    {
        return true;
    }
    if (offsets == nullptr)
    {
        return false;
    }
    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    const UnsetVector<unsigned>& indices = guideDependency2Indices_.Read();
    const UnsetVector<GuideDependency2>& table = guideDependency2Guides_.Read();
    if (!IsRange(first, count, indices.size()))
    {
        return false;
    }
    const std::size_t end = std::size_t(first + count);
    const std::size_t begin = std::min<std::size_t>(indices[std::size_t(first)], table.size());
    const std::size_t last =
        std::max(begin, end < indices.size() ? std::min<std::size_t>(indices[end], table.size()) : table.size());
    // Tested before anything is written, so a too small capacity leaves both output arrays
    // untouched.
    if (last - begin > capacity || (last > begin && pairs == nullptr))
    {
        return false;
    }
    // Blocks of strands take their offsets on their own.
    const auto offsetBlocks = [&](int firstBlock, int lastBlock)
    {
        const int end = std::min(count, lastBlock * GuideIndexBlock);
        for (int i = firstBlock * GuideIndexBlock; i < end; ++i)
        {
            offsets[i] = int(indices[std::size_t(first + i)]) - int(begin);
        }
    };
    RunGuideIndexBlocks(count, offsetBlocks);
    ParallelCopy(table.data() + begin, last - begin, pairs);
    return true;
}

// Replaces a range's entries from caller-made tables. offsets has one value per strand, counted
// from the start of pairs; the last strand takes everything up to pairCount.
bool CommonHairSA::SetGuideDependencyEntries(int first, int count, const unsigned* offsets, int pairCount,
                                             const GuideDependency2* pairs)
{
    if (first < 0 || !IsRange(first, count, std::size_t(std::max(GetStrandCount(), 0))))
    {
        return false;
    }
    if (count == 0)
    {
        return true;
    }
    // pairCount is tested for being negative before its conversion to unsigned, which would turn
    // it into a huge limit. The scan over all offsets comes last, after the cheap tests.
    if (offsets == nullptr || pairCount < 0 || (pairCount > 0 && pairs == nullptr) || offsets[0] != 0 ||
        offsets[count - 1] > unsigned(pairCount) || !OffsetsNeverDecrease(offsets, count))
    {
        return false;
    }
    std::lock_guard<std::mutex> guard(guideDependency2Mutex_);
    // Entries set again as they are (each pass of a generator over unchanged roots) leave the tables untouched.
    if (first == 0 && GuideEntryTablesHold(guideDependency2Indices_.Read(), guideDependency2Guides_.Read(), count,
                                           offsets, pairCount, pairs))
    {
        return true;
    }
    // The first Write comes after the comparison above, because asking for write access already
    // separates tables shared with another hair.
    UnsetVector<unsigned>& indices = guideDependency2Indices_.Write();
    if (indices.size() < std::size_t(first + count))
    {
        ResizeFilled(indices, std::size_t(first + count), unsigned(guideDependency2Guides_.Read().size()));
    }
    // Has to run before the copy: it sizes the pair array and yields the position the copy starts
    // from.
    const unsigned start = ReplaceGuideEntryRange(first, count, offsets, std::size_t(pairCount));
    ParallelCopy(pairs, std::size_t(pairCount), guideDependency2Guides_.Write().data() + start);
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
