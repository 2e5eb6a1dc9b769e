// Memory byte streams.
#include "NativeTools/MemoryStream.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Zantiv
{

void MemoryOutputStream::SetPosition(std::int32_t position)
{
    if (!good_)
    {
        return;
    }
    if (position < 0 || static_cast<std::size_t>(position) > data_.size())
    {
        good_ = false;
        return;
    }
    position_ = position;
}

void MemoryOutputStream::Write(const char* data, int count)
{
    if (!good_ || count <= 0)
    {
        return;
    }
    if (static_cast<std::int64_t>(position_) + count > INT32_MAX)
    {
        good_ = false;
        return;
    }
    const auto start = static_cast<std::size_t>(position_);
    const auto n = static_cast<std::size_t>(count);
    if (start + n > data_.capacity())
    {
        // Grow geometrically: appending many small pieces stays linear.
        data_.reserve(std::max(start + n, 2 * data_.capacity()));
    }
    if (start == data_.size())
    {
        data_.append(data, n);
    }
    else
    {
        if (start + n > data_.size())
        {
            data_.resize(start + n);
        }
        std::memcpy(&data_[start], data, n);
    }
    position_ += count;
}

std::string MemoryOutputStream::TakeData()
{
    std::string taken;
    taken.swap(data_);
    position_ = 0;
    good_ = true;
    return taken;
}

void MemoryOutputStream::Clear()
{
    data_.clear();
    position_ = 0;
    good_ = true;
}

MemoryInputStream::MemoryInputStream(std::string_view data)
    : data_(data.size() > static_cast<std::size_t>(INT32_MAX) ? data.substr(0, INT32_MAX) : data)
{
}

void MemoryInputStream::SetPosition(std::int32_t position)
{
    failed_ = false;
    endOfStream_ = false;
    if (position < 0 || static_cast<std::size_t>(position) > data_.size())
    {
        failed_ = true;
        return;
    }
    position_ = position;
}

void MemoryInputStream::Read(char* data, int count)
{
    if (!IsGood() || count <= 0)
    {
        return;
    }
    const std::size_t available = data_.size() - static_cast<std::size_t>(position_);
    const auto wanted = static_cast<std::size_t>(count);
    const std::size_t n = wanted < available ? wanted : available;
    std::memcpy(data, data_.data() + position_, n);
    position_ += static_cast<std::int32_t>(n);
    if (n < wanted)
    {
        endOfStream_ = true;
        failed_ = true;
    }
}

} // namespace Zantiv
