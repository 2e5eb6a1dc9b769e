#include "Private/Operators/Strands/PointKdTree.h"

#include <algorithm>

namespace Zantiv
{
namespace Hirsuvel
{

void PointKdTree::Build(int pointCount, const Vector3* positions, const int* pointIds)
{
    count_ = std::max(pointCount, 0);
    nodes_.assign(std::size_t(count_) + 1u, Node{0u, Vector3(0.0f, 0.0f, 0.0f)});
    if (count_ == 0)
    {
        return;
    }
    std::vector<int> order(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i)
    {
        order[std::size_t(i)] = i;
    }
    BuildRange(order, positions, pointIds, 0, count_, 1);
}

void PointKdTree::BuildRange(std::vector<int>& order, const Vector3* positions, const int* pointIds, int start, int end,
                             int node)
{
    // Iterates down the right spine and recurses into left subtrees, so the recursion depth stays logarithmic.
    while (end > start)
    {
        auto pointIndex = [&](int i) { return std::uint32_t(pointIds != nullptr ? pointIds[i] : i); };
        const int size = end - start;
        if (size == 1)
        {
            const int i = order[std::size_t(start)];
            nodes_[std::size_t(node)] = Node{pointIndex(i) << 2, positions[i]};
            return;
        }
        Vector3 low = positions[order[std::size_t(start)]];
        Vector3 high = low;
        for (int s = start + 1; s < end; ++s)
        {
            const Vector3& p = positions[order[std::size_t(s)]];
            for (int a = 0; a < 3; ++a)
            {
                low[a] = std::min(low[a], p[a]);
                high[a] = std::max(high[a], p[a]);
            }
        }
        int axis = 0;
        float extent = high[0] - low[0];
        if (high[1] - low[1] > extent)
        {
            axis = 1;
            extent = high[1] - low[1];
        }
        if (high[2] - low[2] > extent)
        {
            axis = 2;
        }

        // g: the size with every bit below its highest set bit set.
        unsigned g = unsigned(size);
        g |= g >> 1;
        g |= g >> 2;
        g |= g >> 4;
        g |= g >> 8;
        g |= g >> 16;
        const int left = int(g / 2 + g / 4) < size ? int(g / 2) : size - int(g / 4) - 1;
        const int median = start + left;
        std::nth_element(order.begin() + start, order.begin() + median, order.begin() + end,
                         [&](int a, int b) { return positions[a][axis] < positions[b][axis]; });
        const int i = order[std::size_t(median)];
        nodes_[std::size_t(node)] = Node{(pointIndex(i) << 2) | std::uint32_t(axis), positions[i]};
        BuildRange(order, positions, pointIds, start, median, 2 * node);
        start = median + 1;
        node = 2 * node + 1;
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
