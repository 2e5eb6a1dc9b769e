// The thread log-context registry: sorted thread ids with a parallel list of stacks, under one mutex.
#include "NativeTools/LogContext.h"

#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace Zantiv::Log
{

namespace
{
std::mutex s_registryMutex;

struct ContextRegistry
{
    std::vector<std::uint32_t> threadIds;
    std::vector<std::vector<std::wstring>*> stacks;
};

ContextRegistry& GetRegistry()
{
    // Kept until the process ends, like the stacks it points to.
    static ContextRegistry* registry = new ContextRegistry();
    return *registry;
}
} // namespace

std::vector<std::wstring>& GetThreadContextStack()
{
    // The registry is searched once per thread; later calls use the remembered stack.
    thread_local std::vector<std::wstring>* cached = nullptr;
    if (cached != nullptr)
    {
        return *cached;
    }
    const std::uint32_t id = GetThreadId();
    std::lock_guard<std::mutex> lock(s_registryMutex);
    ContextRegistry& registry = GetRegistry();
    const auto found = std::lower_bound(registry.threadIds.begin(), registry.threadIds.end(), id);
    const auto index = static_cast<std::size_t>(found - registry.threadIds.begin());
    if (found == registry.threadIds.end() || *found != id)
    {
        auto* stack = new std::vector<std::wstring>();
        registry.stacks.insert(registry.stacks.begin() + static_cast<std::ptrdiff_t>(index), stack);
        registry.threadIds.insert(found, id);
    }
    cached = registry.stacks[index];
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
