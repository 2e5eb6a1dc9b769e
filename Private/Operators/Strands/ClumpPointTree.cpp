#include "Private/Operators/Strands/ClumpPointTree.h"

#include "Private/Hair/CommonHairSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandOffsets.h"
#include "Private/Hair/Utilities.h"
#include "Private/ParallelFor.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// A hash of the point's value (negative and positive zero hash alike, as they compare equal), its top bits of 64.
std::size_t ClumpPointHash(const Vector3& point, int bits)
{
    std::uint32_t words[3];
    for (int k = 0; k < 3; ++k)
    {
        const float value = point[k] + 0.0f;
        std::memcpy(&words[k], &value, sizeof(value));
    }
    std::uint64_t mixed =
        words[0] * 0x9E3779B97F4A7C15ull + words[1] * 0xC2B2AE3D27D4EB4Full + words[2] * 0x165667B19E3779F9ull;
    mixed = (mixed ^ (mixed >> 33)) * 0xFF51AFD7ED558CCDull;
    mixed = (mixed ^ (mixed >> 33)) * 0xC4CEB9FE1A85EC53ull;
    return std::size_t((mixed ^ (mixed >> 33)) >> (64 - bits));
}

// ParallelFor for bodies that cannot throw.
template <typename Body>
void RunInParallel(int begin, int end, Body&& body)
{
    static_cast<void>(ParallelFor(begin, end, std::forward<Body>(body)));
}

// Indices a block of the parallel passes that number the distinct points.
constexpr int NumberingBlock = 4096;

// The slot of each finite point in an open-addressed table of twice the points (-1 for points that are not finite),
// filled in parallel: a slot, once taken, holds the lowest index of the points equal to the one that took it, so
// that equal points all come to one slot.
std::vector<int> FillClumpPointTable(Span<const Vector3> span, std::vector<std::atomic<int>>& table)
{
    const Vector3* points = span.data();
    const std::size_t pointCount = std::size_t(span.size());
    int bits = 1;
    while ((std::size_t(1) << bits) < 2 * pointCount)
    {
        ++bits;
    }
    const std::size_t mask = (std::size_t(1) << bits) - 1;
    table = std::vector<std::atomic<int>>(mask + 1);
    const int count = span.size();
    std::vector<int> slots(pointCount, -1);
    RunInParallel(0, int(table.size()),
                  [&](int first, int last)
                  {
                      for (int k = first; k < last; ++k)
                      {
                          table[std::size_t(k)].store(-1, std::memory_order_relaxed);
                      }
                  });
    RunInParallel(0, count,
                  [&](int first, int last)
                  {
                      for (int i = first; i < last; ++i)
                      {
                          if (!IsFinitePoint(points[std::size_t(i)]))
                          {
                              continue;
                          }
                          std::size_t slot = ClumpPointHash(points[std::size_t(i)], bits);
                          for (;;)
                          {
                              int held = table[slot].load(std::memory_order_relaxed);
                              if (held < 0 && table[slot].compare_exchange_strong(held, i, std::memory_order_relaxed))
                              {
                                  break;
                              }
                              if (held >= 0 && points[std::size_t(held)] == points[std::size_t(i)])
                              {
                                  while (i < held &&
                                         !table[slot].compare_exchange_weak(held, i, std::memory_order_relaxed))
                                  {
                                  }
                                  break;
                              }
                              if (held >= 0)
                              {
                                  slot = (slot + 1) & mask;
                              }
                          }
                          slots[std::size_t(i)] = int(slot);
                      }
                  });
    return slots;
}

// For each point, the number of the distinct point equal to it, distinct points numbered in the order they first
// occur (-1 for points that are not finite), which go to distinct. The table and the numbering run in parallel,
// giving the same numbers as one pass in order.
std::vector<int> NumberDistinctClumpPoints(Span<const Vector3> span, std::vector<Vector3>& distinct)
{
    std::vector<std::atomic<int>> table;
    std::vector<int> numbers = FillClumpPointTable(span, table);
    const Vector3* points = span.data();
    const int count = span.size();
    // The first occurrence of each point's value, then the first occurrences counted block by block.
    const int blockCount = (count + NumberingBlock - 1) / NumberingBlock;
    std::vector<int> blockFirsts(std::size_t(blockCount) + 1, 0);
    RunInParallel(0, blockCount,
                  [&](int firstBlock, int lastBlock)
                  {
                      for (int b = firstBlock; b < lastBlock; ++b)
                      {
                          int firsts = 0;
                          for (int i = b * NumberingBlock; i < std::min(count, (b + 1) * NumberingBlock); ++i)
                          {
                              int& number = numbers[std::size_t(i)];
                              number = number >= 0 ? table[std::size_t(number)].load(std::memory_order_relaxed) : -1;
                              firsts += number == i ? 1 : 0;
                          }
                          blockFirsts[std::size_t(b) + 1] = firsts;
                      }
                  });
    table = std::vector<std::atomic<int>>();
    for (int b = 0; b < blockCount; ++b)
    {
        blockFirsts[std::size_t(b) + 1] += blockFirsts[std::size_t(b)];
    }
    // Each first occurrence's number; a later occurrence takes the number of its first, which lies before it.
    distinct.resize(std::size_t(blockFirsts.back()));
    std::vector<int> firstNumbers(std::size_t(count), -1);
    RunInParallel(0, blockCount,
                  [&](int firstBlock, int lastBlock)
                  {
                      for (int b = firstBlock; b < lastBlock; ++b)
                      {
                          int next = blockFirsts[std::size_t(b)];
                          for (int i = b * NumberingBlock; i < std::min(count, (b + 1) * NumberingBlock); ++i)
                          {
                              if (numbers[std::size_t(i)] == i)
                              {
                                  distinct[std::size_t(next)] = points[std::size_t(i)];
                                  firstNumbers[std::size_t(i)] = next++;
                              }
                          }
                      }
                  });
    RunInParallel(0, count,
                  [&](int first, int last)
                  {
                      for (int i = first; i < last; ++i)
                      {
                          const int firstOccurrence = numbers[std::size_t(i)];
                          numbers[std::size_t(i)] =
                              firstOccurrence >= 0 ? firstNumbers[std::size_t(firstOccurrence)] : -1;
                      }
                  });
    return numbers;
}
// What one pass over the points tells: whether they are all finite, and whether no coordinate of the finite ones
// is non-zero and below 2^-40 in magnitude. Then two distinct points differ by at least 2^-63 in some coordinate,
// whose square is a normal float: their squared distance is never zero, and a search from one of them finds it
// alone at the distance zero.
struct PointChecks
{
    bool allFinite = true;
    bool noTinyCoordinates = true;
};

PointChecks CheckPoints(Span<const Vector3> span)
{
    const Vector3* points = span.data();
    const float tiny = std::ldexp(1.0f, -40);
    std::atomic<bool> allFinite{true};
    std::atomic<bool> noTiny{true};
    RunInParallel(0, span.size(),
                  [&](int first, int last)
                  {
                      bool rangeFinite = true;
                      bool rangeNoTiny = true;
                      for (int i = first; i < last; ++i)
                      {
                          const Vector3& point = points[std::size_t(i)];
                          if (!IsFinitePoint(point))
                          {
                              rangeFinite = false;
                              continue;
                          }
                          for (int k = 0; k < 3; ++k)
                          {
                              const float magnitude = std::fabs(point[k]);
                              rangeNoTiny &= magnitude == 0.0f || magnitude >= tiny;
                          }
                      }
                      if (!rangeFinite)
                      {
                          allFinite.store(false, std::memory_order_relaxed);
                      }
                      if (!rangeNoTiny)
                      {
                          noTiny.store(false, std::memory_order_relaxed);
                      }
                  });
    return PointChecks{allFinite.load(), noTiny.load()};
}
} // namespace

Vector3 ReadRootPoint(const IHair& hair, int strand)
{
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    Vector3 root(notANumber, notANumber, notANumber);
    int count = 0;
    if (hair.GetStrandPointCounts(strand, 1, &count) && count > 0)
    {
        hair.GetStrandPoints(strand, 0, 1, &root, CoordinateSpace_Object);
    }
    return root;
}

namespace
{
// Strands ahead whose root vertex the reading of stored roots prefetches.
constexpr int RootPrefetchDistance = 16;

// ReadRootPoints for a hair that keeps its vertices, point ranges and strand transforms in arrays of its own: each
// root taken from the stored vertices and carried into object space as GetStrandPoints carries it, a strand whose
// range the arrays do not plainly give read by ReadRootPoint. Nothing is read, and the result is empty, for another
// hair; false when a range of strands threw (reported).
std::optional<bool> ReadStoredRootPoints(const IHair& hair, UnsetVector<Vector3>& out)
{
    const CommonHairSA* common = dynamic_cast<const CommonHairSA*>(&hair);
    if (common == nullptr)
    {
        return std::nullopt;
    }
    const int storedSpace = common->GetCoordinateSpace();
    const bool convert = storedSpace != CoordinateSpace_Object && common->HasStrandToObjectTransforms();
    if (convert && storedSpace != CoordinateSpace_Strand)
    {
        return std::nullopt;
    }
    const int strandCount = int(out.size());
    const StrandOffsets offsets = common->GetStrandOffsets();
    const StrandTransform* transforms = convert ? common->GetStrandToObjectTransformsInPlace(0, strandCount) : nullptr;
    if (offsets.GetStrandCount() != strandCount || (convert && transforms == nullptr))
    {
        return std::nullopt;
    }
    const Vector3* stored = common->GetStoredVertices();
    const std::int64_t vertexCount = common->GetVertexCount();
    return ParallelFor(0, strandCount,
                       [&](int first, int last)
                       {
                           for (int strand = first; strand < last; ++strand)
                           {
                               // The roots a few strands on, whose vertices lie far apart, are asked for early.
                               if (strand + RootPrefetchDistance < last)
                               {
                                   __builtin_prefetch(stored + offsets.GetFirstVertex(strand + RootPrefetchDistance));
                               }
                               const std::int64_t vertex = offsets.GetFirstVertex(strand);
                               if (!offsets.IsReadable(strand) || offsets.GetPointCount(strand) <= 0 || vertex < 0 ||
                                   vertex >= vertexCount)
                               {
                                   out[std::size_t(strand)] = ReadRootPoint(hair, strand);
                                   continue;
                               }
                               Vector3 root = stored[vertex];
                               if (convert)
                               {
                                   // The conversion's transformPoint, which TransformPoints applies to one point:
                                   // the frame is repaired only when it has a zero axis.
                                   StrandTransform repaired;
                                   root = GetObjectSpaceConversion(transforms[strand], repaired).transformPoint(root);
                               }
                               out[std::size_t(strand)] = root;
                           }
                       });
}
} // namespace

bool ReadRootPoints(const IHair& hair, UnsetVector<Vector3>& out)
{
    const int strandCount = std::max(hair.GetStrandCount(), 0);
    out.resize(std::size_t(strandCount));
    if (strandCount == 0)
    {
        return true;
    }
    // The strand transforms are brought up to date here, once, rather than by the first worker to read one.
    static_cast<void>(GetStrandToObjectTransform(hair, 0));
    if (const std::optional<bool> read = ReadStoredRootPoints(hair, out))
    {
        return *read;
    }
    return ParallelFor(0, strandCount,
                       [&](int first, int last)
                       {
                           for (int strand = first; strand < last; ++strand)
                           {
                               out[std::size_t(strand)] = ReadRootPoint(hair, strand);
                           }
                       });
}

ClumpPointTree::ClumpPointTree(Span<const Vector3> points)
{
    const PointChecks checks = CheckPoints(points);
    ownPointsNearest_ = checks.noTinyCoordinates;
    if (checks.allFinite && checks.noTinyCoordinates && !points.empty())
    {
        // Usually every point is finite and given once: the grid over them all, which finds equal points, is then
        // the grid of the distinct points, each its own only index and its own only nearest point.
        std::unique_ptr<ClumpPointGrid> grid = std::make_unique<ClumpPointGrid>(points);
        if (!grid->HasEqualPoints())
        {
            grid_ = std::move(grid);
            pointCount_ = std::size_t(points.size());
            eachGivenOnce_ = true;
            // The points for a search without the grid are taken from it when the first such search comes.
            return;
        }
    }
    numbers_ = NumberDistinctClumpPoints(points, points_);
    pointCount_ = points_.size();
    if (!PlaceDistinctSources(numbers_))
    {
        PlaceSources(numbers_);
    }
    grid_ = std::make_unique<ClumpPointGrid>(points_);
}

const PointSearchTree& ClumpPointTree::Tree() const
{
    // The build's parallel tasks are kept apart from the caller's: a thread waiting for them must not take up
    // another search of the caller's loop, which would wait here for the build it is part of.
    std::call_once(treeOnce_,
                   [this]
                   {
                       tbb::this_task_arena::isolate(
                           [this]
                           {
                               if (eachGivenOnce_)
                               {
                                   grid_->GetPoints(points_);
                               }
                               tree_ = std::make_unique<PointSearchTree>(points_);
                           });
                   });
    return *tree_;
}

int ClumpPointTree::FindNearestNumber(const Vector3& query) const
{
    if (pointCount_ == 0)
    {
        return -1;
    }
    const int clear = grid_->FindClearlyNearest(query);
    return clear >= 0 ? clear : Tree().FindNearest(query);
}

int ClumpPointTree::FindNearestToOwnPoint(int index) const
{
    if (eachGivenOnce_)
    {
        if (index < 0 || std::size_t(index) >= pointCount_)
        {
            return -1;
        }
        return index;
    }
    if (index < 0 || index >= int(numbers_.size()) || numbers_[std::size_t(index)] < 0)
    {
        return -1;
    }
    const std::size_t number = std::size_t(numbers_[std::size_t(index)]);
    if (!ownPointsNearest_)
    {
        return FindNearest(points_[number]);
    }
    return sourceIndices_[std::size_t(sourceOffsets_[number])];
}

bool ClumpPointTree::PlaceDistinctSources(const std::vector<int>& numbers)
{
    // When every finite point is given once, each distinct point stands for one index, its first occurrence: the
    // lists are made in parallel.
    std::atomic<std::size_t> finite{0};
    RunInParallel(0, int(numbers.size()),
                  [&](int first, int last)
                  {
                      std::size_t count = 0;
                      for (int i = first; i < last; ++i)
                      {
                          count += numbers[std::size_t(i)] >= 0 ? 1u : 0u;
                      }
                      finite += count;
                  });
    if (finite.load() != points_.size())
    {
        return false;
    }
    sourceOffsets_.resize(points_.size() + 1);
    sourceIndices_.resize(points_.size());
    RunInParallel(0, int(sourceOffsets_.size()),
                  [&](int first, int last)
                  {
                      for (int d = first; d < last; ++d)
                      {
                          sourceOffsets_[std::size_t(d)] = d;
                      }
                  });
    RunInParallel(0, int(numbers.size()),
                  [&](int first, int last)
                  {
                      for (int i = first; i < last; ++i)
                      {
                          if (numbers[std::size_t(i)] >= 0)
                          {
                              sourceIndices_[std::size_t(numbers[std::size_t(i)])] = i;
                          }
                      }
                  });
    return true;
}

void ClumpPointTree::PlaceSources(const std::vector<int>& numbers)
{
    // Each distinct point's indices, counted, then placed in increasing order.
    sourceOffsets_.assign(points_.size() + 1, 0);
    for (int number : numbers)
    {
        if (number >= 0)
        {
            ++sourceOffsets_[std::size_t(number) + 1];
        }
    }
    for (std::size_t d = 0; d < points_.size(); ++d)
    {
        sourceOffsets_[d + 1] += sourceOffsets_[d];
    }
    sourceIndices_.resize(std::size_t(sourceOffsets_.back()));
    std::vector<int> next(sourceOffsets_.begin(), sourceOffsets_.end() - 1);
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        if (numbers[i] >= 0)
        {
            sourceIndices_[std::size_t(next[std::size_t(numbers[i])]++)] = int(i);
        }
    }
}

ClumpPointTree::~ClumpPointTree() = default;

bool ClumpPointTree::IsEmpty() const
{
    return pointCount_ == 0;
}

int ClumpPointTree::FirstSource(int number) const
{
    return eachGivenOnce_ ? number : sourceIndices_[std::size_t(sourceOffsets_[std::size_t(number)])];
}

int ClumpPointTree::FindNearest(const Vector3& query) const
{
    if (pointCount_ == 0 || !IsFinitePoint(query))
    {
        return -1;
    }
    const int number = FindNearestNumber(query);
    return number >= 0 ? FirstSource(number) : -1;
}

bool ClumpPointTree::FindNearestOfEach(Span<const Vector3> queries, std::vector<int>& out) const
{
    out.resize(std::size_t(queries.size()));
    return FindNearestOfEach(queries, out.data());
}

bool ClumpPointTree::FindNearestOfEach(Span<const Vector3> queries, int* out) const
{
    if (pointCount_ == 0)
    {
        std::fill_n(out, queries.size(), -1);
        return true;
    }
    // Each range asks the grid for a block of its queries at a time, and the tree for those the grid leaves.
    constexpr int Block = 256;
    return ParallelFor(0, int(queries.size()),
                       [&](int first, int last)
                       {
                           // A range that throws answers -1.
                           std::fill(out + first, out + last, -1);
                           int numbers[Block];
                           for (int block = first; block < last; block += Block)
                           {
                               const int count = std::min(Block, last - block);
                               grid_->FindClearlyNearestOfEach(queries.data() + block, count, numbers);
                               for (int k = 0; k < count; ++k)
                               {
                                   const Vector3& query = queries.data()[block + k];
                                   if (!IsFinitePoint(query))
                                   {
                                       continue;
                                   }
                                   const int number = numbers[k] >= 0 ? numbers[k] : Tree().FindNearest(query);
                                   out[block + k] = number >= 0 ? FirstSource(number) : -1;
                               }
                           }
                       });
}

void ClumpPointTree::FindNearest(const Vector3& query, int count, std::vector<int>& out) const
{
    out.clear();
    if (pointCount_ == 0 || count <= 0 || !IsFinitePoint(query))
    {
        return;
    }
    if (count == 1)
    {
        const int nearest = FindNearest(query);
        if (nearest >= 0)
        {
            out.push_back(nearest);
        }
        return;
    }
    // Each distinct point stands for at least one index, so count distinct points always give enough. The usual
    // few candidates are found in arrays on the stack, so that a search allocates nothing.
    constexpr std::size_t OnStack = 32;
    const std::size_t wanted = std::min(std::size_t(count), pointCount_);
    int nearestOnStack[OnStack];
    float distancesOnStack[OnStack];
    std::vector<int> nearestOnHeap;
    std::vector<float> distancesOnHeap;
    int* nearest = nearestOnStack;
    float* distances = distancesOnStack;
    if (wanted > OnStack)
    {
        nearestOnHeap.resize(wanted);
        distancesOnHeap.resize(wanted);
        nearest = nearestOnHeap.data();
        distances = distancesOnHeap.data();
    }
    const int found = Tree().FindNearest(query, int(wanted), nearest, distances);
    if (eachGivenOnce_)
    {
        out.assign(nearest, nearest + found);
        return;
    }
    for (int n = 0; n < found; ++n)
    {
        const std::size_t index = std::size_t(nearest[n]);
        const int end = sourceOffsets_[index + 1];
        for (int k = sourceOffsets_[index]; k < end && int(out.size()) < count; ++k)
        {
            out.push_back(sourceIndices_[std::size_t(k)]);
        }
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
