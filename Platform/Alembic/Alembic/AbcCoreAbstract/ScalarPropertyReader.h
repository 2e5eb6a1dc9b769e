// Interface of a scalar property open for reading.
#pragma once

#include "Alembic/AbcCoreAbstract/ArraySampleKey.h"
#include "Alembic/AbcCoreAbstract/BasePropertyReader.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class ScalarPropertyReader : public BasePropertyReader
{
public:
    virtual std::size_t getNumSamples() = 0;
    // True when every sample holds the same value.
    virtual bool isConstant() = 0;
    // Copies sample index into extent values of the data type at into (std::string objects for strings).
    // Throws Util::Exception for an index out of range or damaged data.
    virtual void getSample(index_t index, void* into) = 0;
    // The digest of a sample; same failures as getSample.
    virtual bool getKey(index_t index, ArraySampleKey& key) = 0;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
