// One sample of an array property: a pointer to values laid out contiguously, their type and dimensions. Samples
// handed in for writing borrow the caller's memory; samples read from a file own theirs (ArraySamplePtr).
#pragma once

#include "Alembic/AbcCoreAbstract/ArraySampleKey.h"
#include "Alembic/AbcCoreAbstract/DataType.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class ArraySample
{
public:
    typedef ArraySampleKey Key;

    ArraySample()
        : data_(nullptr)
    {
    }
    ArraySample(const void* data, const DataType& dataType, const Dimensions& dimensions)
        : data_(data)
        , dataType_(dataType)
        , dimensions_(dimensions)
    {
    }

    const void* getData() const { return data_; }
    const DataType& getDataType() const { return dataType_; }
    const Dimensions& getDimensions() const { return dimensions_; }
    // Number of elements (each of extent values).
    std::size_t size() const { return dimensions_.numPoints(); }

    // A sample is valid when it has a type and either data or no elements.
    bool valid() const
    {
        return dataType_.getPod() != Util::kUnknownPOD && (data_ != nullptr || dimensions_.numPoints() == 0);
    }
    void reset()
    {
        data_ = nullptr;
        dataType_ = DataType();
        dimensions_ = Dimensions();
    }

    // The key of the contents: byte count and MurmurHash3 digest of the bytes as a file stores them.
    Key getKey() const;

private:
    const void* data_;
    DataType dataType_;
    Dimensions dimensions_;
};

typedef Util::shared_ptr<ArraySample> ArraySamplePtr;

// A sample owning zero-initialised storage for the given type and dimensions (strings default-constructed).
// Throws Util::Exception for unknown types.
ArraySamplePtr AllocateArraySample(const DataType& dataType, const Dimensions& dimensions);

} // namespace AbcCoreAbstract
} // namespace Alembic
