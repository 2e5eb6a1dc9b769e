// Interface of an array property open for reading.
#pragma once

#include "Alembic/AbcCoreAbstract/ArraySample.h"
#include "Alembic/AbcCoreAbstract/BasePropertyReader.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class ArrayPropertyReader : public BasePropertyReader
{
public:
    virtual std::size_t getNumSamples() = 0;
    virtual bool isConstant() = 0;
    // True when the writer stored only one-element samples.
    virtual bool isScalarLike() = 0;
    // Reads sample index into a new sample owning its memory. Throws Util::Exception for an index out of range or
    // damaged data.
    virtual void getSample(index_t index, ArraySamplePtr& sample) = 0;
    // The key of a sample without reading its values; same failures.
    virtual bool getKey(index_t index, ArraySampleKey& key) = 0;
    // The dimensions of a sample without reading its values; same failures.
    virtual void getDimensions(index_t index, Dimensions& dims) = 0;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
