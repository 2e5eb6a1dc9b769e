// A compound property open for reading: a named set of sub-properties (also an object's top property set).
#pragma once

#include "Alembic/Abc/BaseCompoundProperty.h"
#include "Alembic/Abc/IObject.h"

namespace Alembic
{
namespace Abc
{

class ICompoundProperty : public BaseCompoundPropertyT<AbcA::CompoundPropertyReaderPtr>
{
public:
    ICompoundProperty() = default;
    // The compound named name in parent. A missing or non-compound property and damaged data follow the policy
    // (default the parent's).
    ICompoundProperty(const ICompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                      const Argument& a1 = Argument())
    {
        open(parent, name, a0, a1);
    }
    ICompoundProperty(const AbcA::CompoundPropertyReaderPtr& ptr, WrapExistingFlag = kWrapExisting,
                      ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : BaseCompoundPropertyT(ptr, policy)
    {
    }
    // The top compound of an object.
    ICompoundProperty(const IObject& object, TopFlag)
        : BaseCompoundPropertyT(object, kTop)
    {
    }
};

} // namespace Abc
} // namespace Alembic
