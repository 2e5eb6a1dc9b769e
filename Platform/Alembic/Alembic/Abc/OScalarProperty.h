// A scalar property being written, untyped: one value of its data type per sample.
#pragma once

#include "Alembic/Abc/OCompoundProperty.h"

namespace Alembic
{
namespace Abc
{

class OScalarProperty : public Base
{
public:
    OScalarProperty() = default;
    // Creates the property in parent. Arguments: metadata, time sampling (index or value), error policy (default
    // the parent's). Fails (per policy) for an invalid parent, a bad or used name, a bad data type or time sampling.
    OScalarProperty(const OCompoundProperty& parent, const std::string& name, const DataType& dataType,
                    const Argument& a0 = Argument(), const Argument& a1 = Argument(), const Argument& a2 = Argument());
    OScalarProperty(const AbcA::ScalarPropertyWriterPtr& ptr, WrapExistingFlag = kWrapExisting,
                    ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : Base(policy)
        , property_(ptr)
    {
    }
    virtual ~OScalarProperty() = default;

    const PropertyHeader& getHeader() const;
    const std::string& getName() const { return getHeader().getName(); }
    const MetaData& getMetaData() const { return getHeader().getMetaData(); }
    const DataType& getDataType() const { return getHeader().getDataType(); }
    TimeSamplingPtr getTimeSampling() const { return getHeader().getTimeSampling(); }
    std::size_t getNumSamples() const;

    // Appends a sample read from extent values of the data type (std::string objects for strings).
    void set(const void* sample);
    // Appends a repeat of the previous sample; an error when there is none.
    void setFromPrevious();
    void setTimeSampling(uint32_t index);
    void setTimeSampling(const TimeSamplingPtr& timeSampling);

    OObject getObject() const;
    OCompoundProperty getParent() const;
    AbcA::ScalarPropertyWriterPtr getPtr() const { return property_; }
    void reset() { property_.reset(); }
    bool valid() const { return errorHandler_.valid() && property_ != nullptr; }
    explicit operator bool() const { return valid(); }

protected:
    // Creates the property with interpretation added to the argument metadata (when not empty).
    void init(const OCompoundProperty& parent, const std::string& name, const DataType& dataType,
              const std::string& interpretation, const Argument& a0, const Argument& a1, const Argument& a2);

    AbcA::ScalarPropertyWriterPtr property_;
};

} // namespace Abc
} // namespace Alembic
