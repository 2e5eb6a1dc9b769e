// The particle cloud of the simulation library: contiguous positions, optional velocities, and the clients told
// about every change of the particle set, most recently registered first.
#pragma once

#include "Geometry/Native/IParticles.h"

#include <cstdint>
#include <vector>

namespace Zantiv::Geometry
{

class Particles final : public IParticles
{
public:
    Particles() = default;
    /// Copies positions and velocities; the copy has no clients.
    Particles(const Particles& other);
    Particles& operator=(const Particles& other);
    ~Particles() = default;

    // IGeometry ---------------------------------------------------------------------------------------------------
    /// A copy of the positions and velocities without the client registrations, which belong to this object.
    UniqueHandle<IGeometry> Clone() const override;
    GeometryType GetType() const override { return GeometryType_Particles; }
    /// The box of the positions; the empty box without particles.
    Box<3, float> GetBoundingBox() const override;

    // IPointCloud -------------------------------------------------------------------------------------------------
    unsigned GetVertexCount() const override { return static_cast<unsigned>(positions_.size()); }
    /// Grows with particles at the origin (clients hear OnParticlesAdded(n - c, null)) or shrinks (clients hear
    /// OnParticlesRemoved(n, c - n)); the same count changes nothing.
    void SetVertexCount(unsigned count) override;
    /// An index past the particles is reported and gives a scratch vector.
    Vector3& GetVertex(unsigned index) override;
    /// Stores the position and tells the clients (OnParticleChanged); an index past the particles is reported
    /// and ignored.
    void SetVertex(unsigned index, const Vector3& position) override;

    // IParticles --------------------------------------------------------------------------------------------------
    void AddClient(IParticlesClient* client, std::uint64_t userValue) override;
    void RemoveClient(IParticlesClient* client) override;
    bool HasVelocities() const override { return !velocities_.empty(); }
    void SetHasVelocities(bool hasVelocities) override;
    Vector3& GetVelocity(std::uint32_t index) override;
    void SetVelocity(std::uint32_t index, const Vector3& velocity) override;

    // Particle set ------------------------------------------------------------------------------------------------
    /// Appends count particles copied from positions, or at the origin when positions is null, and tells the
    /// clients (OnParticlesAdded). Returns the index of the first new particle. Velocities are not touched.
    std::uint32_t AddParticles(std::uint32_t count, const Vector3* positions);
    /// Removes count particles from first on (later ones move down) and tells the clients (OnParticlesRemoved),
    /// also when count is 0. A range past the particles is reported (message "first + count <= count of particles") and
    /// changes nothing. Velocities are not touched.
    void RemoveParticles(std::uint32_t first, std::uint32_t count);
    /// Empties positions and velocities and drops every registration without telling anyone.
    void Clear();

    /// Contiguous positions and velocities.
    const std::vector<Vector3>& GetPositions() const { return positions_; }
    const std::vector<Vector3>& GetVelocities() const { return velocities_; }
    /// The first position, for writing many at once without telling the clients; null without particles.
    Vector3* GetPositionData() { return positions_.empty() ? nullptr : positions_.data(); }
    /// Replaces the velocity array (count may differ from the particle count only when it is 0).
    void SetVelocities(const Vector3* velocities, std::size_t count);

    std::size_t GetClientCount() const { return clients_.size(); }

private:
    struct Registration
    {
        IParticlesClient* client;
        std::uint64_t userValue;
    };

    /// Calls notify(client, userValue) on every registration, newest first, over a copy of the list so that a
    /// client may change the registrations.
    template <typename Notify>
    void NotifyClients(Notify notify) const;

    std::vector<Vector3> positions_;
    std::vector<Vector3> velocities_;
    /// Oldest first; notified from the back.
    std::vector<Registration> clients_;
    /// What index accessors hand out for an index that has no element.
    Vector3 scratch_{0.0f, 0.0f, 0.0f};
};

} // namespace Zantiv::Geometry
