// Scoped timers and the per-thread timer stacks.
#include "NativeTools/ScopedTimer.h"

#include "NativeTools/SystemTools.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace Zantiv::Profile
{

std::atomic<bool> TimersEnabled{true};

namespace
{

/// Thread ids in ascending order with the stack of each thread at the same index. Stacks are never freed: a
/// thread id that the system gives out again finds the (empty) stack of the thread that had it before.
struct TimerStackTable
{
    std::mutex mutex;
    std::vector<std::uint32_t> threadIds;
    std::vector<std::vector<ScopedTimer*>*> stacks;
};

TimerStackTable& GetTable()
{
    static TimerStackTable* table = new TimerStackTable();
    return *table;
}

std::int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::vector<ScopedTimer*>& GetThreadTimerStack()
{
    // The table is searched once per thread; later calls use the remembered stack.
    thread_local std::vector<ScopedTimer*>* cached = nullptr;
    if (cached != nullptr)
    {
        return *cached;
    }
    TimerStackTable& table = GetTable();
    const std::uint32_t threadId = GetThreadId();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto position = std::lower_bound(table.threadIds.begin(), table.threadIds.end(), threadId);
    const std::size_t index = static_cast<std::size_t>(position - table.threadIds.begin());
    if (position == table.threadIds.end() || *position != threadId)
    {
        table.threadIds.insert(position, threadId);
        table.stacks.insert(table.stacks.begin() + static_cast<std::ptrdiff_t>(index), new std::vector<ScopedTimer*>());
        table.stacks[index]->reserve(16);
    }
    cached = table.stacks[index];
    return *cached;
}

ScopedTimer::ScopedTimer()
{
    if (TimersEnabled.load(std::memory_order_relaxed))
    {
        nestedTime_ = 0;
        running_ = true;
        startTime_ = SteadyNanoseconds();
        GetThreadTimerStack().push_back(this);
    }
}

ScopedTimer::~ScopedTimer()
{
    Stop();
}

std::int32_t ScopedTimer::Stop()
{
    if (nestedTime_ < 0)
    {
        return -1;
    }
    std::vector<ScopedTimer*>& stack = GetThreadTimerStack();
    const auto self = std::find(stack.rbegin(), stack.rend(), this);
    if (self != stack.rend())
    {
        stack.erase(std::next(self).base());
    }
    const std::int32_t elapsed = running_ ? static_cast<std::int32_t>((SteadyNanoseconds() - startTime_) / 1000000) : 0;
    if (!stack.empty())
    {
        stack.back()->nestedTime_ += elapsed;
    }
    const std::int32_t result = elapsed - nestedTime_;
    nestedTime_ = -1;
    running_ = false;
    return result;
}

} // namespace Zantiv::Profile
