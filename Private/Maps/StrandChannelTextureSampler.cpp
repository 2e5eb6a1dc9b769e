#include "Private/Maps/StrandChannelTextureSampler.h"

#include "Private/Hair/HairBaseSA.h"

#include <nanoflann.hpp>

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::Vector3;

// The (u, v) points of the strands, as a nanoflann point cloud.
struct StrandChannelTextureSampler::Cloud
{
    std::vector<float> coordinates; // u, v per strand

    std::size_t kdtree_get_point_count() const { return coordinates.size() / 2; }
    float kdtree_get_pt(std::size_t index, std::size_t dimension) const { return coordinates[2 * index + dimension]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const
    {
        return false;
    }
};

struct StrandChannelTextureSampler::Tree
{
    using Index =
        nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 2, std::size_t>;

    explicit Tree(const Cloud& cloud)
        : index(2, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10))
    {
        index.buildIndex();
    }

    Index index;
};

StrandChannelTextureSampler::StrandChannelTextureSampler() = default;
StrandChannelTextureSampler::~StrandChannelTextureSampler() = default;

void StrandChannelTextureSampler::Prepare(const Zantiv::Hirsuvel::HairBaseSA& hair, int textureChannel)
{
    hair_ = &hair;
    tree_.reset();
    cloud_ = std::make_unique<Cloud>();
    const int count = hair.GetStrandCount();
    if (count <= 0 || textureChannel < 0 || textureChannel >= hair.GetTextureCoordinateChannelCount())
    {
        return;
    }
    std::vector<Vector3> coordinates(static_cast<std::size_t>(count));
    if (!hair.GetTextureCoordinates(textureChannel, 0, count, coordinates.data(), IHair::StrandDataType::PerStrand))
    {
        return;
    }
    cloud_->coordinates.resize(std::size_t(count) * 2u);
    for (int i = 0; i < count; ++i)
    {
        cloud_->coordinates[2 * std::size_t(i)] = coordinates[std::size_t(i)][0];
        cloud_->coordinates[2 * std::size_t(i) + 1] = coordinates[std::size_t(i)][1];
    }
    tree_ = std::make_unique<Tree>(*cloud_);
}

float StrandChannelTextureSampler::GetValue(const MeshValueSource& source, float u, float v, float w,
                                            const Zantiv::Hirsuvel::IPolygonMeshSA* mesh) const
{
    if (hair_ == nullptr || tree_ == nullptr || cloud_->coordinates.empty() || source.type < 0 || source.type > 2)
    {
        return 0.0f;
    }
    const float query[2] = {u, v};
    std::size_t strand = 0;
    float distanceSquared = 0.0f;
    nanoflann::KNNResultSet<float, std::size_t> result(1);
    result.init(&strand, &distanceSquared);
    tree_->index.findNeighbors(result, query, nanoflann::SearchParams());
    if (result.size() == 0)
    {
        return 0.0f;
    }
    int pointCount = 0;
    if (!hair_->GetStrandPointCounts(int(strand), 1, &pointCount) || pointCount <= 0)
    {
        pointCount = 1;
    }
    const float t = std::isnan(w) ? 0.0f : std::min(std::max(w, 0.0f), 1.0f);
    const int point = int(float(pointCount - 1) * t);
    return hair_->GetPointData(source.type, source.index, int(strand), point, mesh);
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
