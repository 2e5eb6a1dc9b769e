#include "Private/Operators/Strands/ClumpPointTree.h"

#include "Private/Hair/IHair.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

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

// For each point, the number of the distinct point equal to it, distinct points numbered in the order they first
// occur (-1 for points that are not finite); one pass through an open-addressed table of twice the points.
std::vector<int> NumberDistinctClumpPoints(const std::vector<Vector3>& points, std::vector<Vector3>& distinct)
{
    int bits = 1;
    while ((std::size_t(1) << bits) < 2 * points.size())
    {
        ++bits;
    }
    const std::size_t mask = (std::size_t(1) << bits) - 1;
    // The home slot of each finite point first, so that the table reads ahead of the probes.
    std::vector<int> numbers(points.size(), -1);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        numbers[i] = IsFinitePoint(points[i]) ? int(ClumpPointHash(points[i], bits)) : -1;
    }
    constexpr std::size_t ReadAhead = 16;
    std::vector<int> table(mask + 1, -1);
    distinct.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        if (i + ReadAhead < points.size() && numbers[i + ReadAhead] >= 0)
        {
            __builtin_prefetch(&table[std::size_t(numbers[i + ReadAhead])]);
        }
        if (numbers[i] < 0)
        {
            continue;
        }
        std::size_t slot = std::size_t(numbers[i]);
        while (table[slot] >= 0 && !(distinct[std::size_t(table[slot])] == points[i]))
        {
            slot = (slot + 1) & mask;
        }
        if (table[slot] < 0)
        {
            table[slot] = int(distinct.size());
            distinct.push_back(points[i]);
        }
        numbers[i] = table[slot];
    }
    return numbers;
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

ClumpPointTree::ClumpPointTree(const std::vector<Vector3>& points)
{
    const std::vector<int> numbers = NumberDistinctClumpPoints(points, points_);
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
    if (!points_.empty())
    {
        tree_ = std::make_unique<PointSearchTree>(points_);
    }
}

ClumpPointTree::~ClumpPointTree() = default;

bool ClumpPointTree::IsEmpty() const
{
    return points_.empty();
}

int ClumpPointTree::FindNearest(const Vector3& query) const
{
    if (points_.empty() || !IsFinitePoint(query))
    {
        return -1;
    }
    const int index = tree_->FindNearest(query);
    return index >= 0 ? sourceIndices_[std::size_t(sourceOffsets_[std::size_t(index)])] : -1;
}

void ClumpPointTree::FindNearest(const Vector3& query, int count, std::vector<int>& out) const
{
    out.clear();
    if (points_.empty() || count <= 0 || !IsFinitePoint(query))
    {
        return;
    }
    // Each distinct point stands for at least one index, so count distinct points always give enough.
    const std::size_t wanted = std::min(std::size_t(count), points_.size());
    std::vector<int> nearest(wanted);
    std::vector<float> distances(wanted);
    nearest.resize(std::size_t(tree_->FindNearest(query, int(wanted), nearest.data(), distances.data())));
    for (int index : nearest)
    {
        const int end = sourceOffsets_[std::size_t(index) + 1];
        for (int k = sourceOffsets_[std::size_t(index)]; k < end && int(out.size()) < count; ++k)
        {
            out.push_back(sourceIndices_[std::size_t(k)]);
        }
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
