// Clump creation by the four methods and clump editing.
#include "Private/Operators/Strands/ClumpPointTree.h"
#include "Private/Operators/Strands/Clumper.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/Hair/CommonHairSA.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

std::vector<int> AllStrands(const IHair& hair)
{
    std::vector<int> strands(std::size_t(std::max(hair.GetStrandCount(), 0)));
    for (std::size_t i = 0; i < strands.size(); ++i)
    {
        strands[i] = int(i);
    }
    return strands;
}

// The members of list grouped by their keys (memberKeys[k] for list[k]), groups in increasing order of key, which
// goes to groupKeys, members of a group in list order, when the keys span at most a few times as many values as
// there are members: each key's slot in a table over the span, filled by counting. False, nothing done, otherwise.
bool GroupByDenseKeys(const std::vector<int>& list, const UnsetVector<int>& memberKeys, std::vector<int>& groupKeys,
                      std::vector<std::vector<int>>& groups)
{
    if (list.empty())
    {
        groupKeys.clear();
        groups.clear();
        return true;
    }
    const auto range = std::minmax_element(memberKeys.begin(), memberKeys.end());
    const std::int64_t lowest = *range.first;
    const std::int64_t span = std::int64_t(*range.second) - lowest + 1;
    if (span > 4 * std::int64_t(list.size()) + 1024)
    {
        return false;
    }
    // Each key's member count, then its group's number: keys in increasing order.
    std::vector<int> slots(std::size_t(span), 0);
    for (int key : memberKeys)
    {
        ++slots[std::size_t(key - lowest)];
    }
    groupKeys.clear();
    std::vector<int> sizes;
    for (std::int64_t k = 0; k < span; ++k)
    {
        int& slot = slots[std::size_t(k)];
        if (slot == 0)
        {
            continue;
        }
        sizes.push_back(slot);
        groupKeys.push_back(int(lowest + k));
        slot = int(sizes.size()) - 1;
    }
    groups.assign(sizes.size(), std::vector<int>());
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        groups[g].reserve(std::size_t(sizes[g]));
    }
    for (std::size_t k = 0; k < list.size(); ++k)
    {
        groups[std::size_t(slots[std::size_t(memberKeys[k] - lowest)])].push_back(list[k]);
    }
    return true;
}

// GroupByDenseKeys for keys of any span: each member's group is found in a hash table first, so that every group
// is made at its size.
void GroupByKeys(const std::vector<int>& list, const UnsetVector<int>& memberKeys, std::vector<int>& groupKeys,
                 std::vector<std::vector<int>>& groups)
{
    std::unordered_map<int, int> slots;
    std::vector<int> memberSlots(list.size());
    std::vector<int> keys;
    for (std::size_t k = 0; k < list.size(); ++k)
    {
        // try_emplace makes a node only for a new key.
        const auto inserted = slots.try_emplace(memberKeys[k], int(keys.size()));
        if (inserted.second)
        {
            keys.push_back(memberKeys[k]);
        }
        memberSlots[k] = inserted.first->second;
    }
    // The groups' order by key, and each slot's place in it.
    std::vector<int> order(keys.size());
    for (std::size_t g = 0; g < order.size(); ++g)
    {
        order[g] = int(g);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    std::vector<int> places(order.size());
    std::vector<int> sizes(order.size(), 0);
    groupKeys.resize(order.size());
    for (std::size_t g = 0; g < order.size(); ++g)
    {
        places[std::size_t(order[g])] = int(g);
        groupKeys[g] = keys[std::size_t(order[g])];
    }
    for (int& slot : memberSlots)
    {
        slot = places[std::size_t(slot)];
        ++sizes[std::size_t(slot)];
    }
    groups.assign(order.size(), std::vector<int>());
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        groups[g].reserve(std::size_t(sizes[g]));
    }
    for (std::size_t k = 0; k < list.size(); ++k)
    {
        groups[std::size_t(memberSlots[k])].push_back(list[k]);
    }
}

// The strands a creation method reads: the listed ones (entry k is (*list)[k]), or every strand without a list
// (entry k is strand k, no list of them made).
class StrandList
{
public:
    StrandList(const IHair& hair, const std::vector<int>* list)
        : list_(list)
        , count_(list != nullptr ? int(list->size()) : std::max(hair.GetStrandCount(), 0))
    {
    }
    int size() const { return count_; }
    int operator[](int k) const { return list_ != nullptr ? (*list_)[std::size_t(k)] : k; }

private:
    const std::vector<int>* list_;
    int count_;
};

// Every listed strand's first guide (-1 for none) from the entries the hair keeps in place, read in parallel
// without the lock a range read takes, into every entry of firstGuides (one a listed strand); false, nothing done,
// when the hair keeps no such table.
bool ReadFirstGuidesInPlace(const IHair& hair, const StrandList& list, UnsetVector<int>& firstGuides)
{
    const CommonHairSA* common = dynamic_cast<const CommonHairSA*>(&hair);
    const unsigned* firstEntries = nullptr;
    const GuideDependency2* pairs = nullptr;
    std::size_t pairCount = 0;
    if (common == nullptr || !common->GetGuideEntriesInPlace(firstEntries, pairs, pairCount))
    {
        return false;
    }
    const int strandCount = hair.GetStrandCount();
    // A strand's entries run from its first entry to the next strand's; its first guide is that of its first.
    static_cast<void>(ParallelFor(0, list.size(),
                                  [&](int first, int last)
                                  {
                                      for (int k = first; k < last; ++k)
                                      {
                                          const int strand = list[k];
                                          int guide = -1;
                                          if (strand >= 0 && strand < strandCount)
                                          {
                                              const std::size_t begin = firstEntries[strand];
                                              const std::size_t end =
                                                  strand + 1 < strandCount ? firstEntries[strand + 1] : pairCount;
                                              if (begin < end && begin < pairCount)
                                              {
                                                  guide = pairs[begin].guideIndex;
                                              }
                                          }
                                          firstGuides[std::size_t(k)] = guide;
                                      }
                                  }));
    return true;
}

// Every listed strand's first guide (-1 for none), one a listed strand, read in ranges of consecutive strands. The
// list is made in the parallel reading alone.
void ReadFirstGuides(const IHair& hair, const StrandList& list, UnsetVector<int>& firstGuides)
{
    firstGuides = MakeUnsetVector<int>(std::size_t(list.size()));
    if (ReadFirstGuidesInPlace(hair, list, firstGuides))
    {
        return;
    }
    static_cast<void>(
        ParallelFor(0, list.size(),
                    [&](int first, int last)
                    {
                        // A range that throws keeps no guide.
                        std::fill(firstGuides.begin() + first, firstGuides.begin() + last, -1);
                        std::vector<GuideDependency> dependencies;
                        for (int k = first; k < last;)
                        {
                            int run = 1;
                            while (k + run < last && list[k + run] == list[k] + run)
                            {
                                ++run;
                            }
                            dependencies.assign(std::size_t(run), GuideDependency{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}});
                            if (!hair.GetGuideDependencies(list[k], run, dependencies.data()))
                            {
                                // Read one by one, as a strand outside the hair fails a range read.
                                for (int r = 0; r < run; ++r)
                                {
                                    dependencies[std::size_t(r)] = GuideDependency{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}};
                                    hair.GetGuideDependencies(list[k + r], 1, &dependencies[std::size_t(r)]);
                                }
                            }
                            for (int r = 0; r < run; ++r)
                            {
                                firstGuides[std::size_t(k + r)] = dependencies[std::size_t(r)].guideIndices[0];
                            }
                            k += run;
                        }
                    }));
}

// Keys a block of the parallel passes over a list of keys takes.
constexpr int KeyBlock = 8192;

// A set of keys (each at most once), open-addressed and kept at most half full: the many repeats of a few keys find
// their slot at once.
class SparseKeySet
{
public:
    void Add(int key)
    {
        // The key's 32 bits above a set bit, so that no entry is 0.
        const std::uint64_t entry = (std::uint64_t(1) << 32) | std::uint32_t(key);
        if (!Insert(table_, bits_, entry) || 2 * ++used_ <= table_.size())
        {
            return;
        }
        bits_ += 2;
        std::vector<std::uint64_t> grown(std::size_t(1) << bits_, 0);
        for (std::uint64_t held : table_)
        {
            if (held != 0)
            {
                Insert(grown, bits_, held);
            }
        }
        table_.swap(grown);
    }

    // Adds the keys of another set.
    void Merge(const SparseKeySet& other)
    {
        for (std::uint64_t held : other.table_)
        {
            if (held != 0)
            {
                Add(int(std::uint32_t(held)));
            }
        }
    }

    // The keys, in increasing order.
    std::vector<int> SortedKeys() const
    {
        std::vector<int> keys;
        keys.reserve(used_);
        for (std::uint64_t held : table_)
        {
            if (held != 0)
            {
                keys.push_back(int(std::uint32_t(held)));
            }
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }

private:
    // Inserts an entry (never 0) into a table of a power-of-two size with room for it; false when it was there.
    static bool Insert(std::vector<std::uint64_t>& table, int bits, std::uint64_t entry)
    {
        const std::size_t mask = table.size() - 1;
        std::size_t slot = std::size_t((entry * 0x9E3779B97F4A7C15ull) >> (64 - bits));
        while (table[slot] != 0)
        {
            if (table[slot] == entry)
            {
                return false;
            }
            slot = (slot + 1) & mask;
        }
        table[slot] = entry;
        return true;
    }

    int bits_ = 10;
    std::size_t used_ = 0;
    std::vector<std::uint64_t> table_ = std::vector<std::uint64_t>(std::size_t(1) << 10, 0);
};

// The distinct keys of a list whose keys span far more values than it has: each block of keys goes into a set of its
// own in parallel, then the sets are joined and their few keys sorted.
std::vector<int> DistinctSparseKeys(const UnsetVector<int>& keys)
{
    const int count = int(keys.size());
    const int blockCount = (count + KeyBlock - 1) / KeyBlock;
    std::vector<SparseKeySet> sets(static_cast<std::size_t>(blockCount));
    const bool filled = ParallelFor(0, blockCount,
                                    [&](int firstBlock, int lastBlock)
                                    {
                                        for (int b = firstBlock; b < lastBlock; ++b)
                                        {
                                            SparseKeySet& set = sets[std::size_t(b)];
                                            for (int k = b * KeyBlock; k < std::min(count, (b + 1) * KeyBlock); ++k)
                                            {
                                                set.Add(keys[std::size_t(k)]);
                                            }
                                        }
                                    });
    if (!filled)
    {
        // A block's set failed to grow (reported): the keys go into one set here, which throws what it throws.
        SparseKeySet all;
        for (int key : keys)
        {
            all.Add(key);
        }
        return all.SortedKeys();
    }
    for (std::size_t b = 1; b < sets.size(); ++b)
    {
        sets.front().Merge(sets[b]);
    }
    return sets.empty() ? std::vector<int>() : sets.front().SortedKeys();
}

// The smallest and largest of the keys (at least one), block by block in parallel.
std::pair<int, int> KeyRange(const UnsetVector<int>& keys)
{
    const int count = int(keys.size());
    const int blockCount = (count + KeyBlock - 1) / KeyBlock;
    std::vector<std::pair<int, int>> blockRanges(std::size_t(blockCount), std::make_pair(keys[0], keys[0]));
    static_cast<void>(ParallelFor(0, blockCount,
                                  [&](int firstBlock, int lastBlock)
                                  {
                                      for (int b = firstBlock; b < lastBlock; ++b)
                                      {
                                          const auto first = keys.begin() + std::ptrdiff_t(b) * KeyBlock;
                                          const auto last = keys.begin() + std::min(count, (b + 1) * KeyBlock);
                                          const auto range = std::minmax_element(first, last);
                                          blockRanges[std::size_t(b)] = std::make_pair(*range.first, *range.second);
                                      }
                                  }));
    std::pair<int, int> range(keys[0], keys[0]);
    for (const std::pair<int, int>& block : blockRanges)
    {
        range.first = std::min(range.first, block.first);
        range.second = std::max(range.second, block.second);
    }
    return range;
}

// The distinct keys, in increasing order.
std::vector<int> DistinctKeys(const UnsetVector<int>& keys)
{
    std::vector<int> distinct;
    if (keys.empty())
    {
        return distinct;
    }
    const std::pair<int, int> range = KeyRange(keys);
    const std::int64_t lowest = range.first;
    const std::int64_t span = std::int64_t(range.second) - lowest + 1;
    if (span > 4 * std::int64_t(keys.size()) + 1024)
    {
        return DistinctSparseKeys(keys);
    }
    // Each key's mark, set in parallel: a mark already set is only read, so that the few marks of many repeated
    // keys stay in every thread's cache.
    std::vector<std::atomic<std::uint8_t>> present(static_cast<std::size_t>(span));
    for (std::atomic<std::uint8_t>& mark : present)
    {
        mark.store(0, std::memory_order_relaxed);
    }
    static_cast<void>(ParallelFor(
        0, int(keys.size()),
        [&](int first, int last)
        {
            for (int k = first; k < last; ++k)
            {
                std::atomic<std::uint8_t>& mark = present[std::size_t(keys[std::size_t(k)] - lowest)];
                if (mark.load(std::memory_order_relaxed) == 0)
                {
                    mark.store(1, std::memory_order_relaxed);
                }
            }
        },
        KeyBlock));
    for (std::int64_t k = 0; k < span; ++k)
    {
        if (present[std::size_t(k)].load(std::memory_order_relaxed) != 0)
        {
            distinct.push_back(int(lowest + k));
        }
    }
    return distinct;
}

// The members of list grouped by their keys (memberKeys[k] for list[k]), groups in increasing order of key, which
// goes to groupKeys, members of a group in list order.
std::vector<std::vector<int>> GroupMembersByKeys(const std::vector<int>& list, const UnsetVector<int>& memberKeys,
                                                 std::vector<int>& groupKeys)
{
    std::vector<std::vector<int>> groups;
    if (!GroupByDenseKeys(list, memberKeys, groupKeys, groups))
    {
        GroupByKeys(list, memberKeys, groupKeys, groups);
    }
    return groups;
}

// The guide strand of a guide entry (its id when the guides have ids, else its index); -1 without guides or when
// they have no such strand.
int GuideStrandOf(const IHair* guides, int guideEntry)
{
    if (guides == nullptr)
    {
        return -1;
    }
    int guideIndex = guideEntry;
    if (guides->HasStrandIds())
    {
        const unsigned id = unsigned(guideEntry);
        if (!guides->GetStrandIndices(&id, 1, &guideIndex))
        {
            return -1;
        }
    }
    return guideIndex >= 0 && guideIndex < guides->GetStrandCount() ? guideIndex : -1;
}

// The region id of an off-surface record: second coordinate truncated times 1000000 plus the face index.
unsigned RegionIdOf(const MeshSurfacePosition& position)
{
    return unsigned(int(position.barycentricCoordinate[1]) * 1000000 + position.faceIndex);
}
} // namespace

void Clumper::GetRootSurfacePositions(const IHair& hair, UnsetVector<MeshSurfacePosition>& out,
                                      const std::vector<int>* strands) const
{
    // Without a list, entry k is strand k: no list of every strand is made.
    const int listed = strands == nullptr ? std::max(hair.GetStrandCount(), 0) : int(strands->size());
    const auto strandAt = [&](int k) { return strands == nullptr ? k : (*strands)[std::size_t(k)]; };
    const bool hasSurface = hair.HasSurfaceDependency();
    const std::size_t start = out.size();
    if (listed == 0)
    {
        return;
    }
    // The strand transforms are brought up to date here, once, rather than by the first worker to read one.
    static_cast<void>(GetStrandToObjectTransform(hair, 0));
    // The new records are written by the parallel reading alone.
    out.resize(start + std::size_t(listed));
    // The records where the hair keeps them, when it does.
    const int strandCount = hair.GetStrandCount();
    const HairBaseSA* base = hasSurface ? AsHairBase(hair) : nullptr;
    const MeshSurfacePosition* kept = base != nullptr ? base->GetSurfaceDependenciesInPlace(0, strandCount) : nullptr;
    const auto read = [&](int strand, MeshSurfacePosition& position)
    {
        if (kept != nullptr && strand >= 0 && strand < strandCount)
        {
            position = kept[strand];
            return true;
        }
        return hasSurface && hair.GetSurfaceDependencies(strand, 1, &position);
    };
    // Each strand writes only its own record; a range that threw keeps records off the mesh (reported).
    static_cast<void>(ParallelFor(
        0, listed,
        [&](int first, int last)
        {
            std::fill(out.begin() + std::ptrdiff_t(start) + first, out.begin() + std::ptrdiff_t(start) + last,
                      MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)});
            for (int k = first; k < last; ++k)
            {
                const int strand = strandAt(k);
                MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
                if (read(strand, position) && !position.IsOnStrand() && position.faceIndex >= 0 &&
                    IsFinitePoint(position.barycentricCoordinate))
                {
                    out[start + std::size_t(k)] = position;
                    continue;
                }
                // Off the surface, or without a usable surface position: the
                // object-space root point.
                out[start + std::size_t(k)] = MeshSurfacePosition{-2, ReadRootPoint(hair, strand)};
            }
        }));
}

void Clumper::SetRegionId(int clumpIndex, const MeshSurfacePosition& position)
{
    if (clumpRegionIds_.size() < clumpSurfacePositions_.size())
    {
        clumpRegionIds_.resize(clumpSurfacePositions_.size(), NoRegion);
    }
    clumpRegionIds_[std::size_t(clumpIndex)] = RegionIdOf(position);
}

int Clumper::AddClump(const IHair& hair, int strand)
{
    const int clumpIndex = GetClumpCount();
    if (!clumpRegionIds_.empty())
    {
        clumpRegionIds_.push_back(NoRegion);
    }
    if (hair.HasSurfaceDependency())
    {
        MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
        hair.GetSurfaceDependencies(strand, 1, &position);
        if (position.IsOnStrand())
        {
            clumpSurfacePositions_.push_back(MeshSurfacePosition{-2, ReadRootPoint(hair, strand)});
            SetRegionId(clumpIndex, position);
        }
        else if (position.faceIndex >= 0 && IsFinitePoint(position.barycentricCoordinate))
        {
            clumpSurfacePositions_.push_back(position);
        }
        else
        {
            clumpSurfacePositions_.push_back(MeshSurfacePosition{-2, ReadRootPoint(hair, strand)});
        }
    }
    else
    {
        clumpSurfacePositions_.push_back(MeshSurfacePosition{-2, ReadRootPoint(hair, strand)});
    }
    return clumpIndex;
}

int Clumper::AddClumpAtStrandNearestTo(const IHair& hair, const std::vector<int>& strands, const Vector3& point)
{
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int strand : strands)
    {
        const float distance = (ReadRootPoint(hair, strand) - point).lengthSquared();
        if (best < 0 || distance < bestDistance)
        {
            best = strand;
            bestDistance = distance;
        }
    }
    return best < 0 ? -1 : AddClump(hair, best);
}

int Clumper::AddClumpAtStrandCentroid(const IHair& hair, const std::vector<int>& strands)
{
    if (strands.empty())
    {
        return -1;
    }
    Vector3 sum(0.0f, 0.0f, 0.0f);
    for (int strand : strands)
    {
        sum += ReadRootPoint(hair, strand);
    }
    return AddClumpAtStrandNearestTo(hair, strands, sum / float(strands.size()));
}

bool Clumper::PrepareForClumping(const IHair& hair, const std::vector<int>* strands, int& strandCount,
                                 const IPolygonMeshSA* mesh)
{
    if (strands == nullptr)
    {
        DeleteAllClumps();
    }
    else if (GetClumpCount() > 0)
    {
        UnclumpStrands(hair, strands, mesh, false);
    }
    else if (rootSurfacePositions_.empty())
    {
        std::vector<bool> listed(std::size_t(std::max(hair.GetStrandCount(), 0)), false);
        for (int strand : *strands)
        {
            if (strand >= 0 && strand < int(listed.size()))
            {
                listed[std::size_t(strand)] = true;
            }
        }
        std::vector<int> others;
        for (int strand = 0; strand < int(listed.size()); ++strand)
        {
            if (!listed[std::size_t(strand)])
            {
                others.push_back(strand);
            }
        }
        UnclumpStrands(hair, &others, mesh, true);
    }
    else
    {
        UnclumpStrands(hair, strands, mesh, false);
    }
    strandCount = hair.GetStrandCount();
    if (strandCount <= 0)
    {
        ZANTIV_LOG_WARNING("Cannot generate clumps because there are no strands");
        return false;
    }
    return true;
}

int Clumper::StartClumpGeneration(const IHair& hair, const std::vector<int>* strands, const IPolygonMeshSA* mesh)
{
    if (mesh == nullptr)
    {
        ZANTIV_LOG_WARNING("Clumping requires a distribution mesh");
        return -1;
    }
    int strandCount = 0;
    if (!PrepareForClumping(hair, strands, strandCount, mesh))
    {
        return -1;
    }
    const int firstNewRoot = int(rootSurfacePositions_.size());
    GetRootSurfacePositions(hair, rootSurfacePositions_, strands);
    rootClosestClumpIndices_.resize(rootSurfacePositions_.size(), -1);
    return firstNewRoot;
}

void Clumper::GenerateRandomClumps(const IHair& hair, int count, int seed, const std::vector<int>* strands,
                                   const IPolygonMeshSA* mesh)
{
    const int firstNewRoot = StartClumpGeneration(hair, strands, mesh);
    if (firstNewRoot < 0)
    {
        return;
    }

    const int strandCount = hair.GetStrandCount();
    std::vector<int> created;
    const int candidateCount = strands != nullptr ? int(strands->size()) : strandCount;
    if (count == 1)
    {
        const int clump = AddClumpAtStrandCentroid(hair, strands != nullptr ? *strands : AllStrands(hair));
        if (clump >= 0)
        {
            created.push_back(clump);
        }
    }
    else if (count > 0 && candidateCount > 0)
    {
        const int target = std::min(GetClumpCount() + count, candidateCount);
        std::vector<int> order;
        if (strands != nullptr)
        {
            order = *strands;
        }
        else if (hair.HasStrandIds())
        {
            std::vector<unsigned> ids(std::size_t(strandCount), 0u);
            hair.GetStrandIds(0, strandCount, ids.data());
            order = AllStrands(hair);
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return ids[std::size_t(a)] < ids[std::size_t(b)]; });
        }
        RandomEngine engine(RandomSeed(3, OperatorId, 0, std::uint32_t(seed)));
        UniformIntDistribution distribution(engine, candidateCount);
        std::vector<bool> drawn(std::size_t(candidateCount), false);
        while (GetClumpCount() < target)
        {
            const int k = int(distribution());
            if (drawn[std::size_t(k)])
            {
                continue;
            }
            drawn[std::size_t(k)] = true;
            const int strand = order.empty() ? k : order[std::size_t(k)];
            created.push_back(GetClumpCount());
            AddClump(hair, strand);
        }
    }
    UpdateGuideClumpClosestClumpIndices(hair, firstNewRoot, mesh, &created);
}

void Clumper::GenerateClumpsFromStrandGroups(const IHair& hair, const std::vector<int>* strands,
                                             const IPolygonMeshSA* mesh)
{
    const int firstNewRoot = StartClumpGeneration(hair, strands, mesh);
    if (firstNewRoot < 0)
    {
        return;
    }

    StrandGroupApplicationTester tester;
    tester.Set(&hair);
    std::map<int, std::vector<int>> groups;
    for (int strand : strands != nullptr ? *strands : AllStrands(hair))
    {
        groups[tester.GetStrandGroup(strand)].push_back(strand);
    }
    std::map<int, int> groupClumps;
    for (const auto& group : groups)
    {
        groupClumps[group.first] = AddClumpAtStrandCentroid(hair, group.second);
    }
    UpdateGuideClumpClosestClumpIndices(hair, firstNewRoot, mesh, nullptr);

    // Each strand's nearest new root joins the clump of the strand's group.
    std::vector<int> newRoots;
    for (int r = firstNewRoot; r < int(rootSurfacePositions_.size()); ++r)
    {
        newRoots.push_back(r);
    }
    std::vector<Vector3> rootPoints;
    SurfacePositionsToPoints(rootSurfacePositions_, mesh, rootPoints, &newRoots);
    const ClumpPointTree tree(rootPoints);
    for (const auto& group : groups)
    {
        for (int strand : group.second)
        {
            const int nearest = tree.FindNearest(ReadRootPoint(hair, strand));
            if (nearest >= 0)
            {
                rootClosestClumpIndices_[std::size_t(firstNewRoot + nearest)] = groupClumps[group.first];
            }
        }
    }
}

void Clumper::GenerateClumpsFromGuides(const IHair& hair, const IHair* guides, const std::vector<int>* strands,
                                       const IPolygonMeshSA* mesh)
{
    if (mesh == nullptr)
    {
        ZANTIV_LOG_WARNING("Clumping requires a distribution mesh");
        return;
    }
    if (!hair.HasGuideDependency())
    {
        ZANTIV_LOG_WARNING("Hair does not keep guide dependencies, cannot clump it to guides");
        return;
    }
    const int firstNewRoot = StartClumpGeneration(hair, strands, mesh);
    if (firstNewRoot < 0)
    {
        return;
    }
    SetIntArray(Parameter_ClumpCenterGuideIds, Span<const std::int32_t>());

    // The strands (the listed ones, else all) by their first guide; each guide makes a clump, in increasing order
    // of its entry. A guide the guides do not have makes its clump at its strands' centroid: only then are the
    // strands grouped (and a list of every strand made).
    UnsetVector<int> firstGuides;
    ReadFirstGuides(hair, StrandList(hair, strands), firstGuides);
    const std::vector<int> centreIds = DistinctKeys(firstGuides);
    std::vector<int> guideIndices(centreIds.size(), -1);
    bool centroids = false;
    for (std::size_t g = 0; g < centreIds.size(); ++g)
    {
        guideIndices[g] = GuideStrandOf(guides, centreIds[g]);
        centroids = centroids || guideIndices[g] < 0;
    }
    std::vector<int> groupKeys;
    const std::vector<std::vector<int>> groups =
        centroids ? GroupMembersByKeys(strands != nullptr ? *strands : AllStrands(hair), firstGuides, groupKeys)
                  : std::vector<std::vector<int>>();
    for (std::size_t g = 0; g < centreIds.size(); ++g)
    {
        if (guideIndices[g] >= 0)
        {
            AddClump(*guides, guideIndices[g]);
        }
        else
        {
            AddClumpAtStrandCentroid(hair, groups[g]);
        }
    }
    SetIntArray(Parameter_ClumpCenterGuideIds, MakeSpan(centreIds));
    UpdateGuideClumpClosestClumpIndices(hair, firstNewRoot, mesh, nullptr);
}

void Clumper::GenerateClumpsFromExternalStrands(const IHair& hair, const IHair& externalStrands,
                                                const std::vector<int>* strands, const IPolygonMeshSA* mesh)
{
    const int firstNewRoot = StartClumpGeneration(hair, strands, mesh);
    if (firstNewRoot < 0)
    {
        return;
    }

    std::vector<Vector3> externalRoots;
    for (int e = 0; e < externalStrands.GetStrandCount(); ++e)
    {
        externalRoots.push_back(ReadRootPoint(externalStrands, e));
    }
    const ClumpPointTree tree(externalRoots);
    std::map<int, std::vector<int>> groups;
    for (int strand : strands != nullptr ? *strands : AllStrands(hair))
    {
        const int nearest = tree.FindNearest(ReadRootPoint(hair, strand));
        if (nearest >= 0)
        {
            groups[nearest].push_back(strand);
        }
    }
    std::vector<std::int32_t> centreIds;
    for (const auto& group : groups)
    {
        AddClumpAtStrandNearestTo(hair, group.second, externalRoots[std::size_t(group.first)]);
        unsigned id = unsigned(group.first);
        if (externalStrands.HasStrandIds())
        {
            externalStrands.GetStrandIds(group.first, 1, &id);
        }
        centreIds.push_back(std::int32_t(id));
    }
    SetIntArray(Parameter_ClumpCenterGuideIds, MakeSpan(centreIds));
    UpdateGuideClumpClosestClumpIndices(hair, firstNewRoot, mesh, nullptr);
}

void Clumper::DeleteAllClumps()
{
    clumpSurfacePositions_.clear();
    rootSurfacePositions_.clear();
    rootClosestClumpIndices_.clear();
    clumpRegionIds_.clear();
    // The overrides belonged to the deleted clumps; new clumps start without them.
    perClumpData_.clear();
    ClearSubClumps();
}

void Clumper::DeleteClumps(const std::vector<int>& clumpIndices)
{
    if (clumpIndices.empty())
    {
        DeleteAllClumps();
        return;
    }
    const std::set<int> listed(clumpIndices.begin(), clumpIndices.end());
    for (int& clump : rootClosestClumpIndices_)
    {
        if (listed.count(clump) != 0)
        {
            clump = -1;
        }
    }
    RemoveUnreferencedClumps(listed);
    ClearSubClumps();
}

void Clumper::RemoveUnreferencedClumps(const std::set<int>& clumpIndices)
{
    std::set<int> referenced(rootClosestClumpIndices_.begin(), rootClosestClumpIndices_.end());
    std::vector<int> removable;
    for (int clump : clumpIndices)
    {
        if (clump >= 0 && clump < GetClumpCount() && referenced.count(clump) == 0)
        {
            removable.push_back(clump);
        }
    }
    std::sort(removable.begin(), removable.end());
    std::vector<std::int32_t> centreIds;
    GetIntArray(Parameter_ClumpCenterGuideIds, centreIds);
    const bool hadCentreIds = !centreIds.empty();
    for (auto it = removable.rbegin(); it != removable.rend(); ++it)
    {
        const int clump = *it;
        clumpSurfacePositions_.erase(clumpSurfacePositions_.begin() + clump);
        if (!clumpRegionIds_.empty() && clump < int(clumpRegionIds_.size()))
        {
            clumpRegionIds_.erase(clumpRegionIds_.begin() + clump);
        }
        if (clump < int(centreIds.size()))
        {
            centreIds.erase(centreIds.begin() + clump);
        }
        for (int& root : rootClosestClumpIndices_)
        {
            if (root > clump)
            {
                --root;
            }
        }
        // The overrides follow their clumps.
        std::map<int, PerClumpData> renumbered;
        for (auto& entry : perClumpData_)
        {
            if (entry.first < clump)
            {
                renumbered.emplace(entry.first, std::move(entry.second));
            }
            else if (entry.first > clump)
            {
                renumbered.emplace(entry.first - 1, std::move(entry.second));
            }
        }
        perClumpData_.swap(renumbered);
    }
    if (hadCentreIds)
    {
        SetIntArray(Parameter_ClumpCenterGuideIds, MakeSpan(centreIds));
    }
}

void Clumper::UnclumpStrands(const IHair& hair, const std::vector<int>* strands, const IPolygonMeshSA* mesh,
                             bool appendRoots)
{
    if (strands == nullptr)
    {
        DeleteAllClumps();
        return;
    }
    if (hair.GetStrandCount() <= 0)
    {
        return;
    }
    UnsetVector<MeshSurfacePosition> positions;
    GetRootSurfacePositions(hair, positions, strands);
    UnsetVector<Vector3> points;
    if (!GetSearchPoints(MakeSpan(positions), mesh, points))
    {
        return;
    }
    if (!rootSurfacePositions_.empty())
    {
        UnsetVector<Vector3> rootPoints;
        if (!GetSearchPoints(MakeSpan(rootSurfacePositions_), mesh, rootPoints))
        {
            return;
        }
        const ClumpPointTree tree(rootPoints);
        std::set<int> nearestRoots;
        for (const Vector3& point : points)
        {
            const int nearest = tree.FindNearest(point);
            if (nearest >= 0)
            {
                nearestRoots.insert(nearest);
            }
        }
        std::set<int> released;
        for (auto it = nearestRoots.rbegin(); it != nearestRoots.rend(); ++it)
        {
            const int clump = rootClosestClumpIndices_[std::size_t(*it)];
            if (clump != -1)
            {
                released.insert(clump);
            }
            rootSurfacePositions_.erase(rootSurfacePositions_.begin() + *it);
            rootClosestClumpIndices_.erase(rootClosestClumpIndices_.begin() + *it);
        }
        RemoveUnreferencedClumps(released);
    }
    if (appendRoots)
    {
        rootSurfacePositions_.insert(rootSurfacePositions_.end(), positions.begin(), positions.end());
        rootClosestClumpIndices_.resize(rootSurfacePositions_.size(), -1);
    }
    ClearSubClumps();
}

} // namespace Hirsuvel
} // namespace Zantiv
