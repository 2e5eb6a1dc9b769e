// The thread log-context table: sorted thread ids with a parallel list of stacks, under one mutex.
#include "NativeTools/LogContext.h"

#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace Zantiv::Log
{

/// The process-wide table of context stacks: thread ids in ascending order, each with its stack at the same
/// position, under one mutex. A thread's entry is added on its first request and never removed.
struct ThreadContextTable
{
    std::mutex mutex;
    std::vector<std::uint32_t> threadIds;
    std::vector<std::vector<std::wstring>*> stacks;
};

namespace
{
ThreadContextTable& GetThreadContextTable()
{
    // Kept until the process ends, like the stacks it points to.
    static ThreadContextTable* table = new ThreadContextTable();
    return *table;
}
} // namespace

std::vector<std::wstring>& GetThreadContextStack()
{
    // The table is searched once per thread; later calls use the remembered stack.
    thread_local std::vector<std::wstring>* cached = nullptr;
    if (cached != nullptr)
    {
        return *cached;
    }
    const std::uint32_t id = GetThreadId();
    ThreadContextTable& table = GetThreadContextTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = std::lower_bound(table.threadIds.begin(), table.threadIds.end(), id);
    const auto index = static_cast<std::size_t>(found - table.threadIds.begin());
    if (found == table.threadIds.end() || *found != id)
    {
        auto* stack = new std::vector<std::wstring>();
        table.stacks.insert(table.stacks.begin() + static_cast<std::ptrdiff_t>(index), stack);
        table.threadIds.insert(found, id);
    }
    cached = table.stacks[index];
    return *cached;
}

std::wstring GetThreadContext()
{
    return std::wstring(PeekThreadContext());
}

std::wstring_view PeekThreadContext()
{
    const std::vector<std::wstring>& stack = GetThreadContextStack();
    return stack.empty() ? std::wstring_view() : std::wstring_view(stack.back());
}

ScopedLogContext::ScopedLogContext(const char* name)
{
    GetThreadContextStack().push_back(ToWideString(std::string_view(name != nullptr ? name : "")));
}

ScopedLogContext::~ScopedLogContext()
{
    std::vector<std::wstring>& stack = GetThreadContextStack();
    if (!stack.empty())
    {
        stack.pop_back();
    }
}

} // namespace Zantiv::Log
