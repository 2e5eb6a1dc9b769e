// A compound property being written: a named set of sub-properties (also an object's top property set).
#pragma once

#include "Alembic/Abc/OObject.h"

namespace Alembic
{
namespace Abc
{

class OCompoundProperty : public Base
{
public:
    OCompoundProperty() = default;
    // Creates a compound named name in parent. Arguments: metadata, error policy (default the parent's). Fails
    // (per policy) for an invalid parent or a bad or used name.
    OCompoundProperty(const OCompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                      const Argument& a1 = Argument(), const Argument& a2 = Argument());
    OCompoundProperty(const AbcA::CompoundPropertyWriterPtr& ptr, WrapExistingFlag = kWrapExisting,
                      ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : Base(policy)
        , property_(ptr)
    {
    }
    // The top compound of an object.
    OCompoundProperty(const OObject& object, TopFlag);
    virtual ~OCompoundProperty() = default;

    const PropertyHeader& getHeader() const;
    const std::string& getName() const { return getHeader().getName(); }
    const MetaData& getMetaData() const { return getHeader().getMetaData(); }
    OObject getObject() const;
    // Invalid for a top compound.
    OCompoundProperty getParent() const;
    std::size_t getNumProperties() const;
    // An empty header for a bad index under the no-op policies.
    const PropertyHeader& getPropertyHeader(std::size_t i) const;
    const PropertyHeader* getPropertyHeader(const std::string& name) const;

    AbcA::CompoundPropertyWriterPtr getPtr() const { return property_; }
    virtual void reset() { property_.reset(); }
    virtual bool valid() const { return errorHandler_.valid() && property_ != nullptr; }
    explicit operator bool() const { return valid(); }

protected:
    AbcA::CompoundPropertyWriterPtr property_;
};

} // namespace Abc
} // namespace Alembic
