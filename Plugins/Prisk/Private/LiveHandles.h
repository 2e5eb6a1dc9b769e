// The libraries and models that the C entry points made and have not deleted yet, so that a handle can be checked
// before it is used and the live models listed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

/// Thread-safe list of live handles in creation order.
template <typename T>
class LiveHandles
{
public:
    void Add(T* handle)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handles_.push_back(handle);
    }
    /// False when the handle was not live.
    bool Remove(T* handle)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = std::find(handles_.begin(), handles_.end(), handle);
        if (found == handles_.end())
        {
            return false;
        }
        handles_.erase(found);
        return true;
    }
    bool Contains(const T* handle) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return handle != nullptr && std::find(handles_.begin(), handles_.end(), handle) != handles_.end();
    }
    std::size_t Count() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return handles_.size();
    }
    /// The handle at index, or null past the end.
    T* At(std::size_t index) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return index < handles_.size() ? handles_[index] : nullptr;
    }

private:
    mutable std::mutex mutex_;
    std::vector<T*> handles_;
};

} // namespace Zantiv::Plugins::Prisk
