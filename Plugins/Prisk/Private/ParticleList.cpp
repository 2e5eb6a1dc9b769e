// The older particle accessor.
#include "Plugins/Prisk/Private/ParticleList.h"

#include <algorithm>

namespace Zantiv::Plugins::Prisk
{

ParticleList::ParticleList(std::size_t cloudCount, const std::uint64_t* counts,
                           const Geometry::Vector3* const* positions, const Geometry::Transform* transforms,
                           const std::int32_t* const* indexMaps, const std::int32_t* offsets, float radius)
    : radius_(radius)
{
    for (std::size_t c = 0; c < cloudCount; ++c)
    {
        clouds_.push_back({positions[c], indexMaps != nullptr ? indexMaps[c] : nullptr,
                           offsets != nullptr ? offsets[c] : 0, transforms != nullptr ? &transforms[c] : nullptr});
        counts_.push_back(counts[c]);
        firsts_.push_back(count_);
        count_ += counts[c];
    }
    if (cloudCount > 1)
    {
        particleClouds_.reserve(static_cast<std::size_t>(count_));
        for (std::size_t c = 0; c < cloudCount; ++c)
        {
            particleClouds_.insert(particleClouds_.end(), static_cast<std::size_t>(counts[c]),
                                   static_cast<std::uint16_t>(c));
        }
    }
}

std::size_t ParticleList::FindCloud(std::size_t index, std::size_t& local) const
{
    const std::size_t cloud = particleClouds_.empty() ? 0 : particleClouds_[index];
    local = index - static_cast<std::size_t>(firsts_[cloud]);
    return cloud;
}

Geometry::Vector3 ParticleList::GetPosition(std::size_t index) const
{
    std::size_t local = 0;
    const Cloud& cloud = clouds_[FindCloud(index, local)];
    if (cloud.indexMap != nullptr)
    {
        local = static_cast<std::size_t>(cloud.indexMap[local]);
    }
    else
    {
        local += static_cast<std::size_t>(cloud.offset);
    }
    const Geometry::Vector3& position = cloud.positions[local];
    return cloud.transform != nullptr ? cloud.transform->transformPoint(position) : position;
}

const Geometry::Vector3& ParticleList::GetRawPosition(std::size_t index) const
{
    std::size_t local = 0;
    return clouds_[FindCloud(index, local)].positions[local];
}

} // namespace Zantiv::Plugins::Prisk
