// Nearest particles through nanoflann.
#include "Plugins/Prisk/Private/NearestParticles.h"

#include <nanoflann.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zantiv::Plugins::Prisk
{
namespace
{

struct PositionList
{
    const Geometry::Vector3* positions;
    std::size_t count;

    std::size_t kdtree_get_point_count() const { return count; }
    float kdtree_get_pt(std::size_t index, std::size_t dimension) const
    {
        return positions[index][static_cast<int>(dimension)];
    }
    template <class Box>
    bool kdtree_get_bbox(Box&) const
    {
        return false;
    }
};

using Tree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, PositionList>, PositionList, 3,
                                                 std::uint32_t>;

} // namespace

struct NearestParticles::Index
{
    explicit Index(const PositionList& positions)
        : list(positions)
        , tree(3, list, nanoflann::KDTreeSingleIndexAdaptorParams(10))
    {
    }
    PositionList list;
    Tree tree;
};

NearestParticles::NearestParticles(const Geometry::Vector3* positions, std::size_t count)
{
    // nanoflann does not guard an empty list: such a tree is never built.
    if (positions != nullptr && count > 0)
    {
        index_ = std::make_unique<Index>(PositionList{positions, count});
    }
}

NearestParticles::~NearestParticles() = default;

Geometry::Vector3 NearestParticles::WeightedMean(const Geometry::Vector3& point, int count,
                                                 const Geometry::Vector3* values) const
{
    Geometry::Vector3 mean(0.0f, 0.0f, 0.0f);
    if (index_ == nullptr || count <= 0 || values == nullptr)
    {
        return mean;
    }
    // Small counts (the meshers clamp theirs to 64) need no allocation.
    constexpr std::size_t inPlace = 64;
    std::uint32_t fixedIndices[inPlace];
    float fixedDistances[inPlace];
    std::vector<std::uint32_t> moreIndices;
    std::vector<float> moreDistances;
    std::uint32_t* indices = fixedIndices;
    float* distancesSquared = fixedDistances;
    if (static_cast<std::size_t>(count) > inPlace)
    {
        moreIndices.resize(static_cast<std::size_t>(count));
        moreDistances.resize(static_cast<std::size_t>(count));
        indices = moreIndices.data();
        distancesSquared = moreDistances.data();
    }
    nanoflann::KNNResultSet<float, std::uint32_t> result(static_cast<std::size_t>(count));
    result.init(indices, distancesSquared);
    index_->tree.findNeighbors(result, point.data(), nanoflann::SearchParams());
    float weightSum = 0.0f;
    for (std::size_t k = 0; k < result.size(); ++k)
    {
        const float weight = 1.0f / std::max(0.00001f, std::sqrt(distancesSquared[k]));
        mean += values[indices[k]] * weight;
        weightSum += weight;
    }
    if (weightSum > 0.0f)
    {
        mean *= 1.0f / weightSum;
    }
    return mean;
}

} // namespace Zantiv::Plugins::Prisk
