// A recursive lock shared by copies of the object, with informational owner and state fields.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace Zantiv
{

/// Copies share one recursive mutex, which is destroyed with the last copy. Lock and Unlock must pair up on
/// the locking thread; IsLocked and the owner are hints read without synchronisation.
class CriticalSection
{
public:
    CriticalSection();

    /// Enters the lock (recursively on the owning thread), then records the caller as owner.
    void Lock();
    /// Clears the locked hint and leaves the lock.
    void Unlock();
    bool IsLocked() const { return locked_; }
    std::uint32_t GetOwnerThreadId() const { return ownerThreadId_; }

private:
    std::shared_ptr<std::recursive_mutex> section_;
    std::uint32_t ownerThreadId_ = 0;
    bool locked_ = false;
};

} // namespace Zantiv
