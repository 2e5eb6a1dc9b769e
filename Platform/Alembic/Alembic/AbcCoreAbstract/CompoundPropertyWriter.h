// Interface of a compound property being written: a named, ordered set of sub-properties.
#pragma once

#include "Alembic/AbcCoreAbstract/BasePropertyWriter.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class CompoundPropertyWriter : public BasePropertyWriter
{
public:
    virtual std::size_t getNumProperties() = 0;
    // Throws Util::Exception for an index out of range.
    virtual const PropertyHeader& getPropertyHeader(std::size_t i) = 0;
    // Null when absent.
    virtual const PropertyHeader* getPropertyHeader(const std::string& name) = 0;
    // The sub-property while it is still open for writing; null otherwise.
    virtual BasePropertyWriterPtr getProperty(const std::string& name) = 0;

    // Each create call throws Util::Exception for an empty name, a name holding '/', a name already used, a bad
    // data type or a time-sampling index past the archive's table.
    virtual ScalarPropertyWriterPtr createScalarProperty(const std::string& name, const MetaData& metaData,
                                                         const DataType& dataType,
                                                         Util::uint32_t timeSamplingIndex) = 0;
    virtual ArrayPropertyWriterPtr createArrayProperty(const std::string& name, const MetaData& metaData,
                                                       const DataType& dataType, Util::uint32_t timeSamplingIndex) = 0;
    virtual CompoundPropertyWriterPtr createCompoundProperty(const std::string& name, const MetaData& metaData) = 0;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
