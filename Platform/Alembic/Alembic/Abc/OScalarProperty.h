// A scalar property being written, untyped: one value of its data type per sample.
#pragma once

#include "Alembic/Abc/OCompoundProperty.h"
#include "Alembic/Abc/OSimpleProperty.h"

namespace Alembic
{
namespace Abc
{

class OScalarProperty : public OSimplePropertyT<AbcA::ScalarPropertyWriterPtr>
{
public:
    OScalarProperty() = default;
    // Creates the property in parent. Arguments: metadata, time sampling (index or value), error policy (default
    // the parent's). Fails (per policy) for an invalid parent, a bad or used name, a bad data type or time sampling.
    OScalarProperty(const OCompoundProperty& parent, const std::string& name, const DataType& dataType,
                    const Argument& a0 = Argument(), const Argument& a1 = Argument(), const Argument& a2 = Argument())
    {
        init(parent, name, dataType, std::string(), a0, a1, a2);
    }
    OScalarProperty(const AbcA::ScalarPropertyWriterPtr& ptr, WrapExistingFlag = kWrapExisting,
                    ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : OSimplePropertyT(ptr, policy)
    {
    }

    // Appends a sample read from extent values of the data type (std::string objects for strings).
    void set(const void* sample)
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN("OScalarProperty::set()");
        checkedPtr("set()")->setSample(sample);
        ALEMBIC_ABC_SAFE_CALL_END();
    }
};

} // namespace Abc
} // namespace Alembic
