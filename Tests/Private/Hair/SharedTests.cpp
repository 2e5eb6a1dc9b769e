#include "Private/Hair/Shared.h"

#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <thread>
#include <unordered_map>
#include <vector>

namespace SharedTests
{

using Zantiv::Core::Shared;

TEST(Shared, WriteClonesOnceAndLeavesTheOtherSharerUntouched)
{
    Shared<std::vector<int>> first;
    first.Write() = {1, 2, 3};
    Shared<std::vector<int>> second;
    second.Assign(first);
    EXPECT_TRUE(second.SharesWith(first));
    EXPECT_EQ(&first.Read(), &second.Read()); // no copy for readers

    std::vector<int>& written = first.Write();
    written[0] = 10;
    EXPECT_FALSE(first.SharesWith(second));
    EXPECT_EQ(second.Read(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(first.Read(), (std::vector<int>{10, 2, 3}));

    // Now unshared: a second write returns the same storage.
    const int* storage = first.Read().data();
    first.Write()[1] = 20;
    EXPECT_EQ(first.Read().data(), storage);
    EXPECT_FALSE(first.IsShared());
}

TEST(Shared, ClearOnASharedHolderLeavesTheOtherSharersData)
{
    Shared<std::vector<float>> a;
    a.Write() = {1.0f, 2.0f};
    Shared<std::vector<float>> b(a);
    b.Clear();
    EXPECT_TRUE(b.Read().empty());
    EXPECT_EQ(a.Read(), (std::vector<float>{1.0f, 2.0f}));

    // Unshared: emptied in place with its storage released.
    a.Clear();
    EXPECT_TRUE(a.Read().empty());
    EXPECT_EQ(a.Read().capacity(), 0u);
    a.Clear(); // already empty: nothing happens
    EXPECT_TRUE(a.Read().empty());
}

TEST(Shared, ClearKeepingStorageKeepsOnlyAnUnsharedHoldersStorage)
{
    Shared<std::vector<int>> a;
    a.Write().assign(1000, 7);
    Shared<std::vector<int>> b(a);
    b.ClearKeepingStorage();
    EXPECT_TRUE(b.Read().empty());
    EXPECT_FALSE(b.SharesWith(a));
    EXPECT_EQ(a.Read(), std::vector<int>(1000, 7));

    // Unshared: emptied, and a rebuild of the same size writes into the storage it had.
    const int* storage = a.Read().data();
    a.ClearKeepingStorage();
    EXPECT_TRUE(a.Read().empty());
    a.Write().assign(1000, 8);
    EXPECT_EQ(a.Read().data(), storage);
    EXPECT_EQ(a.Read(), std::vector<int>(1000, 8));
}

TEST(Shared, HoldersMadeOrLeftEmptyShareAValueNoWriteReaches)
{
    using Holder = Shared<std::vector<int>>;
    const struct
    {
        const char* name;
        void (*empty)(Holder& holder, const Holder& full);
    } cases[] = {
        {"made empty", [](Holder&, const Holder&) {}},
        {"cleared while shared",
         [](Holder& holder, const Holder& full)
         {
             holder = full;
             holder.Clear();
         }},
        {"cleared for a rebuild while shared",
         [](Holder& holder, const Holder& full)
         {
             holder = full;
             holder.ClearKeepingStorage();
         }},
    };
    Holder full;
    full.Write() = {1, 2};
    for (const auto& c : cases)
    {
        const Holder earlier;
        Holder holder;
        c.empty(holder, full);
        EXPECT_TRUE(holder.Read().empty()) << c.name;
        EXPECT_TRUE(holder.SharesWith(earlier)) << c.name;
        holder.Write().push_back(5);
        EXPECT_EQ(holder.Read(), std::vector<int>{5}) << c.name;
        EXPECT_TRUE(earlier.Read().empty()) << c.name;
        EXPECT_TRUE(Holder().Read().empty()) << c.name;
        EXPECT_EQ(full.Read(), (std::vector<int>{1, 2})) << c.name;
    }

    // Threads making and writing new holders at once each write their own value.
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back(
            [&failed, t]
            {
                for (int round = 0; round < 2000; ++round)
                {
                    Holder holder;
                    failed = failed || !holder.Read().empty();
                    holder.Write().push_back(t);
                    failed = failed || holder.Read() != std::vector<int>{t};
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_FALSE(failed.load());
    EXPECT_TRUE(Holder().Read().empty());
}

// Memory reports count a value once by its identity: every holder that has not written (or was emptied while
// shared) must report one and the same live value, shared, until it writes its own.
TEST(Shared, EmptyHoldersReportOneSharedValueUntilTheyWrite)
{
    using Holder = Shared<std::vector<int>>;
    Holder full;
    full.Write() = {1, 2};
    Holder cleared(full);
    cleared.Clear();
    const Holder fresh;
    const Holder copied(fresh);
    for (const Holder* holder : std::initializer_list<const Holder*>{&fresh, &copied, &cleared})
    {
        EXPECT_EQ(holder->GetValueAddress(), Holder().GetValueAddress());
        EXPECT_NE(holder->GetValueAddress(), nullptr);
        EXPECT_FALSE(holder->GetWeakValue().expired());
        EXPECT_GT(holder->GetSharerCount(), 1);
        EXPECT_TRUE(holder->IsShared());
        EXPECT_TRUE(holder->SharesWith(Holder()));
        EXPECT_EQ(&holder->Read(), &Holder().Read());
    }

    Holder written(fresh);
    written.Write();
    EXPECT_NE(written.GetValueAddress(), fresh.GetValueAddress());
    EXPECT_EQ(written.GetSharerCount(), 1);
    EXPECT_FALSE(written.IsShared());
    EXPECT_FALSE(written.SharesWith(fresh));
    EXPECT_TRUE(fresh.Read().empty());
}

TEST(Shared, HandleCloneCopiesTheValue)
{
    Zantiv::Core::SharedDetail::Handle<std::vector<int>> handle(std::vector<int>{4, 5});
    const std::shared_ptr<Zantiv::Core::SharedDetail::HandleBase> clone = handle.Clone();
    handle.value[0] = 9;
    const auto& copy = static_cast<const Zantiv::Core::SharedDetail::Handle<std::vector<int>>&>(*clone);
    EXPECT_EQ(copy.value, (std::vector<int>{4, 5}));
}

TEST(Shared, MapAndCopyAssignmentShare)
{
    Shared<std::unordered_map<unsigned, int>> a;
    a.Write()[7] = 0;
    Shared<std::unordered_map<unsigned, int>> b;
    b = a;
    EXPECT_TRUE(b.SharesWith(a));
    b.Write()[9] = 1;
    EXPECT_EQ(a.Read().size(), 1u);
    EXPECT_EQ(b.Read().size(), 2u);
    b.Assign(b); // self-assignment keeps the value
    EXPECT_EQ(b.Read().size(), 2u);
}

// Many sharers of one array, each writing its own mark from its own thread while other threads keep sharing the
// master array: no sharer ever sees another's write, and the master is never changed.
TEST(Shared, ConcurrentSharersNeverSeeEachOthersWrites)
{
    constexpr int threadCount = 8;
    constexpr int rounds = 2000;
    constexpr int size = 64;
    Shared<std::vector<int>> master;
    master.Write().assign(size, -1);

    std::vector<Shared<std::vector<int>>> holders(threadCount);
    std::atomic<bool> failed{false};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&, t]()
            {
                ready.fetch_add(1);
                while (ready.load() < threadCount)
                {
                }
                Shared<std::vector<int>>& holder = holders[std::size_t(t)];
                for (int round = 0; round < rounds; ++round)
                {
                    holder.Assign(master);
                    std::vector<int>& values = holder.Write();
                    for (int& value : values)
                    {
                        value = t * rounds + round;
                    }
                    for (int value : holder.Read())
                    {
                        if (value != t * rounds + round)
                        {
                            failed = true;
                        }
                    }
                    // A second holder of this thread shares the written array and writes again.
                    Shared<std::vector<int>> copy(holder);
                    copy.Write()[0] = -2;
                    if (holder.Read()[0] != t * rounds + round)
                    {
                        failed = true;
                    }
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_FALSE(failed.load());
    for (int value : master.Read())
    {
        EXPECT_EQ(value, -1);
    }
}

} // namespace SharedTests
