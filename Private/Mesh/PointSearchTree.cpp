#include "Private/Mesh/PointSearchTree.h"

#include "NativeTools/ParallelFor.h"

#include <nanoflann.hpp>
#include <tbb/parallel_invoke.h>

#include <cmath>
#include <mutex>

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

// Points per leaf of the tree.
constexpr std::size_t LeafSize = 10;
// Ranges of at most this many points are built as one subtree by the tree's own serial build, the larger ones split
// as that build splits them; the subtrees are built in parallel. The tree is the same for any value and any number
// of threads.
constexpr std::size_t SubtreePoints = 4096;

struct PointSearchTree::Index
{
    explicit Index(const std::vector<Vector3>& points)
        : list{&points}
        , tree(3, list, TreeParameters())
    {
        Build();
    }

    static nanoflann::KDTreeSingleIndexAdaptorParams TreeParameters()
    {
        return nanoflann::KDTreeSingleIndexAdaptorParams(
            LeafSize, nanoflann::KDTreeSingleIndexAdaptorFlags::SkipInitialBuildIndex);
    }

    // What the tree's buildIndex does, with the subtrees built in parallel: the same nodes, splits and point order.
    void Build()
    {
        tree.init_vind();
        if (tree.vAcc.empty())
        {
            return;
        }
        tree.computeBoundingBox(tree.root_bbox);
        Tree::BoundingBox box(tree.root_bbox);
        tree.root_node = Divide(0, tree.vAcc.size(), box);
    }

    // The node over vAcc[left, right) and its subtree; box comes in as the region the parent gave the node and
    // leaves as the box of its points, as in the tree's own divideTree, whose split this repeats for large ranges.
    Tree::Node* Divide(std::size_t left, std::size_t right, Tree::BoundingBox& box)
    {
        if (right - left <= SubtreePoints)
        {
            return BuildApart(left, right, box);
        }
        Tree::Node* node = nullptr;
        {
            std::lock_guard<std::mutex> guard(poolMutex);
            node = tree.pool.template allocate<Tree::Node>();
        }
        std::size_t split = 0;
        int axis = 0;
        float cut = 0.0f;
        tree.middleSplit_(tree, left, right - left, split, axis, cut, box);
        node->node_type.sub.divfeat = axis;
        Tree::BoundingBox leftBox(box);
        leftBox[std::size_t(axis)].high = cut;
        Tree::BoundingBox rightBox(box);
        rightBox[std::size_t(axis)].low = cut;
        const auto first = [&] { node->child1 = Divide(left, left + split, leftBox); };
        const auto second = [&] { node->child2 = Divide(left + split, right, rightBox); };
        if (ParallelLoopsEnabled.load(std::memory_order_relaxed))
        {
            tbb::parallel_invoke(first, second);
        }
        else
        {
            first();
            second();
        }
        node->node_type.sub.divlow = leftBox[std::size_t(axis)].high;
        node->node_type.sub.divhigh = rightBox[std::size_t(axis)].low;
        for (std::size_t k = 0; k < 3; ++k)
        {
            box[k].low = std::min(leftBox[k].low, rightBox[k].low);
            box[k].high = std::max(leftBox[k].high, rightBox[k].high);
        }
        return node;
    }

    // vAcc[left, right) built by the tree's own divideTree on a tree of its own, which keeps the nodes; its leaves
    // are then moved to their places in the whole list.
    Tree::Node* BuildApart(std::size_t left, std::size_t right, Tree::BoundingBox& box)
    {
        auto part = std::make_unique<Tree>(3, list, TreeParameters());
        part->vAcc.assign(tree.vAcc.begin() + std::ptrdiff_t(left), tree.vAcc.begin() + std::ptrdiff_t(right));
        Tree::Node* root = part->divideTree(*part, 0, right - left, box);
        std::copy(part->vAcc.begin(), part->vAcc.end(), tree.vAcc.begin() + std::ptrdiff_t(left));
        part->vAcc = std::vector<std::uint32_t>();
        std::vector<Tree::Node*> pending{root};
        while (!pending.empty())
        {
            Tree::Node* node = pending.back();
            pending.pop_back();
            if (node->child1 == nullptr && node->child2 == nullptr)
            {
                node->node_type.lr.left += left;
                node->node_type.lr.right += left;
                continue;
            }
            pending.push_back(node->child1);
            pending.push_back(node->child2);
        }
        std::lock_guard<std::mutex> guard(poolMutex);
        parts.push_back(std::move(part));
        return root;
    }

    PointList list;
    Tree tree;
    // The trees holding the nodes of the subtrees built apart, and the lock of tree's and their lists.
    std::vector<std::unique_ptr<Tree>> parts;
    std::mutex poolMutex;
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

} // namespace Zantiv::Hirsuvel
