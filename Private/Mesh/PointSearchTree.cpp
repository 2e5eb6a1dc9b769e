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
