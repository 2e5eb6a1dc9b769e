#include "Geometry/Native/HairGeometry.h"
#include "Geometry/Native/Particles.h"

#include "Tests/Support/CheckRecorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ParticlesTests
{

using namespace Zantiv::Geometry;
using Zantiv::Testing::CheckRecorder;

/// Writes every notification as one line: "Added 5 null 7", "Removed 2 3 7", "Changed 1 7".
class RecordingClient : public IParticlesClient
{
public:
    void OnParticlesAdded(std::uint32_t count, const Vector3* positions, std::uint64_t userValue) override
    {
        events.push_back("Added " + std::to_string(count) + (positions ? " data " : " null ") +
                         std::to_string(userValue));
    }
    void OnParticlesRemoved(std::uint32_t first, std::uint32_t count, std::uint64_t userValue) override
    {
        events.push_back("Removed " + std::to_string(first) + " " + std::to_string(count) + " " +
                         std::to_string(userValue));
    }
    void OnParticleChanged(std::uint32_t index, const Vector3*, std::uint64_t userValue) override
    {
        events.push_back("Changed " + std::to_string(index) + " " + std::to_string(userValue));
    }

    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST(Particles, VertexCountChangesNotifyClients)
{
    Particles particles;
    RecordingClient client;
    particles.AddClient(&client, 7);
    struct Row
    {
        unsigned count;
        Events events;
    };
    for (const Row& row :
         {Row{5, {"Added 5 null 7"}}, Row{2, {"Removed 2 3 7"}}, Row{2, {}}, Row{0, {"Removed 0 2 7"}}})
    {
        particles.SetVertexCount(row.count);
        EXPECT_EQ(particles.GetVertexCount(), row.count);
        EXPECT_EQ(client.TakeEvents(), row.events) << row.count;
    }
}

TEST(Particles, AddAndRemoveParticles)
{
    Particles particles;
    const Vector3 first[4] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
    EXPECT_EQ(particles.AddParticles(4, first), 0u);
    RecordingClient client;
    particles.AddClient(&client, 1);

    EXPECT_EQ(particles.AddParticles(3, nullptr), 4u);
    EXPECT_EQ(particles.GetVertexCount(), 7u);
    for (unsigned k = 4; k < 7; ++k)
    {
        EXPECT_EQ(particles.GetVertex(k), Vector3(0, 0, 0));
    }
    EXPECT_EQ(particles.AddParticles(1, first), 7u);
    EXPECT_EQ(client.TakeEvents(), (Events{"Added 3 null 1", "Added 1 data 1"}));

    particles.RemoveParticles(1, 2);
    EXPECT_EQ(particles.GetVertexCount(), 6u);
    EXPECT_EQ(particles.GetVertex(1), Vector3(4, 4, 4));
    // Removing nothing still tells the clients.
    particles.RemoveParticles(3, 0);
    EXPECT_EQ(client.TakeEvents(), (Events{"Removed 1 2 1", "Removed 3 0 1"}));

    CheckRecorder checks;
    particles.RemoveParticles(5, 2);
    particles.RemoveParticles(0xFFFFFFFFu, 2);
    EXPECT_EQ(checks.Count(), 2u);
    EXPECT_EQ(particles.GetVertexCount(), 6u);
    EXPECT_TRUE(client.TakeEvents().empty());
}

TEST(Particles, ClientsAreCalledNewestFirstAndRemovedTogether)
{
    Particles particles;
    RecordingClient a, b;
    particles.AddClient(&a, 1);
    particles.AddClient(&b, 2);
    particles.AddClient(&a, 3);
    particles.SetVertexCount(1);
    EXPECT_EQ(a.TakeEvents(), (Events{"Added 1 null 3", "Added 1 null 1"}));
    EXPECT_EQ(b.TakeEvents(), (Events{"Added 1 null 2"}));

    particles.RemoveClient(&a);
    particles.SetVertexCount(2);
    EXPECT_TRUE(a.TakeEvents().empty());
    EXPECT_EQ(b.TakeEvents(), (Events{"Added 1 null 2"}));

    CheckRecorder checks;
    particles.AddClient(nullptr, 4);
    EXPECT_EQ(checks.LastCondition(), "client != nullptr");
    EXPECT_EQ(particles.GetClientCount(), 1u);
}

TEST(Particles, PositionsNotifyVelocitiesDoNot)
{
    Particles particles;
    particles.SetVertexCount(2);
    RecordingClient client;
    particles.AddClient(&client, 9);
    particles.SetVertex(1, Vector3(1, 2, 3));
    EXPECT_EQ(client.TakeEvents(), (Events{"Changed 1 9"}));

    EXPECT_FALSE(particles.HasVelocities());
    particles.SetHasVelocities(true);
    particles.SetVelocity(0, Vector3(4, 5, 6));
    EXPECT_TRUE(client.TakeEvents().empty());
    EXPECT_EQ(particles.GetVelocity(0), Vector3(4, 5, 6));

    // The velocity array follows the particle count only when asked to.
    particles.AddParticles(3, nullptr);
    EXPECT_EQ(particles.GetVelocities().size(), 2u);
    particles.SetHasVelocities(true);
    EXPECT_EQ(particles.GetVelocities().size(), 5u);
    EXPECT_EQ(particles.GetVelocity(4), Vector3(0, 0, 0));
    particles.SetHasVelocities(false);
    EXPECT_FALSE(particles.HasVelocities());
}

TEST(Particles, IndicesOutsideTheParticlesAreRefused)
{
    Particles particles;
    particles.SetVertexCount(2);
    CheckRecorder checks;
    particles.SetVertex(2, Vector3(1, 1, 1));
    EXPECT_EQ(particles.GetVertex(5), Vector3(0, 0, 0));
    particles.SetVelocity(0, Vector3(1, 1, 1));
    EXPECT_EQ(particles.GetVelocity(0), Vector3(0, 0, 0));
    EXPECT_EQ(checks.Count(), 4u);
    EXPECT_EQ(particles.GetVertex(1), Vector3(0, 0, 0));
}

TEST(Particles, CloneCopiesParticlesButNoRegistrations)
{
    Particles particles;
    const Vector3 positions[2] = {{1, 2, 3}, {-1, 5, 0}};
    particles.AddParticles(2, positions);
    particles.SetHasVelocities(true);
    particles.SetVelocity(1, Vector3(7, 7, 7));
    RecordingClient client;
    particles.AddClient(&client, 1);

    UniqueHandle<IGeometry> clone = particles.Clone();
    ASSERT_NE(clone.deleter(), nullptr);
    auto& copy = dynamic_cast<Particles&>(*clone);
    EXPECT_EQ(copy.GetPositions(), particles.GetPositions());
    EXPECT_EQ(copy.GetVelocity(1), Vector3(7, 7, 7));
    EXPECT_EQ(copy.GetClientCount(), 0u);
    copy.SetVertex(0, Vector3(9, 9, 9));
    EXPECT_TRUE(client.TakeEvents().empty());
    EXPECT_EQ(particles.GetVertex(0), Vector3(1, 2, 3));
}

TEST(Particles, BoundingBoxCoversThePositions)
{
    Particles particles;
    EXPECT_TRUE(particles.GetBoundingBox().isEmpty());
    const Vector3 positions[3] = {{1, 2, 3}, {-1, 5, 0}, {0, 0, 10}};
    particles.AddParticles(3, positions);
    const Box<3, float> box = particles.GetBoundingBox();
    EXPECT_EQ(box.min(), Vector3(-1, 0, 0));
    EXPECT_EQ(box.max(), Vector3(1, 5, 10));
}

TEST(Particles, ClearDropsEverythingSilently)
{
    Particles particles;
    particles.SetVertexCount(3);
    particles.SetHasVelocities(true);
    RecordingClient client;
    particles.AddClient(&client, 1);
    particles.Clear();
    EXPECT_EQ(particles.GetVertexCount(), 0u);
    EXPECT_FALSE(particles.HasVelocities());
    EXPECT_EQ(particles.GetClientCount(), 0u);
    EXPECT_TRUE(client.TakeEvents().empty());
}

TEST(HairGeometry, KeepsItsHandleAndCannotBeCopied)
{
    HairGeometry hair;
    EXPECT_EQ(hair.GetType(), GeometryType_HairGeometry);
    EXPECT_EQ(hair.GetHairHandle(), nullptr);
    int data = 0;
    hair.SetHairHandle(&data);
    EXPECT_EQ(hair.GetHairHandle(), &data);
    EXPECT_THROW(hair.Clone(), std::runtime_error);
    EXPECT_THROW(hair.GetBoundingBox(), std::runtime_error);
    try
    {
        hair.Clone();
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Not implemented");
    }
}

} // namespace ParticlesTests
