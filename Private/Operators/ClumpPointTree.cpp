#include "Private/Operators/ClumpPointTree.h"

#include <nanoflann.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
struct PointCloud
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
} // namespace

bool IsFinitePoint(const Vector3& point)
{
    return std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]);
}

struct ClumpPointTree::Index
{
    explicit Index(const std::vector<Vector3>& points)
        : cloud{&points}
        , tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10))
    {
        tree.buildIndex();
    }

    PointCloud cloud;
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, PointCloud>, PointCloud, 3, std::uint32_t>
        tree;
};

ClumpPointTree::ClumpPointTree(const std::vector<Vector3>& points)
{
    points_.reserve(points.size());
    sourceIndices_.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        if (IsFinitePoint(points[i]))
        {
            points_.push_back(points[i]);
            sourceIndices_.push_back(int(i));
        }
    }
    if (!points_.empty())
    {
        index_ = std::make_unique<Index>(points_);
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
    std::uint32_t index = 0;
    float distance = 0.0f;
    nanoflann::KNNResultSet<float, std::uint32_t> result(1);
    result.init(&index, &distance);
    index_->tree.findNeighbors(result, query.data(), nanoflann::SearchParams());
    return result.size() > 0 ? sourceIndices_[index] : -1;
}

void ClumpPointTree::FindNearest(const Vector3& query, int count, std::vector<int>& out) const
{
    out.clear();
    if (points_.empty() || count <= 0 || !IsFinitePoint(query))
    {
        return;
    }
    const std::size_t wanted = std::min(std::size_t(count), points_.size());
    std::vector<std::uint32_t> indices(wanted);
    std::vector<float> distances(wanted);
    nanoflann::KNNResultSet<float, std::uint32_t> result(wanted);
    result.init(indices.data(), distances.data());
    index_->tree.findNeighbors(result, query.data(), nanoflann::SearchParams());
    for (std::size_t k = 0; k < result.size(); ++k)
    {
        out.push_back(sourceIndices_[indices[k]]);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
