// The particle-cloud interface of the simulation library: simulated particles with optional per-particle
// velocities and observers (clients) that hear about every change of the particle set.
#pragma once

#include "Geometry/Native/IGeometry.h"

#include <cstdint>

namespace Zantiv::Geometry
{

/// An observer of a particle set. No destructor slot: a registration does not own its client.
class IParticlesClient
{
public:
    /// count particles were appended; positions points at their positions, or is null when they start at zero.
    virtual void OnParticlesAdded(std::uint32_t count, const Vector3* positions, std::uint64_t userValue) = 0;
    /// count particles starting at first were removed (count may be 0).
    virtual void OnParticlesRemoved(std::uint32_t first, std::uint32_t count, std::uint64_t userValue) = 0;
    /// Particle index moved to position.
    virtual void OnParticleChanged(std::uint32_t index, const Vector3* position, std::uint64_t userValue) = 0;

protected:
    ~IParticlesClient() = default;
};

/// Particles: one position per particle (the point cloud's vertices) and, optionally, one velocity each.
class IParticles : public IPointCloud
{
public:
    /// Registers a client with a value of the caller's choice; the same client may be registered more than
    /// once. A null client is reported ("client != nullptr") and not registered.
    virtual void AddClient(IParticlesClient* client, std::uint64_t userValue) = 0;
    /// Removes every registration of the client, whatever its value.
    virtual void RemoveClient(IParticlesClient* client) = 0;
    /// True when the velocity array is not empty.
    virtual bool HasVelocities() const = 0;
    /// True sizes the velocity array to the particle count (new entries zero); false empties it.
    virtual void SetHasVelocities(bool hasVelocities) = 0;
    /// The velocity of particle index; an index without a velocity is reported and gives a scratch vector.
    virtual Vector3& GetVelocity(std::uint32_t index) = 0;
    /// Stores the velocity of particle index without telling the clients; an index without a velocity is
    /// reported and ignored.
    virtual void SetVelocity(std::uint32_t index, const Vector3& velocity) = 0;

protected:
    ~IParticles() = default;
};

} // namespace Zantiv::Geometry
