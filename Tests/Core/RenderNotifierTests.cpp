#include "Core/RenderNotifier.h"
#include "Core/RenderRepresentable.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zantiv::Plugins::Hirsuvel
{
namespace RenderNotifierTests
{

namespace
{

/// Counts the notifications that changed its flag.
class CountingRepresentable : public RenderRepresentable
{
public:
    bool IsRendering(bool state, bool update) override
    {
        const bool changed = RenderRepresentable::IsRendering(state, update);
        changes += changed ? 1 : 0;
        lastUpdate = update;
        ++calls;
        return changed;
    }
    using RenderRepresentable::IsRendering;
    int calls = 0;
    int changes = 0;
    bool lastUpdate = false;
};

/// Destroys another representable when it is told.
class DestroyingRepresentable : public RenderRepresentable
{
public:
    bool IsRendering(bool state, bool update) override
    {
        victim.reset();
        return RenderRepresentable::IsRendering(state, update);
    }
    using RenderRepresentable::IsRendering;
    std::unique_ptr<CountingRepresentable> victim;
};

class RenderNotifierTest : public ::testing::Test
{
protected:
    void TearDown() override { RenderNotifier::SetIsRendering(false, false); }
};

TEST_F(RenderNotifierTest, NotifiesOnlyOnAChange)
{
    CountingRepresentable a;
    CountingRepresentable b;
    const Core::Tests::LogCapture log;
    RenderNotifier::SetIsRendering(false, true);
    EXPECT_EQ(a.calls + b.calls, 0);
    EXPECT_TRUE(log.Messages().empty());

    RenderNotifier::SetIsRendering(true, true);
    EXPECT_TRUE(RenderNotifier::IsRendering());
    EXPECT_EQ(a.changes, 1);
    EXPECT_EQ(b.changes, 1);
    EXPECT_TRUE(a.lastUpdate);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"NotifyRenderingScene: true"});

    // Telling an object the state it already has reports no change.
    EXPECT_FALSE(a.IsRendering(true, false));
}

TEST_F(RenderNotifierTest, ObjectFlagAndNotifierFlagAreSeparate)
{
    CountingRepresentable representable;
    EXPECT_FALSE(representable.IsRendering());
    EXPECT_TRUE(representable.IsRendering(true, false));
    EXPECT_TRUE(representable.IsRendering()); // its own flag, with the notifier off
    EXPECT_FALSE(RenderNotifier::IsRendering());

    CountingRepresentable other;
    RenderNotifier::NotifyRenderingScene(true, true);
    EXPECT_TRUE(other.IsRendering());
    EXPECT_FALSE(RenderNotifier::IsRendering());
    RenderNotifier::SetIsRendering(true, false);
    RenderNotifier::NotifyRenderingScene(false, false);
    EXPECT_TRUE(other.IsRendering()); // the notifier's flag still says so
}

TEST_F(RenderNotifierTest, DestroyedObjectsAreNeverTold)
{
    int callsOfDestroyed = 0;
    {
        CountingRepresentable gone;
        gone.IsRendering(false, false);
        callsOfDestroyed = gone.calls;
    }
    auto destroyer = std::make_unique<DestroyingRepresentable>();
    destroyer->victim = std::make_unique<CountingRepresentable>();
    CountingRepresentable survivor;
    RenderNotifier::SetIsRendering(true, false);
    EXPECT_EQ(destroyer->victim, nullptr);
    EXPECT_EQ(survivor.changes, 1);
    EXPECT_EQ(callsOfDestroyed, 1);

    // A copy registers on its own and unregisters when destroyed.
    {
        const CountingRepresentable copy = survivor;
        EXPECT_TRUE(copy.IsRendering());
    }
    RenderNotifier::SetIsRendering(false, false);
    EXPECT_EQ(survivor.changes, 2);
}

} // namespace

} // namespace RenderNotifierTests
} // namespace Zantiv::Plugins::Hirsuvel
