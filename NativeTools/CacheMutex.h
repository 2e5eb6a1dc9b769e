// A mutex member that lets its owner keep the compiler's copy and assignment: a copy gets a mutex of its own,
// unlocked, and assigning leaves the target's mutex as it is (a mutex is neither copyable nor movable).
#pragma once

#include <mutex>

namespace Zantiv
{

class CacheMutex : public std::mutex
{
public:
    CacheMutex() = default;
    CacheMutex(const CacheMutex&) noexcept
        : std::mutex()
    {
    }
    CacheMutex& operator=(const CacheMutex&) noexcept { return *this; }
};

} // namespace Zantiv
