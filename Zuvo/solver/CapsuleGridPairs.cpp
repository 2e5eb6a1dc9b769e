// Collision detection's CPU broad phase of collider capsules: candidates from a uniform grid over the capsules'
// boxes, filtered and ordered as the all-pairs lists would give them.
#include "Zuvo/solver/CollisionDetection.h"
#include "Zuvo/solver/CollisionFunctionTable.h"
#include "Zuvo/solver/SolverParallelism.h"

#include <tbb/parallel_sort.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace Zantiv
{
namespace Zuvo
{

namespace
{

constexpr std::size_t CapsuleBlock = 512;
// Capsules a task of the one-group search and narrow phase takes.
constexpr std::size_t OneGroupBlock = 64;
constexpr std::uint32_t NoPair = std::numeric_limits<std::uint32_t>::max();

// A pair as the all-pairs lists order it: colliding group pair, then the object of the pair's first group, then
// that of its second group.
struct OrderedCapsulePair
{
    std::uint32_t groupPair = NoPair;
    std::uint32_t ofFirstGroup = 0;
    std::uint32_t ofSecondGroup = 0;

    bool operator<(const OrderedCapsulePair& other) const
    {
        return std::tie(groupPair, ofFirstGroup, ofSecondGroup) <
               std::tie(other.groupPair, other.ofFirstGroup, other.ofSecondGroup);
    }
};

// Cell coordinates are clamped to 21 bits each so that a key packs into 64 bits; far-away capsules then share the
// outermost cells, which costs tests but loses no pair.
constexpr std::int64_t CapsuleCellLimit = (std::int64_t(1) << 20) - 1;
// The cells of the finest level are a little wider than this share of the boxes along each axis.
constexpr double FineShare = 0.95;
// Headroom between a box's width and the cells of its level, for the rounding of the centres.
constexpr double CellSlack = 1.01;

bool Finite(const CollisionObjectColliderCapsule& capsule)
{
    return capsule.boundsMin.allFinite() && capsule.boundsMax.allFinite();
}

using BoxLanes = float __attribute__((vector_size(16)));
using BoxMask = std::int32_t __attribute__((vector_size(16)));

// A finite box to test others against, its corners as rows of four floats: BoxesOverlap of finite boxes in two
// compares of four lanes. The fourth lanes of the query always pass (-inf and +inf against the other box's fourth
// floats, which are not NaN), so the box overlaps when all eight lanes do.
struct BoxQuery
{
    BoxLanes min;
    BoxLanes max;

    BoxQuery(const PBD::Vector3& boxMin, const PBD::Vector3& boxMax)
        : min{boxMin.x(), boxMin.y(), boxMin.z(), -std::numeric_limits<float>::infinity()}
        , max{boxMax.x(), boxMax.y(), boxMax.z(), std::numeric_limits<float>::infinity()}
    {
    }

    /// Whether the box of corners otherMin and otherMax (four floats each, the fourth not NaN) overlaps.
    bool Overlaps(const unsigned char* otherMin, const unsigned char* otherMax) const
    {
        BoxLanes low;
        BoxLanes high;
        std::memcpy(&low, otherMin, sizeof(low));
        std::memcpy(&high, otherMax, sizeof(high));
        const BoxMask overlap = (low <= max) & (min <= high);
        std::uint64_t halves[2];
        std::memcpy(halves, &overlap, sizeof(halves));
        return (halves[0] & halves[1]) == ~std::uint64_t(0);
    }
};

// Capsules filed by the cell of their box centre, on levels of cells that double in width from one level to the
// next; each capsule sits on the finest level whose cells are wider than its box along every axis. A box that
// overlaps a capsule's box then holds that capsule's centre within half a cell of its level, so a search visits
// the cells of each level that its box, grown by half a cell, covers. A few long capsules thus cost a few tests
// instead of widening every cell. Keys order a level's cells by x, then y, then z: a column along z is one run.
class CapsuleGrid
{
public:
    CapsuleGrid(const std::vector<const CollisionObjectColliderCapsule*>& capsules, const std::vector<bool>& filed)
    {
        const std::array<double, 3> fine = FineCellSize(capsules, filed);
        std::vector<int> levelOf(capsules.size(), -1);
        ForEachBlock(capsules.size(), CapsuleBlock,
                     [&](std::size_t begin, std::size_t end)
                     {
                         for (std::size_t k = begin; k < end; ++k)
                         {
                             levelOf[k] = filed[k] ? LevelOf(*capsules[k], fine) : -1;
                         }
                     });
        const int coarsest = levelOf.empty() ? -1 : *std::max_element(levelOf.begin(), levelOf.end());
        std::vector<int> levelIndex(std::size_t(coarsest + 1), -1);
        for (std::uint32_t k = 0; k < capsules.size(); ++k)
        {
            if (levelOf[k] >= 0 && levelIndex[std::size_t(levelOf[k])] < 0)
            {
                levelIndex[std::size_t(levelOf[k])] = 0;
            }
        }
        for (std::size_t level = 0; level < levelIndex.size(); ++level)
        {
            if (levelIndex[level] == 0)
            {
                levelIndex[level] = static_cast<int>(levels_.size());
                Level added;
                for (int axis = 0; axis < 3; ++axis)
                {
                    added.cellSize[axis] = std::ldexp(fine[axis], static_cast<int>(level));
                }
                levels_.push_back(std::move(added));
            }
        }
        // Capsules not filed sort last. Every capsule's key differs from the others', so the order is one.
        std::vector<std::tuple<int, std::uint64_t, std::uint32_t>> keyed(capsules.size(),
                                                                         {std::numeric_limits<int>::max(), 0, 0});
        ForEachBlock(capsules.size(), CapsuleBlock,
                     [&](std::size_t begin, std::size_t end)
                     {
                         for (std::size_t k = begin; k < end; ++k)
                         {
                             if (levelOf[k] >= 0)
                             {
                                 const int index = levelIndex[std::size_t(levelOf[k])];
                                 keyed[k] = {index, KeyOf(levels_[std::size_t(index)].CellOf(*capsules[k])),
                                             static_cast<std::uint32_t>(k)};
                             }
                         }
                     });
        tbb::parallel_sort(keyed.begin(), keyed.end());
        for (const auto& [index, key, k] : keyed)
        {
            if (index == std::numeric_limits<int>::max())
            {
                break;
            }
            Level& level = levels_[std::size_t(index)];
            level.keys.push_back(key);
            level.entries.push_back({capsules[k]->boundsMin, k, capsules[k]->boundsMax, 0.0f});
        }
        for (Level& level : levels_)
        {
            level.IndexCells();
        }
    }

    /// Calls visit(l) for every filed capsule l whose box overlaps the given finite box (each once), and for
    /// some, not all, such capsules from before on.
    template <class Visit>
    void ForEachOverlap(const PBD::Vector3& boxMin, const PBD::Vector3& boxMax, std::uint32_t before,
                        Visit&& visit) const
    {
        const BoxQuery query(boxMin, boxMax);
        for (const Level& level : levels_)
        {
            level.ForEachNeighbour(boxMin, boxMax, before, query, visit);
        }
    }

private:
    using Cell = std::array<std::int64_t, 3>;

    // A capsule's box as two rows of four floats, for one compare of each side; the capsule's index fills the
    // first row (as a float it is never NaN), a zero the second.
    struct alignas(16) Entry
    {
        PBD::Vector3 boxMin;
        std::uint32_t capsule;
        PBD::Vector3 boxMax;
        float unused;
    };
    static_assert(sizeof(Entry) == 8 * sizeof(float), "an entry is two rows of four floats");

    // Calls visit(capsule) when the entry's box overlaps the query's.
    template <class Visit>
    static void VisitOverlap(const Entry& entry, const BoxQuery& query, Visit& visit)
    {
        const auto* rows = reinterpret_cast<const unsigned char*>(&entry);
        if (query.Overlaps(rows, rows + 4 * sizeof(float)))
        {
            visit(entry.capsule);
        }
    }

    // Keys order cells as a box of cells laid out x, then y, then z does, so a level whose filed cells lie in a
    // box of not many more cells than it has capsules finds a cell's capsules through the box.
    struct Level
    {
        std::array<double, 3> cellSize = {1.0, 1.0, 1.0};
        std::vector<std::uint64_t> keys;
        std::vector<Entry> entries;
        /// The box of cells: its first cell, its size, and where each of its cells starts in entries (and the
        /// end); empty when the box would be too large.
        Cell origin = {0, 0, 0};
        Cell extent = {0, 0, 0};
        std::vector<std::uint32_t> cellStarts;

        void IndexCells()
        {
            Cell low = {CapsuleCellLimit, CapsuleCellLimit, CapsuleCellLimit};
            Cell high = {-CapsuleCellLimit, -CapsuleCellLimit, -CapsuleCellLimit};
            for (const std::uint64_t key : keys)
            {
                const Cell cell = CellOfKey(key);
                for (int axis = 0; axis < 3; ++axis)
                {
                    low[axis] = std::min(low[axis], cell[axis]);
                    high[axis] = std::max(high[axis], cell[axis]);
                }
            }
            double cells = 1.0;
            for (int axis = 0; axis < 3; ++axis)
            {
                extent[axis] = high[axis] - low[axis] + 1;
                cells *= double(std::max<std::int64_t>(extent[axis], 0));
            }
            if (keys.empty() || cells > 4.0 * double(keys.size()) + 4096.0)
            {
                return;
            }
            origin = low;
            cellStarts.assign(std::size_t(cells) + 1, 0);
            for (const std::uint64_t key : keys)
            {
                ++cellStarts[BoxIndex(CellOfKey(key)) + 1];
            }
            for (std::size_t c = 1; c < cellStarts.size(); ++c)
            {
                cellStarts[c] += cellStarts[c - 1];
            }
        }

        std::size_t BoxIndex(const Cell& cell) const
        {
            return std::size_t(((cell[0] - origin[0]) * extent[1] + (cell[1] - origin[1])) * extent[2] +
                               (cell[2] - origin[2]));
        }

        std::int64_t Coordinate(double position, int axis) const
        {
            const double coordinate = std::floor(position / cellSize[axis]);
            return static_cast<std::int64_t>(
                std::clamp(coordinate, double(-CapsuleCellLimit), double(CapsuleCellLimit)));
        }

        Cell CellOf(const CollisionObjectColliderCapsule& capsule) const
        {
            Cell cell;
            for (int axis = 0; axis < 3; ++axis)
            {
                cell[axis] =
                    Coordinate(0.5 * (double(capsule.boundsMin[axis]) + double(capsule.boundsMax[axis])), axis);
            }
            return cell;
        }

        template <class Visit>
        void ForEachNeighbour(const PBD::Vector3& boxMin, const PBD::Vector3& boxMax, std::uint32_t before,
                              const BoxQuery& query, Visit& visit) const
        {
            Cell first;
            Cell last;
            for (int axis = 0; axis < 3; ++axis)
            {
                const double half = 0.5 * cellSize[axis];
                first[axis] = Coordinate(double(boxMin[axis]) - half, axis);
                last[axis] = Coordinate(double(boxMax[axis]) + half, axis);
            }
            if (!cellStarts.empty())
            {
                ForEachInBox(first, last, before, query, visit);
                return;
            }
            // A box spanning more columns than the level has capsules is cheaper to test against all of them.
            const double columns = double(last[0] - first[0] + 1) * double(last[1] - first[1] + 1);
            if (columns > double(entries.size()))
            {
                for (const Entry& entry : entries)
                {
                    VisitOverlap(entry, query, visit);
                }
                return;
            }
            for (std::int64_t x = first[0]; x <= last[0]; ++x)
            {
                for (std::int64_t y = first[1]; y <= last[1]; ++y)
                {
                    const auto begin = std::lower_bound(keys.begin(), keys.end(), KeyOf({x, y, first[2]}));
                    const auto end = std::upper_bound(begin, keys.end(), KeyOf({x, y, last[2]}));
                    for (auto position = begin - keys.begin(); position < end - keys.begin(); ++position)
                    {
                        VisitOverlap(entries[std::size_t(position)], query, visit);
                    }
                }
            }
        }

        template <class Visit>
        // A cell's capsules are in capsule order: a cell's walk ends at the first capsule from before on.
        void ForEachInBox(Cell first, Cell last, std::uint32_t before, const BoxQuery& query, Visit& visit) const
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                first[axis] = std::max(first[axis], origin[axis]);
                last[axis] = std::min(last[axis], origin[axis] + extent[axis] - 1);
                if (first[axis] > last[axis])
                {
                    return;
                }
            }
            for (std::int64_t x = first[0]; x <= last[0]; ++x)
            {
                for (std::int64_t y = first[1]; y <= last[1]; ++y)
                {
                    const std::size_t column = BoxIndex({x, y, first[2]});
                    for (std::size_t cell = column; cell <= column + std::size_t(last[2] - first[2]); ++cell)
                    {
                        for (std::uint32_t position = cellStarts[cell];
                             position < cellStarts[cell + 1] && entries[position].capsule < before; ++position)
                        {
                            VisitOverlap(entries[position], query, visit);
                        }
                    }
                }
            }
        }
    };

    // Per axis, a little more than the width that FineShare of the filed boxes do not exceed; the axes side by
    // side.
    static std::array<double, 3> FineCellSize(const std::vector<const CollisionObjectColliderCapsule*>& capsules,
                                              const std::vector<bool>& filed)
    {
        std::array<double, 3> size = {1e-9, 1e-9, 1e-9};
        ForEachBlock(3, 1,
                     [&](std::size_t firstAxis, std::size_t endAxis)
                     {
                         std::vector<double> widths;
                         widths.reserve(capsules.size());
                         for (std::size_t axis = firstAxis; axis < endAxis; ++axis)
                         {
                             widths.clear();
                             for (std::size_t k = 0; k < capsules.size(); ++k)
                             {
                                 if (filed[k])
                                 {
                                     widths.push_back(double(capsules[k]->boundsMax[int(axis)]) -
                                                      capsules[k]->boundsMin[int(axis)]);
                                 }
                             }
                             if (!widths.empty())
                             {
                                 const auto share =
                                     widths.begin() + std::ptrdiff_t(double(widths.size() - 1) * FineShare);
                                 std::nth_element(widths.begin(), share, widths.end());
                                 size[axis] = std::max(*share * CellSlack, size[axis]);
                             }
                         }
                     });
        return size;
    }

    // The finest level whose cells are wider than the box, with headroom, along every axis.
    static int LevelOf(const CollisionObjectColliderCapsule& capsule, const std::array<double, 3>& fine)
    {
        int level = 0;
        for (int axis = 0; axis < 3; ++axis)
        {
            const double width = (double(capsule.boundsMax[axis]) - capsule.boundsMin[axis]) * CellSlack;
            while (std::ldexp(fine[axis], level) < width)
            {
                ++level;
            }
        }
        return level;
    }

    static Cell CellOfKey(std::uint64_t key)
    {
        Cell cell;
        for (int axis = 2; axis >= 0; --axis, key >>= 21)
        {
            cell[std::size_t(axis)] = static_cast<std::int64_t>(key & 0x1FFFFFu) - CapsuleCellLimit;
        }
        return cell;
    }

    static std::uint64_t KeyOf(const Cell& cell)
    {
        std::uint64_t key = 0;
        for (const std::int64_t coordinate : cell)
        {
            key = key << 21 | (static_cast<std::uint64_t>(coordinate + CapsuleCellLimit) & 0x1FFFFFu);
        }
        return key;
    }

    std::vector<Level> levels_;
};
// The colliding group pairs by dense group index: entry a * groups + b holds the position of the pair listing
// a's objects first and b's second, or NoPair.
struct GroupPairTable
{
    std::unordered_map<Zuvo_CollisionGroup, std::uint32_t> dense;
    std::uint32_t groups = 0;
    std::vector<std::uint32_t> positions;

    explicit GroupPairTable(const CollidingGroupPairs& pairs)
    {
        for (const auto& pair : pairs.Pairs())
        {
            dense.try_emplace(pair.first, static_cast<std::uint32_t>(dense.size()));
            dense.try_emplace(pair.second, static_cast<std::uint32_t>(dense.size()));
        }
        groups = static_cast<std::uint32_t>(dense.size());
        positions.assign(std::size_t(groups) * groups, NoPair);
        for (std::uint32_t k = 0; k < pairs.Pairs().size(); ++k)
        {
            const auto& pair = pairs.Pairs()[k];
            positions[std::size_t(dense[pair.first]) * groups + dense[pair.second]] = k;
        }
    }

    /// NoPair for a group in no colliding pair.
    std::uint32_t DenseIndex(Zuvo_CollisionGroup group) const
    {
        const auto found = dense.find(group);
        return found != dense.end() ? found->second : NoPair;
    }
};

// Appends to found the filed capsules l < k whose boxes overlap that of filed capsule k, in increasing order.
void AddEarlierNeighbours(const CapsuleGrid& grid, const CollisionObjectColliderCapsule& capsule, std::uint32_t k,
                          std::vector<std::uint32_t>& found)
{
    const std::size_t first = found.size();
    grid.ForEachOverlap(capsule.boundsMin, capsule.boundsMax, k,
                        [&](std::uint32_t l)
                        {
                            if (l < k)
                            {
                                found.push_back(l);
                            }
                        });
    std::sort(found.begin() + std::ptrdiff_t(first), found.end());
}

// The pairs (l, k), l < k, of capsules whose boxes overlap and whose groups are both in colliding pairs, by k and
// then l. A capsule whose box is not finite is paired with every other, as the all-pairs lists would pair it.
std::vector<std::pair<std::uint32_t, std::uint32_t>>
FindCandidates(const std::vector<const CollisionObjectColliderCapsule*>& capsules,
               const std::vector<std::uint32_t>& groups)
{
    std::vector<bool> filed(capsules.size());
    for (std::size_t k = 0; k < capsules.size(); ++k)
    {
        filed[k] = groups[k] != NoPair && Finite(*capsules[k]);
    }
    const CapsuleGrid grid(capsules, filed);
    const std::size_t blockCount = (capsules.size() + CapsuleBlock - 1) / CapsuleBlock;
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> blockPairs(blockCount);
    const auto searchBlock = [&](std::size_t block)
    {
        auto& pairs = blockPairs[block];
        std::vector<std::uint32_t> neighbours;
        const auto end = static_cast<std::uint32_t>(std::min(capsules.size(), (block + 1) * CapsuleBlock));
        for (auto k = static_cast<std::uint32_t>(block * CapsuleBlock); k < end; ++k)
        {
            if (filed[k])
            {
                neighbours.clear();
                AddEarlierNeighbours(grid, *capsules[k], k, neighbours);
                for (const std::uint32_t l : neighbours)
                {
                    pairs.emplace_back(l, k);
                }
            }
        }
    };
    ForEachBlock(blockCount, 1,
                 [&](std::size_t firstBlock, std::size_t endBlock)
                 {
                     for (std::size_t block = firstBlock; block < endBlock; ++block)
                     {
                         searchBlock(block);
                     }
                 });
    std::vector<std::size_t> blockStarts(blockCount + 1, 0);
    for (std::size_t block = 0; block < blockCount; ++block)
    {
        blockStarts[block + 1] = blockStarts[block] + blockPairs[block].size();
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> candidates(blockStarts.back());
    ForEachBlock(blockCount, 1,
                 [&](std::size_t firstBlock, std::size_t endBlock)
                 {
                     for (std::size_t block = firstBlock; block < endBlock; ++block)
                     {
                         std::copy(blockPairs[block].begin(), blockPairs[block].end(),
                                   candidates.begin() + std::ptrdiff_t(blockStarts[block]));
                     }
                 });
    for (std::uint32_t k = 0; k < capsules.size(); ++k)
    {
        if (Finite(*capsules[k]) || groups[k] == NoPair)
        {
            continue;
        }
        for (std::uint32_t l = 0; l < capsules.size(); ++l)
        {
            if (l != k && groups[l] != NoPair && (Finite(*capsules[l]) || l < k) &&
                BoxesOverlap(capsules[k]->boundsMin, capsules[k]->boundsMax, capsules[l]->boundsMin,
                             capsules[l]->boundsMax))
            {
                candidates.emplace_back(std::min(k, l), std::max(k, l));
            }
        }
    }
    return candidates;
}

// What a block of the ordered pairs holds: how many are set, whether those are in order, the first and the last.
struct OrderedBlock
{
    std::size_t count = 0;
    bool inOrder = true;
    OrderedCapsulePair first;
    OrderedCapsulePair last;
};

OrderedBlock SummarizeBlock(const OrderedCapsulePair* begin, const OrderedCapsulePair* end)
{
    OrderedBlock block;
    for (const OrderedCapsulePair* pair = begin; pair != end; ++pair)
    {
        if (pair->groupPair == NoPair)
        {
            continue;
        }
        if (block.count == 0)
        {
            block.first = *pair;
        }
        else if (*pair < block.last)
        {
            block.inOrder = false;
        }
        block.last = *pair;
        ++block.count;
    }
    return block;
}

// The set pairs of ordered, in order, as (object of the second group, object of the first). Capsules of one
// self-colliding group come in order already: the pairs are then copied to their places side by side.
std::vector<std::pair<std::uint32_t, std::uint32_t>> InListOrder(std::vector<OrderedCapsulePair>& ordered)
{
    const std::size_t blockCount = (ordered.size() + CapsuleBlock - 1) / CapsuleBlock;
    const auto blockEnd = [&](std::size_t block) { return std::min(ordered.size(), (block + 1) * CapsuleBlock); };
    std::vector<OrderedBlock> blocks(blockCount);
    ForEachBlock(blockCount, 1,
                 [&](std::size_t firstBlock, std::size_t endBlock)
                 {
                     for (std::size_t block = firstBlock; block < endBlock; ++block)
                     {
                         blocks[block] =
                             SummarizeBlock(ordered.data() + block * CapsuleBlock, ordered.data() + blockEnd(block));
                     }
                 });
    bool inOrder = true;
    std::vector<std::size_t> starts(blockCount + 1, 0);
    const OrderedCapsulePair* previous = nullptr;
    for (std::size_t block = 0; block < blockCount; ++block)
    {
        starts[block + 1] = starts[block] + blocks[block].count;
        if (blocks[block].count == 0)
        {
            continue;
        }
        inOrder = inOrder && blocks[block].inOrder && (previous == nullptr || !(blocks[block].first < *previous));
        previous = &blocks[block].last;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs(starts[blockCount]);
    if (!inOrder)
    {
        ordered.erase(std::remove_if(ordered.begin(), ordered.end(),
                                     [](const OrderedCapsulePair& pair) { return pair.groupPair == NoPair; }),
                      ordered.end());
        tbb::parallel_sort(ordered.begin(), ordered.end());
        ForEachBlock(ordered.size(), CapsuleBlock,
                     [&](std::size_t begin, std::size_t end)
                     {
                         for (std::size_t c = begin; c < end; ++c)
                         {
                             pairs[c] = {ordered[c].ofSecondGroup, ordered[c].ofFirstGroup};
                         }
                     });
        return pairs;
    }
    ForEachBlock(blockCount, 1,
                 [&](std::size_t firstBlock, std::size_t endBlock)
                 {
                     for (std::size_t block = firstBlock; block < endBlock; ++block)
                     {
                         std::size_t next = starts[block];
                         for (std::size_t c = block * CapsuleBlock; c < blockEnd(block); ++c)
                         {
                             if (ordered[c].groupPair != NoPair)
                             {
                                 pairs[next++] = {ordered[c].ofSecondGroup, ordered[c].ofFirstGroup};
                             }
                         }
                     }
                 });
    return pairs;
}

// The capsules of a detection: their objects, shapes and dense group indices (NoPair for a group in no pair).
struct CapsuleList
{
    std::vector<std::uint32_t> objects;
    std::vector<const CollisionObjectColliderCapsule*> shapes;
    std::vector<std::uint32_t> groups;

    CapsuleList(const CollisionDetection& detection, std::vector<std::uint32_t> capsuleObjects,
                const GroupPairTable& table)
        : objects(std::move(capsuleObjects))
        , shapes(objects.size())
        , groups(objects.size())
    {
        ForEachBlock(objects.size(), CapsuleBlock,
                     [&](std::size_t begin, std::size_t end)
                     {
                         for (std::size_t k = begin; k < end; ++k)
                         {
                             shapes[k] = static_cast<const CollisionObjectColliderCapsule*>(
                                 detection.GetObjects()[objects[k]].get());
                             groups[k] = table.DenseIndex(detection.GetObjectCollisionGroup(objects[k]));
                         }
                     });
    }

    /// The dense index of the one self-colliding group every paired capsule is of, each with a finite box; NoPair
    /// when there is no such group.
    std::uint32_t OnlyGroup(const GroupPairTable& table) const
    {
        std::uint32_t only = NoPair;
        for (std::size_t k = 0; k < objects.size(); ++k)
        {
            if (groups[k] == NoPair)
            {
                continue;
            }
            if ((only != NoPair && groups[k] != only) || !Finite(*shapes[k]))
            {
                return NoPair;
            }
            only = groups[k];
        }
        return only != NoPair && table.positions[std::size_t(only) * table.groups + only] != NoPair ? only : NoPair;
    }
};

} // namespace

std::vector<std::uint32_t> CollisionDetection::CapsuleObjects() const
{
    std::vector<std::uint32_t> capsules;
    for (std::uint32_t i = 0; i < objects_.size(); ++i)
    {
        if (TypeOf(i) == CollisionObjectType_Capsule)
        {
            capsules.push_back(i);
        }
    }
    return capsules;
}

bool CollisionDetection::CollideCapsulesOfOneGroup(std::vector<ContactData>& contacts)
{
    if (GetCollisionFunctions().GetCollisionFunction(CollisionObjectType_Capsule, CollisionObjectType_Capsule) !=
        &CollisionDetection::CollideCapsuleCapsule)
    {
        return false;
    }
    const GroupPairTable table(collidingGroupPairs_);
    const CapsuleList list(*this, CapsuleObjects(), table);
    if (list.objects.empty() || list.OnlyGroup(table) == NoPair)
    {
        return false;
    }
    std::vector<bool> filed(list.objects.size());
    for (std::size_t k = 0; k < list.objects.size(); ++k)
    {
        filed[k] = list.groups[k] != NoPair;
    }
    const CapsuleGrid grid(list.shapes, filed);
    // Pairs come by the later capsule, then the earlier: blocks of later capsules give their contacts in order.
    const std::size_t blockCount = (list.objects.size() + OneGroupBlock - 1) / OneGroupBlock;
    if (narrowPhaseBlocks_.size() < blockCount)
    {
        narrowPhaseBlocks_.resize(blockCount);
    }
    ForEachBlock(blockCount, 1,
                 [&](std::size_t firstBlock, std::size_t endBlock)
                 {
                     std::vector<std::uint32_t> neighbours;
                     for (std::size_t block = firstBlock; block < endBlock; ++block)
                     {
                         std::vector<ContactData>& found = narrowPhaseBlocks_[block];
                         found.clear();
                         const auto end = std::uint32_t(std::min(list.objects.size(), (block + 1) * OneGroupBlock));
                         for (auto k = std::uint32_t(block * OneGroupBlock); k < end; ++k)
                         {
                             if (!filed[k])
                             {
                                 continue;
                             }
                             neighbours.clear();
                             AddEarlierNeighbours(grid, *list.shapes[k], k, neighbours);
                             const std::uint32_t later = list.objects[k];
                             for (const std::uint32_t l : neighbours)
                             {
                                 const std::uint32_t earlier = list.objects[l];
                                 if (!CapsulesShareParticle(earlier, later))
                                 {
                                     CollideCapsuleCapsule(*this, *objects_[earlier], *objects_[later], found);
                                 }
                             }
                         }
                     }
                 });
    JoinBlockContacts(blockCount, contacts);
    return true;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> CollisionDetection::FindCapsulePairs() const
{
    if (!GetCollisionFunctions().HasCollisionFunction(CollisionObjectType_Capsule, CollisionObjectType_Capsule))
    {
        return {};
    }
    const GroupPairTable table(collidingGroupPairs_);
    const CapsuleList list(*this, CapsuleObjects(), table);
    if (list.objects.empty())
    {
        return {};
    }
    const std::vector<std::uint32_t>& capsules = list.objects;
    const std::vector<std::uint32_t>& groups = list.groups;
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> candidates = FindCandidates(list.shapes, groups);
    std::vector<OrderedCapsulePair> ordered(candidates.size());
    ForEachBlock(candidates.size(), CapsuleBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (std::size_t c = begin; c < end; ++c)
                     {
                         const auto [k, l] = candidates[c];
                         const std::uint32_t p = capsules[k];
                         const std::uint32_t q = capsules[l];
                         if (CapsulesShareParticle(p, q))
                         {
                             continue;
                         }
                         // Within a group the later object comes first; across groups the object of the pair's
                         // first group.
                         const std::uint32_t forward =
                             table.positions[std::size_t(groups[k]) * table.groups + groups[l]];
                         const std::uint32_t backward =
                             table.positions[std::size_t(groups[l]) * table.groups + groups[k]];
                         if (groups[k] == groups[l])
                         {
                             ordered[c] = {forward, q, p};
                         }
                         else if (forward != NoPair)
                         {
                             ordered[c] = {forward, p, q};
                         }
                         else if (backward != NoPair)
                         {
                             ordered[c] = {backward, q, p};
                         }
                     }
                 });
    return InListOrder(ordered);
}

} // namespace Zuvo
} // namespace Zantiv
