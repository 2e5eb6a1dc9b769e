// Interface handles: release once when both words are set, moves hand ownership over, shared handles keep their
// object alive; and the provider's default version.
#include "NativeTools/IInterfaceProvider.h"
#include "NativeTools/InterfaceHandle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace InterfaceHandleTests
{
using Zantiv::InterfaceDeleter;
using Zantiv::InterfaceHandle;

struct CountingDeleter
{
    InterfaceDeleter head{[](void* object, InterfaceDeleter* deleter)
                          {
                              auto* self = reinterpret_cast<CountingDeleter*>(deleter);
                              ++self->calls;
                              self->lastObject = object;
                          }};
    int calls = 0;
    void* lastObject = nullptr;
};

TEST(InterfaceHandle, ReleasesOnlyWhenBothWordsAreSet)
{
    int object = 0;
    CountingDeleter deleter;
    struct Case
    {
        void* object;
        InterfaceDeleter* deleter;
        int expectedCalls;
    };
    const Case cases[] = {
        {&object, &deleter.head, 1}, {nullptr, &deleter.head, 0}, {&object, nullptr, 0}, {nullptr, nullptr, 0}};
    for (const Case& c : cases)
    {
        deleter.calls = 0;
        {
            InterfaceHandle handle(c.object, c.deleter);
        }
        EXPECT_EQ(deleter.calls, c.expectedCalls);
    }
    EXPECT_EQ(deleter.lastObject, &object);
}

TEST(InterfaceHandle, MoveHandsOwnershipOverAndResetEmpties)
{
    int object = 0;
    CountingDeleter deleter;
    InterfaceHandle first(&object, &deleter.head);
    InterfaceHandle second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(first.deleter(), nullptr);
    EXPECT_EQ(second.As<int>(), &object);

    InterfaceHandle third;
    third = std::move(second);
    EXPECT_EQ(deleter.calls, 0);
    // Through a reference, as generic code would move an element onto itself.
    InterfaceHandle& same = third;
    third = std::move(same);
    EXPECT_EQ(deleter.calls, 0);
    third.reset();
    EXPECT_EQ(deleter.calls, 1);
    EXPECT_FALSE(third);
    third.reset();
    EXPECT_EQ(deleter.calls, 1);

    // Assigning over an owning handle releases what it held first.
    int other = 0;
    InterfaceHandle fourth(&object, &deleter.head);
    fourth = InterfaceHandle(&other, &deleter.head);
    EXPECT_EQ(deleter.calls, 2);
    EXPECT_EQ(deleter.lastObject, &object);
}

struct Shared
{
    int part = 7;
};

TEST(InterfaceHandle, SharedHandleKeepsItsObjectAlive)
{
    auto owner = std::make_shared<Shared>();
    std::weak_ptr<Shared> watch = owner;
    InterfaceHandle handle = Zantiv::MakeInterfaceHandle(owner, &owner->part);
    owner.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(*handle.As<int>(), 7);
    handle.reset();
    EXPECT_TRUE(watch.expired());

    EXPECT_FALSE(Zantiv::MakeInterfaceHandle(std::shared_ptr<Shared>(), static_cast<int*>(nullptr)));
    auto another = std::make_shared<Shared>();
    EXPECT_FALSE(Zantiv::MakeInterfaceHandle(another, static_cast<int*>(nullptr)));
    EXPECT_EQ(another.use_count(), 1);
}

class NamedProvider : public Zantiv::IInterfaceProvider
{
public:
    InterfaceHandle GetInterface(const char* name, std::uint32_t id) override
    {
        if (name == nullptr || std::strcmp(name, "value") != 0 || id != 1)
        {
            return {};
        }
        return Zantiv::MakeInterfaceHandle(value_, value_.get());
    }

private:
    std::shared_ptr<int> value_ = std::make_shared<int>(3);
};

TEST(InterfaceProvider, DefaultVersionIsOneAndUnknownRequestsAreEmpty)
{
    NamedProvider provider;
    EXPECT_EQ(provider.GetVersion(), 1);
    EXPECT_EQ(*provider.GetInterface("value", 1).As<int>(), 3);
    EXPECT_FALSE(provider.GetInterface("value", 2));
    EXPECT_FALSE(provider.GetInterface(nullptr, 1));
}

} // namespace InterfaceHandleTests
