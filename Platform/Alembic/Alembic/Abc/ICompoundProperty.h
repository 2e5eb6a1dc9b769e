// A compound property open for reading: a named set of sub-properties (also an object's top property set).
#pragma once

#include "Alembic/Abc/IObject.h"

namespace Alembic
{
namespace Abc
{

class ICompoundProperty : public Base
{
public:
    ICompoundProperty() = default;
    // The compound named name in parent. A missing or non-compound property and damaged data follow the policy
    // (default the parent's).
    ICompoundProperty(const ICompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                      const Argument& a1 = Argument());
    ICompoundProperty(const AbcA::CompoundPropertyReaderPtr& ptr, WrapExistingFlag = kWrapExisting,
                      ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : Base(policy)
        , property_(ptr)
    {
    }
    // The top compound of an object.
    ICompoundProperty(const IObject& object, TopFlag);
    virtual ~ICompoundProperty() = default;

    const PropertyHeader& getHeader() const;
    const std::string& getName() const { return getHeader().getName(); }
    const MetaData& getMetaData() const { return getHeader().getMetaData(); }
    IObject getObject() const;
    // Invalid for a top compound.
    ICompoundProperty getParent() const;
    std::size_t getNumProperties() const;
    // An empty header for a bad index under the no-op policies.
    const PropertyHeader& getPropertyHeader(std::size_t i) const;
    // Null when absent.
    const PropertyHeader* getPropertyHeader(const std::string& name) const;

    AbcA::CompoundPropertyReaderPtr getPtr() const { return property_; }
    virtual void reset() { property_.reset(); }
    virtual bool valid() const { return errorHandler_.valid() && property_ != nullptr; }
    explicit operator bool() const { return valid(); }

protected:
    AbcA::CompoundPropertyReaderPtr property_;
};

} // namespace Abc
} // namespace Alembic
