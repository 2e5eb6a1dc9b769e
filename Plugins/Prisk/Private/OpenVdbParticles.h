// The particle-list form that OpenVDB's level-set rasteriser reads (double precision), over the particles of a
// level set. Included only by the level-set mesher's source, which includes OpenVDB.
#pragma once

#include "Plugins/Prisk/Private/ILevelSetParticles.h"

#include <openvdb/openvdb.h>

#include <cstddef>

namespace Zantiv::Plugins::Prisk
{

class OpenVdbParticles
{
public:
    using PosType = openvdb::Vec3R;

    explicit OpenVdbParticles(const ILevelSetParticles& list)
        : list_(list)
    {
    }

    std::size_t size() const { return list_.size(); }
    void getPos(std::size_t index, PosType& position) const
    {
        PosType velocity;
        Get(index, position, velocity);
    }
    void getPosRad(std::size_t index, PosType& position, openvdb::Real& radius) const
    {
        getPos(index, position);
        radius = list_.GetRadius();
    }
    void getPosRadVel(std::size_t index, PosType& position, openvdb::Real& radius, PosType& velocity) const
    {
        Get(index, position, velocity);
        radius = list_.GetRadius();
    }

private:
    /// Leaves the outputs unchanged when the list refuses the index.
    void Get(std::size_t index, PosType& position, PosType& velocity) const
    {
        Geometry::Vector3 p, v;
        if (list_.Get(index, p, v))
        {
            position = PosType(p.x(), p.y(), p.z());
            velocity = PosType(v.x(), v.y(), v.z());
        }
    }

    const ILevelSetParticles& list_;
};

} // namespace Zantiv::Plugins::Prisk
