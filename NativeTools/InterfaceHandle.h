// An owning handle on an interface handed across library boundaries (to renderer bridges and exporters): the
// interface pointer and a deleter record whose release function, from the library that made the interface, frees
// what the handle owns.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace Zantiv
{

/// The head of every deleter record. A record may hold more after this member (a shared reference, for example);
/// release is then the only code that knows its full type and frees it.
struct InterfaceDeleter
{
    void (*release)(void* object, InterfaceDeleter* deleter);
};

/// Two words: the interface and its deleter record. Movable, not copyable. Destroying or resetting a handle whose
/// interface and deleter are both set calls the record's release function once; an empty handle is (null, null)
/// and a handle with a null deleter does not own its interface.
class InterfaceHandle
{
public:
    InterfaceHandle() noexcept = default;

    InterfaceHandle(void* object, InterfaceDeleter* deleter) noexcept
        : object_(object)
        , deleter_(deleter)
    {
    }

    InterfaceHandle(InterfaceHandle&& other) noexcept
        : object_(std::exchange(other.object_, nullptr))
        , deleter_(std::exchange(other.deleter_, nullptr))
    {
    }

    InterfaceHandle& operator=(InterfaceHandle&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            object_ = std::exchange(other.object_, nullptr);
            deleter_ = std::exchange(other.deleter_, nullptr);
        }
        return *this;
    }

    InterfaceHandle(const InterfaceHandle&) = delete;
    InterfaceHandle& operator=(const InterfaceHandle&) = delete;

    ~InterfaceHandle() { reset(); }

    /// Releases what the handle owns (when interface and deleter are set) and empties it.
    void reset() noexcept
    {
        if (object_ != nullptr && deleter_ != nullptr)
        {
            deleter_->release(object_, deleter_);
        }
        object_ = nullptr;
        deleter_ = nullptr;
    }

    void* get() const noexcept { return object_; }
    /// The interface as the type the caller asked the provider for.
    template <class T>
    T* As() const noexcept
    {
        return static_cast<T*>(object_);
    }
    InterfaceDeleter* deleter() const noexcept { return deleter_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

private:
    void* object_ = nullptr;
    InterfaceDeleter* deleter_ = nullptr;
};

namespace Detail
{
/// The record of a handle that keeps its object alive through a shared reference.
template <class T>
struct SharedInterfaceDeleter
{
    InterfaceDeleter head;
    std::shared_ptr<T> owner;
};
} // namespace Detail

/// A handle on part (an interface of *owner) that holds a shared reference to owner: the object lives at least as
/// long as the handle. An empty owner or a null interface gives an empty handle. Throws std::bad_alloc.
template <class T, class I>
InterfaceHandle MakeInterfaceHandle(std::shared_ptr<T> owner, I* part)
{
    if (!owner || part == nullptr)
    {
        return InterfaceHandle();
    }
    static_assert(std::is_standard_layout<Detail::SharedInterfaceDeleter<T>>::value,
                  "the release function must be the record's first member");
    auto* record =
        new Detail::SharedInterfaceDeleter<T>{{[](void*, InterfaceDeleter* deleter) {
                                                  delete reinterpret_cast<Detail::SharedInterfaceDeleter<T>*>(deleter);
                                              }},
                                              std::move(owner)};
    return InterfaceHandle(static_cast<void*>(part), &record->head);
}

/// The handle's interface, seen as the T the provider was asked for, in a shared pointer that owns the handle:
/// releasing the last owner releases the interface once (nothing for a handle without a deleter). An empty handle
/// gives an empty pointer. Throws std::bad_alloc.
template <class T>
std::shared_ptr<T> ShareInterface(InterfaceHandle handle)
{
    if (!handle)
    {
        return {};
    }
    auto owner = std::make_shared<InterfaceHandle>(std::move(handle));
    T* const interface = owner->As<T>();
    return std::shared_ptr<T>(std::move(owner), interface);
}

} // namespace Zantiv
