// PointKdTree: a left-balanced k-d tree over 3D points stored as an implicit binary heap (node 1 the root, the
// children of node k at 2k and 2k + 1), for fixed-radius neighbour visits. The even root distribution finds the
// neighbourhood of every candidate root through it.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

/// Built once, then read-only: GetPoints may run from several threads at once.
class PointKdTree
{
public:
    /// Rebuilds the tree over pointCount positions. A node refers to its point by pointIds[i] when ids are
    /// given, else by i. Ties of the median selection are broken by the selection itself: any order that puts the
    /// median element at its slot is a valid tree. Never fails; a count of 0 or less gives an empty tree.
    void Build(int pointCount, const Vector3* positions, const int* pointIds = nullptr);

    /// Calls visit(point index, position, squared distance) for every point whose squared distance to query is
    /// strictly below radius squared, in a fixed order for a given tree and query. Allocates nothing for trees of
    /// up to 2^62 points.
    template <typename Visitor>
    void GetPoints(const Vector3& query, float radius, Visitor&& visit) const;

    int GetPointCount() const { return count_; }

private:
    struct Node
    {
        std::uint32_t indexAndAxis; // point index << 2 | split axis
        Vector3 position;
    };

    void BuildRange(std::vector<int>& order, const Vector3* positions, const int* pointIds, int start, int end,
                    int node);

    std::vector<Node> nodes_; // count_ + 1 entries; entry 0 is unused
    int count_ = 0;
};

template <typename Visitor>
void PointKdTree::GetPoints(const Vector3& query, float radius, Visitor&& visit) const
{
    if (count_ <= 0)
    {
        return;
    }
    const float radiusSquared = radius * radius;
    auto visitNode = [&](int k)
    {
        const Node& node = nodes_[std::size_t(k)];
        const float dx = query[0] - node.position[0];
        const float dy = query[1] - node.position[1];
        const float dz = query[2] - node.position[2];
        const float distanceSquared = dx * dx + dy * dy + dz * dz;
        if (distanceSquared < radiusSquared)
        {
            visit(int(node.indexAndAxis >> 2), node.position, distanceSquared);
        }
    };
    // Depth is at most 64, and each level leaves at most one pending sibling on the stack.
    int stack[130];
    int top = 0;
    stack[top++] = 1;
    const int internalLimit = (count_ + 1) / 2;
    while (top > 0)
    {
        const int k = stack[top - 1];
        if (k < internalLimit)
        {
            const Node& node = nodes_[std::size_t(k)];
            const int axis = int(node.indexAndAxis & 3u);
            const float difference = query[axis] - node.position[axis];
            const int nearChild = difference > 0.0f ? 2 * k + 1 : 2 * k;
            const int farChild = difference > 0.0f ? 2 * k : 2 * k + 1;
            stack[top - 1] = nearChild;
            if (radiusSquared > difference * difference)
            {
                stack[top++] = farChild;
            }
        }
        else
        {
            --top;
        }
        visitNode(k);
    }
    if (count_ % 2 == 0)
    {
        // The only child of node count_ / 2, which the loop treats as a leaf.
        visitNode(count_);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
