// An array property being written, untyped: a variable-length array of values per sample.
#pragma once

#include "Alembic/Abc/OCompoundProperty.h"
#include "Alembic/Abc/OSimpleProperty.h"

namespace Alembic
{
namespace Abc
{

class OArrayProperty : public OSimplePropertyT<AbcA::ArrayPropertyWriterPtr>
{
public:
    OArrayProperty() = default;
    // Creates the property in parent. Arguments: metadata, time sampling (index or value), error policy (default
    // the parent's). Fails (per policy) for an invalid parent, a bad or used name, a bad data type or time sampling.
    OArrayProperty(const OCompoundProperty& parent, const std::string& name, const DataType& dataType,
                   const Argument& a0 = Argument(), const Argument& a1 = Argument(), const Argument& a2 = Argument())
    {
        init(parent, name, dataType, std::string(), a0, a1, a2);
    }
    OArrayProperty(const AbcA::ArrayPropertyWriterPtr& ptr, WrapExistingFlag = kWrapExisting,
                   ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : OSimplePropertyT(ptr, policy)
    {
    }

    // Appends a sample; an error when its data type differs from the property's.
    void set(const ArraySample& sample)
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN("OArrayProperty::set()");
        checkedPtr("set()")->setSample(sample);
        ALEMBIC_ABC_SAFE_CALL_END();
    }
};

} // namespace Abc
} // namespace Alembic
