// A scalar property open for reading, untyped.
#pragma once

#include "Alembic/Abc/ICompoundProperty.h"
#include "Alembic/Abc/ISampleSelector.h"

namespace Alembic
{
namespace Abc
{

class IScalarProperty : public Base
{
public:
    IScalarProperty() = default;
    // The scalar property named name in parent. A missing or non-scalar property and damaged data follow the
    // policy (default the parent's).
    IScalarProperty(const ICompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                    const Argument& a1 = Argument());
    IScalarProperty(const AbcA::ScalarPropertyReaderPtr& ptr, WrapExistingFlag = kWrapExisting,
                    ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : Base(policy)
        , property_(ptr)
    {
    }
    virtual ~IScalarProperty() = default;

    const PropertyHeader& getHeader() const;
    const std::string& getName() const { return getHeader().getName(); }
    const MetaData& getMetaData() const { return getHeader().getMetaData(); }
    const DataType& getDataType() const { return getHeader().getDataType(); }
    TimeSamplingPtr getTimeSampling() const { return getHeader().getTimeSampling(); }
    std::size_t getNumSamples() const;
    bool isConstant() const;

    // Copies the selected sample into extent values of the data type at into (std::string objects for strings).
    // A bad index or damaged data follows the policy (into is then untouched).
    void get(void* into, const ISampleSelector& selector = ISampleSelector()) const;
    // Fails like get.
    void getKey(ArraySampleKey& key, const ISampleSelector& selector = ISampleSelector()) const;

    IObject getObject() const;
    ICompoundProperty getParent() const;
    AbcA::ScalarPropertyReaderPtr getPtr() const { return property_; }
    void reset() { property_.reset(); }
    bool valid() const { return errorHandler_.valid() && property_ != nullptr; }
    explicit operator bool() const { return valid(); }

protected:
    AbcA::ScalarPropertyReaderPtr property_;
};

} // namespace Abc
} // namespace Alembic
