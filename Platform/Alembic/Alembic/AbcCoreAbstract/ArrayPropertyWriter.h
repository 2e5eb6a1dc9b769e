// Interface of an array property being written: a variable-length array of values per sample.
#pragma once

#include "Alembic/AbcCoreAbstract/ArraySample.h"
#include "Alembic/AbcCoreAbstract/BasePropertyWriter.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class ArrayPropertyWriter : public BasePropertyWriter
{
public:
    // Appends a sample. Throws Util::Exception when its data type differs from the property's, for a string
    // holding a NUL character, or on an I/O failure.
    virtual void setSample(const ArraySample& sample) = 0;
    // Appends a repeat of the previous sample; throws Util::Exception when there is none.
    virtual void setFromPreviousSample() = 0;
    virtual std::size_t getNumSamples() = 0;
    // Throws Util::Exception for an index past the archive's table.
    virtual void setTimeSamplingIndex(Util::uint32_t index) = 0;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
