// The value type of a scalar or array property: a plain type and how many of it make one value (a V3f is float32
// with extent 3).
#pragma once

#include "Alembic/AbcCoreAbstract/Foundation.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class DataType
{
public:
    DataType()
        : pod_(Util::kUnknownPOD)
        , extent_(0)
    {
    }
    explicit DataType(PlainOldDataType pod, Util::uint8_t extent = 1)
        : pod_(pod)
        , extent_(extent)
    {
    }

    PlainOldDataType getPod() const { return pod_; }
    void setPod(PlainOldDataType pod) { pod_ = pod; }
    Util::uint8_t getExtent() const { return extent_; }
    void setExtent(Util::uint8_t e) { extent_ = e; }

    // Bytes of one value in memory (for strings, extent string objects).
    std::size_t getNumBytes() const { return Util::PODNumBytes(pod_) * extent_; }

    bool operator==(const DataType& o) const { return pod_ == o.pod_ && extent_ == o.extent_; }
    bool operator!=(const DataType& o) const { return !(*this == o); }
    bool operator<(const DataType& o) const { return pod_ < o.pod_ || (pod_ == o.pod_ && extent_ < o.extent_); }

private:
    PlainOldDataType pod_;
    Util::uint8_t extent_;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
