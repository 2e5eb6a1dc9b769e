// Profile targets with stored values and active components, and scoped timers nested on one thread and apart on
// several.
#include "NativeTools/AggregateActiveComponent.h"
#include "NativeTools/ProfileTarget.h"
#include "NativeTools/ScopedTimer.h"
#include "NativeTools/SystemTools.h"

#include <gtest/gtest.h>

#include <thread>

namespace ProfilingTests
{

using namespace Zantiv;
using namespace Zantiv::Profile;

namespace
{

/// Answers a fixed value for counter 2 and -1 for every other id; counts the questions.
class FixedComponent : public IActiveComponent
{
public:
    explicit FixedComponent(std::int64_t memory)
        : memory_(memory)
    {
    }
    std::int64_t GetValue(std::int32_t id, void* context) override
    {
        ++asked;
        lastContext = context;
        return id == CounterId_Memory ? memory_ : -1;
    }
    int asked = 0;
    void* lastContext = nullptr;

private:
    std::int64_t memory_;
};

/// Restores the timer switch however a test ends.
struct TimersSwitch
{
    explicit TimersSwitch(bool on) { TimersEnabled = on; }
    ~TimersSwitch() { TimersEnabled = true; }
};

} // namespace

TEST(ProfileTarget, StoredValuesComeBeforeTheComponent)
{
    ProfileTarget target;
    FixedComponent component(4096);
    EXPECT_EQ(target.GetValue("outputHair", CounterId_ComputeTime, nullptr), -1); // no entry

    target.SetValue("outputHair", CounterId_ComputeTime, 12);
    target.SetValue("outputHair", CounterId_ComputeTime, 15); // one pair per id, the last value
    target.SetActiveComponent("outputHair", &component);
    target.SetActiveComponent("SubSceneOverride", &component);
    target.SetValue("outputHair", CounterId_Memory, -1);
    EXPECT_EQ(target.GetEntryNames(), (std::vector<std::string>{"outputHair", "SubSceneOverride"}));
    ASSERT_NE(target.FindEntry("outputHair"), nullptr);
    EXPECT_EQ(target.FindEntry("outputHair")->values.size(), 2u);

    int context = 0;
    EXPECT_EQ(target.GetValue("outputHair", CounterId_ComputeTime, &context), 15);
    // A stored -1 is the answer: the component is not asked.
    EXPECT_EQ(target.GetValue("outputHair", CounterId_Memory, &context), -1);
    EXPECT_EQ(component.asked, 0);
    // No stored value: the component answers, with the caller's context.
    EXPECT_EQ(target.GetValue("SubSceneOverride", CounterId_Memory, &context), 4096);
    EXPECT_EQ(component.lastContext, &context);
    EXPECT_EQ(target.GetValue("SubSceneOverride", 99, nullptr), -1);
    EXPECT_EQ(target.GetValue("outputHai", CounterId_ComputeTime, nullptr), -1); // names compare whole

    // Detaching keeps an entry with values and removes one without; later entries move up.
    target.SetActiveComponent("outputHair", nullptr);
    EXPECT_EQ(target.GetActiveComponent("outputHair"), nullptr);
    EXPECT_EQ(target.GetValue("outputHair", CounterId_ComputeTime, nullptr), 15);
    target.GetOrAddEntry("third");
    target.SetActiveComponent("SubSceneOverride", static_cast<IActiveComponent*>(nullptr));
    EXPECT_EQ(target.GetEntryNames(), (std::vector<std::string>{"outputHair", "third"}));
    target.SetActiveComponent("missing", nullptr); // nothing to detach
    EXPECT_EQ(target.GetEntryNames().size(), 2u);
}

TEST(ProfileTarget, OwnedComponentsAreReleasedWhenReplaced)
{
    ProfileTarget target;
    auto owned = std::make_shared<FixedComponent>(1);
    std::weak_ptr<FixedComponent> watch = owned;
    target.SetActiveComponent("GeometryOverride", std::shared_ptr<IActiveComponent>(std::move(owned)));
    EXPECT_FALSE(watch.expired());
    FixedComponent other(2);
    target.SetActiveComponent("GeometryOverride", &other);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(target.GetActiveComponent("GeometryOverride"), &other);
    target.SetActiveComponent("GeometryOverride", nullptr); // the borrowed component is not deleted
    EXPECT_EQ(other.GetValue(CounterId_Memory, nullptr), 2);
}

TEST(AggregateActiveComponent, SumsTheChildrenThatAnswer)
{
    FixedComponent five(5), seven(7);
    struct Silent : IActiveComponent
    {
        std::int64_t GetValue(std::int32_t, void*) override { return -1; }
    } silent;

    AggregateActiveComponent none;
    EXPECT_EQ(none.GetValue(CounterId_Memory, nullptr), -1);

    AggregateActiveComponent aggregate;
    aggregate.AddComponents({&silent});
    EXPECT_EQ(aggregate.GetValue(CounterId_Memory, nullptr), -1);
    aggregate.AddComponents({&five, &seven});
    EXPECT_EQ(aggregate.GetComponents().size(), 3u);
    EXPECT_EQ(aggregate.GetValue(CounterId_Memory, nullptr), 12);
    EXPECT_EQ(aggregate.GetValue(CounterId_ComputeTime, nullptr), -1);

    // An aggregate is a component like any other.
    ProfileTarget target;
    target.SetActiveComponent("worldHair", &aggregate);
    EXPECT_EQ(target.GetValue("worldHair", CounterId_Memory, nullptr), 12);
    target.SetActiveComponent("worldHair", nullptr);
}

TEST(ScopedTimer, NestedTimersCountTheirOwnTime)
{
    TimersSwitch on(true);
    ScopedTimer outer;
    EXPECT_TRUE(outer.IsActive());
    Sleep(10);
    std::int32_t inner = 0;
    {
        ScopedTimer timer;
        EXPECT_EQ(GetThreadTimerStack().size(), 2u);
        EXPECT_EQ(GetThreadTimerStack().back(), &timer);
        Sleep(20);
        inner = timer.Stop();
        EXPECT_EQ(timer.Stop(), -1); // ended once only
    }
    const std::int32_t own = outer.Stop();
    EXPECT_GE(inner, 20);
    EXPECT_LT(inner, 200);
    // 30 ms or more in all, of which the inner timer's time is taken off.
    EXPECT_GE(own, 10);
    EXPECT_LT(own, 10 + 100);
    EXPECT_TRUE(GetThreadTimerStack().empty());
}

TEST(ScopedTimer, SwitchedOffTimersMeasureNothing)
{
    TimersSwitch on(true);
    ScopedTimer outer; // started while on
    {
        TimersEnabled = false;
        ScopedTimer inner;
        EXPECT_FALSE(inner.IsActive());
        EXPECT_EQ(GetThreadTimerStack().size(), 1u); // nothing pushed
        Sleep(15);
        EXPECT_EQ(inner.Stop(), -1);
    }
    // The outer timer still ends correctly, and the inactive one charged it nothing.
    EXPECT_GE(outer.Stop(), 15);
    EXPECT_TRUE(GetThreadTimerStack().empty());
}

TEST(ScopedTimer, EachThreadHasItsOwnStack)
{
    TimersSwitch on(true);
    std::vector<ScopedTimer*>* mainStack = &GetThreadTimerStack();
    ScopedTimer outer;
    std::vector<ScopedTimer*>* workerStacks[2] = {};
    std::int32_t workerOwn[2] = {};
    std::thread workers[2];
    for (int k = 0; k < 2; ++k)
    {
        workers[k] = std::thread(
            [&, k]
            {
                workerStacks[k] = &GetThreadTimerStack();
                ScopedTimer first;
                {
                    ScopedTimer nested;
                    Sleep(20);
                }
                workerOwn[k] = first.Stop();
            });
    }
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    EXPECT_NE(workerStacks[0], mainStack);
    EXPECT_NE(workerStacks[0], workerStacks[1]);
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_GE(workerOwn[k], 0);
        EXPECT_LT(workerOwn[k], 10); // the nested timer took the sleeping time
        EXPECT_TRUE(workerStacks[k]->empty());
    }
    // The workers' timers were never charged to this thread's timer.
    EXPECT_GE(outer.Stop(), 20);
    EXPECT_EQ(&GetThreadTimerStack(), mainStack);
}

} // namespace ProfilingTests
