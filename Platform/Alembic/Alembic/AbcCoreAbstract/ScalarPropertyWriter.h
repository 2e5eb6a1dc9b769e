// Interface of a scalar property being written: one value of the property's data type per sample.
#pragma once

#include "Alembic/AbcCoreAbstract/BasePropertyWriter.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class ScalarPropertyWriter : public BasePropertyWriter
{
public:
    // Appends a sample read from extent values of the data type at sample (std::string objects for strings).
    // Throws Util::Exception for a string holding a NUL character or an I/O failure.
    virtual void setSample(const void* sample) = 0;
    // Appends a repeat of the previous sample; throws Util::Exception when there is none.
    virtual void setFromPreviousSample() = 0;
    virtual std::size_t getNumSamples() = 0;
    // Throws Util::Exception for an index past the archive's table.
    virtual void setTimeSamplingIndex(Util::uint32_t index) = 0;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
