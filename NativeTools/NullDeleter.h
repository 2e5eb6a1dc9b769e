// A shared-pointer deleter that does nothing, for objects held without ownership.
#pragma once

namespace Zantiv
{

/// Use as std::shared_ptr<T>(object, NullDeleter()) when the pointer must not free the object.
struct NullDeleter
{
    template <class T>
    void operator()(T*) const noexcept
    {
    }
};

} // namespace Zantiv
