// Particle clouds: the particle set, its velocities and its clients.
#include "Geometry/Native/Particles.h"

#include "NativeTools/Assert.h"

#include <algorithm>

namespace Zantiv::Geometry
{

Particles::Particles(const Particles& other)
    : positions_(other.positions_)
    , velocities_(other.velocities_)
{
}

Particles& Particles::operator=(const Particles& other)
{
    if (this != &other)
    {
        positions_ = other.positions_;
        velocities_ = other.velocities_;
    }
    return *this;
}

UniqueHandle<IGeometry> Particles::Clone() const
{
    return MakeUniqueHandle<IGeometry, Particles>(*this);
}

Box<3, float> Particles::GetBoundingBox() const
{
    Box<3, float> box = Box<3, float>::makeEmpty();
    for (const Vector3& position : positions_)
    {
        for (int k = 0; k < 3; ++k)
        {
            box.min()[k] = std::min(box.min()[k], position[k]);
            box.max()[k] = std::max(box.max()[k], position[k]);
        }
    }
    return box;
}

template <typename Notify>
void Particles::NotifyClients(Notify notify) const
{
    if (clients_.empty())
    {
        return;
    }
    const std::vector<Registration> registrations = clients_;
    for (auto it = registrations.rbegin(); it != registrations.rend(); ++it)
    {
        notify(*it->client, it->userValue);
    }
}

void Particles::SetVertexCount(unsigned count)
{
    const auto current = static_cast<unsigned>(positions_.size());
    if (count > current)
    {
        positions_.resize(count, Vector3(0.0f, 0.0f, 0.0f));
        NotifyClients([&](IParticlesClient& client, std::uint64_t userValue)
                      { client.OnParticlesAdded(count - current, nullptr, userValue); });
    }
    else if (count < current)
    {
        positions_.resize(count);
        NotifyClients([&](IParticlesClient& client, std::uint64_t userValue)
                      { client.OnParticlesRemoved(count, current - count, userValue); });
    }
}

Vector3& Particles::GetVertex(unsigned index)
{
    if (!ZANTIV_CHECK(index < positions_.size()))
    {
        scratch_ = Vector3(0.0f, 0.0f, 0.0f);
        return scratch_;
    }
    return positions_[index];
}

void Particles::SetVertex(unsigned index, const Vector3& position)
{
    if (!ZANTIV_CHECK(index < positions_.size()))
    {
        return;
    }
    positions_[index] = position;
    NotifyClients([&](IParticlesClient& client, std::uint64_t userValue)
                  { client.OnParticleChanged(index, &positions_[index], userValue); });
}

void Particles::AddClient(IParticlesClient* client, std::uint64_t userValue)
{
    if (ZANTIV_CHECK(client != nullptr))
    {
        clients_.push_back({client, userValue});
    }
}

void Particles::RemoveClient(IParticlesClient* client)
{
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(),
                                  [client](const Registration& registration) { return registration.client == client; }),
                   clients_.end());
}

void Particles::SetHasVelocities(bool hasVelocities)
{
    if (hasVelocities)
    {
        velocities_.resize(positions_.size(), Vector3(0.0f, 0.0f, 0.0f));
    }
    else
    {
        velocities_.clear();
    }
}

Vector3& Particles::GetVelocity(std::uint32_t index)
{
    if (!ZANTIV_CHECK(index < velocities_.size()))
    {
        scratch_ = Vector3(0.0f, 0.0f, 0.0f);
        return scratch_;
    }
    return velocities_[index];
}

void Particles::SetVelocity(std::uint32_t index, const Vector3& velocity)
{
    if (ZANTIV_CHECK(index < velocities_.size()))
    {
        velocities_[index] = velocity;
    }
}

std::uint32_t Particles::AddParticles(std::uint32_t count, const Vector3* positions)
{
    const auto first = static_cast<std::uint32_t>(positions_.size());
    if (positions != nullptr)
    {
        positions_.insert(positions_.end(), positions, positions + count);
    }
    else
    {
        positions_.resize(positions_.size() + count, Vector3(0.0f, 0.0f, 0.0f));
    }
    NotifyClients([&](IParticlesClient& client, std::uint64_t userValue)
                  { client.OnParticlesAdded(count, positions, userValue); });
    return first;
}

void Particles::RemoveParticles(std::uint32_t first, std::uint32_t count)
{
    const std::uint64_t end = static_cast<std::uint64_t>(first) + count;
    if (!ZANTIV_CHECK_MSG(end <= positions_.size(), "first + count <= count of particles"))
    {
        return;
    }
    if (count != 0)
    {
        positions_.erase(positions_.begin() + first, positions_.begin() + static_cast<std::ptrdiff_t>(end));
    }
    NotifyClients([&](IParticlesClient& client, std::uint64_t userValue)
                  { client.OnParticlesRemoved(first, count, userValue); });
}

void Particles::Clear()
{
    clients_.clear();
    positions_.clear();
    velocities_.clear();
}

void Particles::SetVelocities(const Vector3* velocities, std::size_t count)
{
    if (velocities == nullptr || count == 0)
    {
        velocities_.clear();
        return;
    }
    velocities_.assign(velocities, velocities + count);
}

} // namespace Zantiv::Geometry
