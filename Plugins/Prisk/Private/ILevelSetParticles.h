// The particles a level set is built from, as the particle meshers' lists provide them: a count, one radius and a
// position and velocity per particle. The rasteriser reads them from several worker threads at once.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <cstddef>

namespace Zantiv::Plugins::Prisk
{

class ILevelSetParticles
{
public:
    virtual ~ILevelSetParticles() = default;

    virtual std::size_t size() const = 0;
    virtual float GetRadius() const = 0;
    /// The position and velocity of particle index. False, leaving both unchanged, when the list refuses index.
    virtual bool Get(std::size_t index, Geometry::Vector3& position, Geometry::Vector3& velocity) const = 0;
};

} // namespace Zantiv::Plugins::Prisk
