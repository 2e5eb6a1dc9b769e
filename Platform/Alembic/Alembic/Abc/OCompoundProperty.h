// A compound property being written: a named set of sub-properties (also an object's top property set).
#pragma once

#include "Alembic/Abc/BaseCompoundProperty.h"
#include "Alembic/Abc/OObject.h"

namespace Alembic
{
namespace Abc
{

class OCompoundProperty : public BaseCompoundPropertyT<AbcA::CompoundPropertyWriterPtr>
{
public:
    OCompoundProperty() = default;
    // Creates a compound named name in parent. Arguments: metadata, error policy (default the parent's). Fails
    // (per policy) for an invalid parent or a bad or used name.
    OCompoundProperty(const OCompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                      const Argument& a1 = Argument(), const Argument& a2 = Argument());
    OCompoundProperty(const AbcA::CompoundPropertyWriterPtr& ptr, WrapExistingFlag = kWrapExisting,
                      ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : BaseCompoundPropertyT(ptr, policy)
    {
    }
    // The top compound of an object.
    OCompoundProperty(const OObject& object, TopFlag)
        : BaseCompoundPropertyT(object, kTop)
    {
    }
};

} // namespace Abc
} // namespace Alembic
