// An array property being written, untyped: a variable-length array of values per sample.
#pragma once

#include "Alembic/Abc/OCompoundProperty.h"

namespace Alembic
{
namespace Abc
{

class OArrayProperty : public Base
{
public:
    OArrayProperty() = default;
    // Creates the property in parent. Arguments: metadata, time sampling (index or value), error policy (default
    // the parent's). Fails (per policy) for an invalid parent, a bad or used name, a bad data type or time sampling.
    OArrayProperty(const OCompoundProperty& parent, const std::string& name, const DataType& dataType,
                   const Argument& a0 = Argument(), const Argument& a1 = Argument(), const Argument& a2 = Argument());
    OArrayProperty(const AbcA::ArrayPropertyWriterPtr& ptr, WrapExistingFlag = kWrapExisting,
                   ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : Base(policy)
        , property_(ptr)
    {
    }
    virtual ~OArrayProperty() = default;

    const PropertyHeader& getHeader() const;
    const std::string& getName() const { return getHeader().getName(); }
    const MetaData& getMetaData() const { return getHeader().getMetaData(); }
    const DataType& getDataType() const { return getHeader().getDataType(); }
    TimeSamplingPtr getTimeSampling() const { return getHeader().getTimeSampling(); }
    std::size_t getNumSamples() const;

    // Appends a sample; an error when its data type differs from the property's.
    void set(const ArraySample& sample);
    // Appends a repeat of the previous sample; an error when there is none.
    void setFromPrevious();
    void setTimeSampling(uint32_t index);
    void setTimeSampling(const TimeSamplingPtr& timeSampling);

    OObject getObject() const;
    OCompoundProperty getParent() const;
    AbcA::ArrayPropertyWriterPtr getPtr() const { return property_; }
    void reset() { property_.reset(); }
    bool valid() const { return errorHandler_.valid() && property_ != nullptr; }
    explicit operator bool() const { return valid(); }

protected:
    void init(const OCompoundProperty& parent, const std::string& name, const DataType& dataType,
              const std::string& interpretation, const Argument& a0, const Argument& a1, const Argument& a2);

    AbcA::ArrayPropertyWriterPtr property_;
};

} // namespace Abc
} // namespace Alembic
