// An array property open for reading, untyped.
#pragma once

#include "Alembic/Abc/ICompoundProperty.h"
#include "Alembic/Abc/ISampleSelector.h"

namespace Alembic
{
namespace Abc
{

class IArrayProperty : public Base
{
public:
    IArrayProperty() = default;
    // The array property named name in parent. A missing or non-array property and damaged data follow the policy
    // (default the parent's).
    IArrayProperty(const ICompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                   const Argument& a1 = Argument());
    IArrayProperty(const AbcA::ArrayPropertyReaderPtr& ptr, WrapExistingFlag = kWrapExisting,
                   ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : Base(policy)
        , property_(ptr)
    {
    }
    virtual ~IArrayProperty() = default;

    const PropertyHeader& getHeader() const;
    const std::string& getName() const { return getHeader().getName(); }
    const MetaData& getMetaData() const { return getHeader().getMetaData(); }
    const DataType& getDataType() const { return getHeader().getDataType(); }
    TimeSamplingPtr getTimeSampling() const { return getHeader().getTimeSampling(); }
    std::size_t getNumSamples() const;
    bool isConstant() const;
    bool isScalarLike() const;

    // Reads the selected sample into a sample owning its memory. A bad index or damaged data follows the policy
    // (sample is then reset).
    void get(ArraySamplePtr& sample, const ISampleSelector& selector = ISampleSelector()) const;
    // Fail like get.
    bool getKey(ArraySampleKey& key, const ISampleSelector& selector = ISampleSelector()) const;
    void getDimensions(Dimensions& dims, const ISampleSelector& selector = ISampleSelector()) const;

    IObject getObject() const;
    ICompoundProperty getParent() const;
    AbcA::ArrayPropertyReaderPtr getPtr() const { return property_; }
    void reset() { property_.reset(); }
    bool valid() const { return errorHandler_.valid() && property_ != nullptr; }
    explicit operator bool() const { return valid(); }

protected:
    AbcA::ArrayPropertyReaderPtr property_;
};

} // namespace Abc
} // namespace Alembic
