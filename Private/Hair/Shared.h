// Copy-on-write holders for the arrays of a hair object. Copying a hair only shares its arrays; an array is
// duplicated the first time one of its sharers writes to it, and only that array.
#pragma once

#include "Private/Hair/UnsetVector.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace Zantiv
{
namespace Core
{
namespace SharedDetail
{

// Copies a value into a fresh one. Propagates allocation failures.
template <typename T>
void CopyInto(const T& source, T& copy)
{
    copy = source;
}

// Copies bytes from source to target (ranges that do not overlap), in parallel blocks when there are many, isolated
// from outer work. Cannot fail.
void CopyBytesInParallel(const void* source, std::size_t bytes, void* target);

// Arrays of plain records that leave their new elements unset are copied in parallel blocks, so that a large
// array's clone is neither one serial pass nor written twice.
template <typename E>
void CopyInto(const Hirsuvel::UnsetVector<E>& source, Hirsuvel::UnsetVector<E>& copy)
{
    if constexpr (std::is_trivially_copyable<E>::value)
    {
        copy = Hirsuvel::MakeUnsetVector<E>(source.size());
        CopyBytesInParallel(source.data(), source.size() * sizeof(E), copy.data());
    }
    else
    {
        copy = source;
    }
}

// Type-erased handle of one shared value. Handles are allocated together with their reference counts.
class HandleBase
{
public:
    virtual ~HandleBase() = default;

    // A new handle holding a copy of this handle's value. Propagates allocation failures.
    virtual std::shared_ptr<HandleBase> Clone() const = 0;
};

template <typename T>
class Handle final : public HandleBase
{
public:
    Handle() = default;

    // Takes the value over; the source is left empty.
    explicit Handle(T&& source)
        : value(std::move(source))
    {
        source = T();
    }

    std::shared_ptr<HandleBase> Clone() const override { return MakeCopy(); }

    // The typed form of Clone.
    std::shared_ptr<Handle> MakeCopy() const
    {
        auto copy = std::make_shared<Handle>();
        CopyInto(value, copy->value);
        return copy;
    }

    T value;
};

} // namespace SharedDetail

// A copy-on-write holder of one value (an array or map of a hair object).
//
// A holder that has not written holds no handle at all and reads the process-wide empty value, so making,
// copying and destroying empty holders touches no shared reference count; the first write gives it its own.
//
// Read() shares, Write() makes this holder the only owner of its value first (cloning it under this holder's
// lock when it is shared). The lock serialises the clone decision and the replacement of the handle; it does
// not protect the value: a writer fetches Write() once and then writes the returned value without locking.
//
// Thread rules: holders that share one value may be read and written from different threads; each writer ends
// up with a value no other holder refers to. One holder must not be read while another thread replaces its
// handle (Write() that clones, Assign(), Clear()) or writes its value.
template <typename T>
class Shared
{
public:
    using Handle = SharedDetail::Handle<T>;

    // An empty value shared with every other holder that has not written yet: making a holder allocates nothing.
    Shared() = default;

    // Shares the other holder's value.
    Shared(const Shared& other)
        : handle_(other.LockedHandle())
    {
    }

    // Shares the other holder's value (see Assign).
    Shared& operator=(const Shared& other)
    {
        Assign(other);
        return *this;
    }

    // The current value; takes no lock and never copies.
    const T& Read() const
    {
        const Handle* handle = handle_.get();
        return handle != nullptr ? handle->value : EmptyHandle()->value;
    }

    // The value for writing, after making this holder its only owner. Propagates allocation failures, in which
    // case the holder still shares the old value.
    T& Write()
    {
        if (IsUnique())
        {
            return handle_->value;
        }
        std::lock_guard<std::mutex> guard(lock_);
        if (!IsUnique())
        {
            // The old handle stays referenced by this holder until the copy is complete, so no other sharer can
            // find itself the only owner and write while the copy reads.
            std::shared_ptr<Handle> copy = handle_ ? handle_->MakeCopy() : std::make_shared<Handle>();
            handle_ = std::move(copy);
        }
        return handle_->value;
    }

    // Makes this holder share the other holder's value. Both holders' locks are taken, so the other holder's
    // handle is never read while it is being replaced.
    void Assign(const Shared& other)
    {
        if (&other == this)
        {
            return;
        }
        std::shared_ptr<Handle> released;
        {
            std::scoped_lock guard(lock_, other.lock_);
            released = std::move(handle_);
            handle_ = other.handle_;
        }
        // The old value is released outside the locks.
    }

    // Empties the value without touching other holders' data: a shared value is left to its other sharers, an
    // unshared one is emptied in place and its storage released.
    void Clear()
    {
        if (IsEmptyValue(Read()))
        {
            return;
        }
        Empty(
            [](T& value)
            {
                T empty;
                value.swap(empty);
            });
    }

    // Empties the value for a rebuild: a shared value is left to its other sharers as by Clear, an unshared one is
    // emptied in place and keeps its storage, which a rebuild of about the same size then reuses without touching
    // fresh memory. For values with clear().
    void ClearKeepingStorage()
    {
        Empty([](T& value) { value.clear(); });
    }

    // Whether this holder shares its value with another holder (a snapshot; for tests and diagnostics). A holder
    // that has not written shares the empty value.
    bool IsShared() const { return !handle_ || handle_.use_count() > 1; }

    // Whether two holders share one value (a snapshot; for tests and diagnostics).
    bool SharesWith(const Shared& other) const { return handle_ == other.handle_; }

    // The identity of the stored value, the number of holders sharing it and a weak reference to it, for memory
    // reports that count a value shared by several holders once (snapshots read without the lock). A holder that
    // has not written reports the process-wide empty value, counted as shared by this holder and the process.
    const void* GetValueAddress() const { return ValueHandle().get(); }
    long GetSharerCount() const { return handle_ ? handle_.use_count() : 2; }
    std::weak_ptr<const void> GetWeakValue() const { return ValueHandle(); }

private:
    // Leaves a shared value to its other sharers (this holder goes back to the empty value) or empties an unshared
    // one in place with emptyInPlace; a value given up is released outside the lock.
    template <typename EmptyInPlace>
    void Empty(EmptyInPlace emptyInPlace)
    {
        if (!handle_)
        {
            return;
        }
        std::shared_ptr<Handle> released;
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (!IsUnique())
            {
                released = std::move(handle_);
                handle_.reset();
            }
            else
            {
                emptyInPlace(handle_->value);
            }
        }
    }

    bool IsUnique() const
    {
        if (handle_.use_count() == 1)
        {
            // Pairs with the release of the last other reference, so the other sharer's reads of the value (for
            // example the copy it made before letting go) happen before this holder writes.
            std::atomic_thread_fence(std::memory_order_acquire);
            return true;
        }
        return false;
    }

    // The empty value of this type, kept until the process ends; never handed to a holder, so never written.
    static const std::shared_ptr<Handle>& EmptyHandle()
    {
        static const auto* const empty = new std::shared_ptr<Handle>(std::make_shared<Handle>());
        return *empty;
    }

    // The handle of the value this holder reads.
    const std::shared_ptr<Handle>& ValueHandle() const { return handle_ ? handle_ : EmptyHandle(); }

    std::shared_ptr<Handle> LockedHandle() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return handle_;
    }

    template <typename U>
    static auto IsEmptyValue(const U& value) -> decltype(value.empty())
    {
        return value.empty();
    }

    std::shared_ptr<Handle> handle_; ///< null while the holder reads the empty value
    mutable std::mutex lock_;
};

} // namespace Core
} // namespace Zantiv
