#include "Private/Operators/ClumpPointTree.h"

#include "Private/IHair.h"

#include <algorithm>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{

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
    return index >= 0 ? sourceIndices_[std::size_t(index)] : -1;
}

void ClumpPointTree::FindNearest(const Vector3& query, int count, std::vector<int>& out) const
{
    out.clear();
    if (points_.empty() || count <= 0 || !IsFinitePoint(query))
    {
        return;
    }
    const std::size_t wanted = std::min(std::size_t(count), points_.size());
    out.resize(wanted);
    std::vector<float> distances(wanted);
    out.resize(std::size_t(tree_->FindNearest(query, int(wanted), out.data(), distances.data())));
    for (int& index : out)
    {
        index = sourceIndices_[std::size_t(index)];
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
