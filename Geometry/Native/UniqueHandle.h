// Owning handle for objects that cross library boundaries: it carries the release function of the library that
// made the object, so the object is always freed by the code that allocated it.
#pragma once

#include <utility>

namespace Zantiv::Geometry
{

/// Per-concrete-type deleter record: its only member frees an object made by the library that owns the record.
template <typename T>
struct UniqueHandleDeleter
{
    void (*release)(T* object, const UniqueHandleDeleter* deleter);
};

/// The deleter record of Concrete objects held through T pointers; a function-local static, made once.
template <typename T, typename Concrete>
const UniqueHandleDeleter<T>* GetUniqueHandleDeleter()
{
    // The object is deleted through its concrete type, so the interfaces need no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
    static const UniqueHandleDeleter<T> deleter{[](T* object, const UniqueHandleDeleter<T>*)
                                                { delete static_cast<Concrete*>(object); }};
#pragma GCC diagnostic pop
    return &deleter;
}

/// Two words: the owned object and its deleter record. Movable, not copyable. Destroying or resetting a handle
/// whose object and deleter are both set calls the record's release function.
template <typename T>
class UniqueHandle
{
public:
    UniqueHandle() noexcept = default;

    UniqueHandle(T* object, const UniqueHandleDeleter<T>* deleter) noexcept
        : object_(object)
        , deleter_(deleter)
    {
    }

    UniqueHandle(UniqueHandle&& other) noexcept
        : object_(std::exchange(other.object_, nullptr))
        , deleter_(std::exchange(other.deleter_, nullptr))
    {
    }

    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            object_ = std::exchange(other.object_, nullptr);
            deleter_ = std::exchange(other.deleter_, nullptr);
        }
        return *this;
    }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    ~UniqueHandle() { reset(); }

    /// Frees the object (when object and deleter are set) and empties the handle.
    void reset() noexcept
    {
        if (object_ != nullptr && deleter_ != nullptr)
        {
            deleter_->release(object_, deleter_);
        }
        object_ = nullptr;
        deleter_ = nullptr;
    }

    T* get() const noexcept { return object_; }
    const UniqueHandleDeleter<T>* deleter() const noexcept { return deleter_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

private:
    T* object_ = nullptr;
    const UniqueHandleDeleter<T>* deleter_ = nullptr;
};

/// Makes a Concrete object held through a UniqueHandle<T> with Concrete's deleter record.
template <typename T, typename Concrete, typename... Args>
UniqueHandle<T> MakeUniqueHandle(Args&&... args)
{
    return UniqueHandle<T>(new Concrete(std::forward<Args>(args)...), GetUniqueHandleDeleter<T, Concrete>());
}

} // namespace Zantiv::Geometry
