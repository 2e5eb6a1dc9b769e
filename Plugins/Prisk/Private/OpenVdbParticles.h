// The particle-list form that OpenVDB's level-set rasteriser reads, over either particle accessor of the meshers.
// Included only by the meshers' sources, which include OpenVDB.
#pragma once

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
    void getPos(std::size_t index, PosType& position) const { list_.getPos(index, position); }
    void getPosRad(std::size_t index, PosType& position, openvdb::Real& radius) const
    {
        list_.getPosRad(index, position, radius);
    }
    void getPosRadVel(std::size_t index, PosType& position, openvdb::Real& radius, PosType& velocity) const
    {
        list_.getPosRadVel(index, position, radius, velocity);
    }

private:
    const List& list_;
};

} // namespace Zantiv::Plugins::Prisk
