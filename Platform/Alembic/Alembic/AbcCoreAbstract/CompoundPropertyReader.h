// Interface of a compound property open for reading: sub-properties by index or name.
#pragma once

#include "Alembic/AbcCoreAbstract/BasePropertyReader.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class CompoundPropertyReader : public BasePropertyReader
{
public:
    virtual std::size_t getNumProperties() = 0;
    // Throws Util::Exception for an index out of range.
    virtual const PropertyHeader& getPropertyHeader(std::size_t i) = 0;
    // Null when absent.
    virtual const PropertyHeader* getPropertyHeader(const std::string& name) = 0;
    // Each returns null when there is no sub-property of that name and kind; throws Util::Exception on damaged
    // data.
    virtual ScalarPropertyReaderPtr getScalarProperty(const std::string& name) = 0;
    virtual ArrayPropertyReaderPtr getArrayProperty(const std::string& name) = 0;
    virtual CompoundPropertyReaderPtr getCompoundProperty(const std::string& name) = 0;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
