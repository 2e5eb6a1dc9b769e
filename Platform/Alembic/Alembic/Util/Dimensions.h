// The shape of an array sample: a rank and an extent per rank (one element count for plain arrays).
#pragma once

#include <vector>

#include "Alembic/Util/Foundation.h"

namespace Alembic
{
namespace Util
{

class Dimensions
{
public:
    // Rank 0: no elements.
    Dimensions() = default;
    // Rank 1 with the given element count.
    explicit Dimensions(std::size_t numPoints)
        : dims_(1, static_cast<uint64_t>(numPoints))
    {
    }

    std::size_t rank() const { return dims_.size(); }
    void setRank(std::size_t r) { dims_.resize(r, 0); }

    uint64_t& operator[](std::size_t i) { return dims_[i]; }
    const uint64_t& operator[](std::size_t i) const { return dims_[i]; }

    const uint64_t* rootPtr() const { return dims_.data(); }

    // Product of the extents; 0 for rank 0.
    std::size_t numPoints() const
    {
        if (dims_.empty())
        {
            return 0;
        }
        std::size_t n = 1;
        for (uint64_t d : dims_)
        {
            n *= static_cast<std::size_t>(d);
        }
        return n;
    }

    bool operator==(const Dimensions& o) const { return dims_ == o.dims_; }
    bool operator!=(const Dimensions& o) const { return dims_ != o.dims_; }

private:
    std::vector<uint64_t> dims_;
};

} // namespace Util
} // namespace Alembic
