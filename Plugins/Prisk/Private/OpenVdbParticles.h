// The particle-list form that OpenVDB's level-set rasteriser reads (double precision), over either particle accessor
// of the meshers (Get of position and velocity, GetRadius). Included only by the meshers' sources, which include
// OpenVDB.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <openvdb/openvdb.h>

#include <cstddef>

namespace Zantiv::Plugins::Prisk
{

template <typename List>
class OpenVdbParticles
{
public:
    using PosType = openvdb::Vec3R;

    explicit OpenVdbParticles(const List& list)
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

    const List& list_;
};

} // namespace Zantiv::Plugins::Prisk
