// The particle accessor over world geometries.
#include "Plugins/Prisk/Private/ParticleList2.h"

#include "Plugins/Prisk/Private/MaterialValues.h"
#include "Plugins/Prisk/Public/IMaterial.h"
#include "Plugins/Prisk/Public/IWorldGeometry.h"

#include "NativeTools/Assert.h"

#include <algorithm>

namespace Zantiv::Plugins::Prisk
{

using Geometry::Vector3;

ParticleList2::ParticleList2(const std::vector<IWorldGeometry*>& geometries, double time, float radius,
                             float velocityScale)
    : radius_(radius)
    , velocityScale_(velocityScale)
{
    for (IWorldGeometry* geometry : geometries)
    {
        IMaterial* material = geometry != nullptr ? geometry->GetMaterial() : nullptr;
        if (material == nullptr)
        {
            continue;
        }
        std::size_t positionCount = 0, velocityCount = 0;
        const float* positions = ReadFloatElements(*material, 299, time, 3, positionCount);
        if (positions == nullptr || positionCount == 0)
        {
            continue;
        }
        const float* velocities = ReadFloatElements(*material, 271, time, 3, velocityCount);
        chunks_.push_back({reinterpret_cast<const Vector3*>(positions),
                           velocityCount == positionCount ? reinterpret_cast<const Vector3*>(velocities) : nullptr,
                           count_, count_ + positionCount});
        count_ += positionCount;
    }
}

bool ParticleList2::Get(std::size_t index, Vector3& position, Vector3& velocity) const
{
    const auto chunk = std::upper_bound(chunks_.begin(), chunks_.end(), index,
                                        [](std::size_t value, const Chunk& c) { return value < c.end; });
    if (chunk == chunks_.end() || index < chunk->first)
    {
        return ZANTIV_FAIL("");
    }
    const std::size_t local = index - chunk->first;
    position = chunk->positions[local];
    velocity = chunk->velocities != nullptr ? chunk->velocities[local] * velocityScale_ : Vector3(0.0f, 0.0f, 0.0f);
    return true;
}

} // namespace Zantiv::Plugins::Prisk
