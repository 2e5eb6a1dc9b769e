#include "Private/Mesh/PointSearchTree.h"

#include <nanoflann.hpp>

#include <cmath>

namespace Zantiv::Hirsuvel
{

namespace
{

// The list as nanoflann reads it.
struct PointList
{
    const std::vector<Vector3>* points;

    std::size_t kdtree_get_point_count() const { return points->size(); }
    float kdtree_get_pt(std::size_t index, std::size_t dimension) const { return (*points)[index][int(dimension)]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const
    {
        return false;
    }
};

using Tree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, PointList>, PointList, 3, std::uint32_t>;

} // namespace

struct PointSearchTree::Index
{
    // The tree builds itself on construction.
    explicit Index(const std::vector<Vector3>& points)
        : list{&points}
        , tree(3, list, nanoflann::KDTreeSingleIndexAdaptorParams(10))
    {
    }

    PointList list;
    Tree tree;
    std::once_flag countNodesBuilt;
    std::vector<CountNode> countNodes;
};

PointSearchTree::PointSearchTree(const std::vector<Vector3>& points)
    : index_(std::make_unique<Index>(points))
{
}

PointSearchTree::~PointSearchTree() = default;

int PointSearchTree::GetPointCount() const
{
    return int(index_->list.points->size());
}

int PointSearchTree::FindNearest(const Vector3& query, int count, int* indices, float* distancesSquared) const
{
    if (count <= 0)
    {
        return 0;
    }
    nanoflann::KNNResultSet<float, int> result{std::size_t(count)};
    result.init(indices, distancesSquared);
    index_->tree.findNeighbors(result, query.data(), nanoflann::SearchParams());
    return int(result.size());
}

int PointSearchTree::FindNearest(const Vector3& query, float* distanceSquared) const
{
    int index = -1;
    float distance = 0.0f;
    if (FindNearest(query, 1, &index, &distance) != 1)
    {
        return -1;
    }
    if (distanceSquared != nullptr)
    {
        *distanceSquared = distance;
    }
    return index;
}

bool PointSearchTree::HasFewerWithin(const Vector3& query, float radiusSquared, int count) const
{
    const std::vector<CountNode>& nodes = GetCountNodes();
    const std::size_t limit = std::size_t(std::max(count, 0));
    if (nodes.empty())
    {
        return limit > 0;
    }
    // Widened for rounding both ways: a node counts whole when it may reach the ball, and needs no splitting when
    // it lies surely inside.
    const float reach = radiusSquared * (1.0f + 1e-5f);
    const float inside = radiusSquared * (1.0f - 1e-5f);
    // The nodes that may reach the ball and could still be split, and the points of all that reach it: the
    // largest is split until the points are fewer than count, or nothing is left to split.
    constexpr std::size_t MaxOpen = 256;
    std::uint32_t open[MaxOpen];
    std::size_t openCount = 0;
    std::size_t found = 0;
    const auto take = [&](std::uint32_t index)
    {
        const CountNode& node = nodes[index];
        float nearest = 0.0f;
        float farthest = 0.0f;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float below = node.low[axis] - query[axis];
            const float above = query[axis] - node.high[axis];
            const float gap = std::max({below, above, 0.0f});
            const float span = std::max(-below, -above);
            nearest += gap * gap;
            farthest += span * span;
        }
        if (!(nearest < reach))
        {
            return true;
        }
        found += node.count;
        if (node.second != 0 && !(farthest < inside))
        {
            if (openCount == MaxOpen)
            {
                return false;
            }
            open[openCount++] = index;
        }
        return true;
    };
    if (!take(0))
    {
        return false;
    }
    while (found >= limit)
    {
        if (openCount == 0)
        {
            return false;
        }
        std::size_t largest = 0;
        for (std::size_t k = 1; k < openCount; ++k)
        {
            largest = nodes[open[k]].count > nodes[open[largest]].count ? k : largest;
        }
        const std::uint32_t index = open[largest];
        open[largest] = open[--openCount];
        found -= nodes[index].count;
        if (!take(index + 1) || !take(nodes[index].second))
        {
            return false;
        }
    }
    return true;
}

const std::vector<PointSearchTree::CountNode>& PointSearchTree::GetCountNodes() const
{
    std::call_once(index_->countNodesBuilt,
                   [this]
                   {
                       const Tree& tree = index_->tree;
                       if (tree.root_node != nullptr)
                       {
                           AddCountNode(tree.root_node);
                       }
                   });
    return index_->countNodes;
}

std::uint32_t PointSearchTree::AddCountNode(const void* opaque) const
{
    const Tree& tree = index_->tree;
    const auto* node = static_cast<const Tree::Node*>(opaque);
    std::vector<CountNode>& nodes = index_->countNodes;
    const auto index = std::uint32_t(nodes.size());
    nodes.emplace_back();
    CountNode box{};
    if (node->child1 == nullptr || node->child2 == nullptr)
    {
        // A leaf: the box of its points.
        box.count = std::uint32_t(node->node_type.lr.right - node->node_type.lr.left);
        for (int axis = 0; axis < 3; ++axis)
        {
            box.low[axis] = std::numeric_limits<float>::infinity();
            box.high[axis] = -std::numeric_limits<float>::infinity();
        }
        for (std::size_t i = node->node_type.lr.left; i < node->node_type.lr.right; ++i)
        {
            const Vector3& point = (*index_->list.points)[tree.vAcc[i]];
            for (int axis = 0; axis < 3; ++axis)
            {
                box.low[axis] = std::min(box.low[axis], point[axis]);
                box.high[axis] = std::max(box.high[axis], point[axis]);
            }
        }
        nodes[index] = box;
        return index;
    }
    AddCountNode(node->child1);
    const std::uint32_t second = AddCountNode(node->child2);
    const CountNode& a = nodes[index + 1];
    const CountNode& b = nodes[second];
    box.count = a.count + b.count;
    box.second = second;
    for (int axis = 0; axis < 3; ++axis)
    {
        box.low[axis] = std::min(a.low[axis], b.low[axis]);
        box.high[axis] = std::max(a.high[axis], b.high[axis]);
    }
    nodes[index] = box;
    return index;
}

std::vector<PointSearchTree::LeafPlace> PointSearchTree::GetLeafPlaces() const
{
    const Tree& tree = index_->tree;
    std::vector<LeafPlace> places(index_->list.points->size(), LeafPlace{0, 0});
    std::vector<const Tree::Node*> pending;
    if (tree.root_node != nullptr)
    {
        pending.push_back(tree.root_node);
    }
    while (!pending.empty())
    {
        const Tree::Node* node = pending.back();
        pending.pop_back();
        if (node->child1 == nullptr && node->child2 == nullptr)
        {
            for (std::size_t i = node->node_type.lr.left; i < node->node_type.lr.right; ++i)
            {
                places[tree.vAcc[i]] = LeafPlace{std::uint32_t(node->node_type.lr.left), std::uint32_t(i)};
            }
            continue;
        }
        for (const Tree::Node* child : {node->child1, node->child2})
        {
            if (child != nullptr)
            {
                pending.push_back(child);
            }
        }
    }
    return places;
}

void PointSearchTree::FindWithinRadius(const Vector3& query, float radiusSquared,
                                       std::vector<std::pair<std::uint32_t, float>>& matches) const
{
    nanoflann::SearchParams parameters;
    parameters.sorted = false;
    index_->tree.radiusSearch(query.data(), radiusSquared, matches, parameters);
}

bool IsFinitePoint(const Vector3& point)
{
    return std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]);
}

} // namespace Zantiv::Hirsuvel
