// The global allocation functions of a test program that uses LargeAllocationGuard: malloc and free with a size
// check in front. Every non-aligned form is replaced so that allocation and release always pair up (the aligned
// forms stay the run-time's own, which pair among themselves).
#include "Tests/Support/LargeAllocationGuard.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace Zantiv::Testing
{

namespace
{
std::atomic<std::size_t> g_limit{0};
std::atomic<std::size_t> g_refused{0};
std::atomic<std::size_t> g_largest{0};

bool Allowed(std::size_t size)
{
    const std::size_t limit = g_limit.load(std::memory_order_relaxed);
    if (limit == 0 || size <= limit)
    {
        return true;
    }
    g_refused.fetch_add(1);
    std::size_t largest = g_largest.load();
    while (size > largest && !g_largest.compare_exchange_weak(largest, size))
    {
    }
    return false;
}

void* Allocate(std::size_t size)
{
    if (!Allowed(size))
    {
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size)
{
    void* memory = Allocate(size);
    if (memory == nullptr)
    {
        throw std::bad_alloc();
    }
    return memory;
}
} // namespace

LargeAllocationGuard::LargeAllocationGuard(std::size_t limit)
{
    g_refused = 0;
    g_largest = 0;
    g_limit = limit;
}

LargeAllocationGuard::~LargeAllocationGuard()
{
    g_limit = 0;
}

std::size_t LargeAllocationGuard::RefusedCount() const
{
    return g_refused.load();
}

std::size_t LargeAllocationGuard::LargestRefused() const
{
    return g_largest.load();
}

} // namespace Zantiv::Testing

void* operator new(std::size_t size)
{
    return Zantiv::Testing::AllocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return Zantiv::Testing::AllocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Zantiv::Testing::Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Zantiv::Testing::Allocate(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
