// An object being written: a named node of the archive's hierarchy with child objects and properties.
#pragma once

#include "Alembic/Abc/OArchive.h"

namespace Alembic
{
namespace Abc
{

class OCompoundProperty;

class OObject : public Base
{
public:
    // An invalid object.
    OObject() = default;
    // Creates a child of parent. Arguments: metadata, error policy (default the parent's). Fails (per policy) for
    // an invalid parent, an empty name, a name holding '/' or a name already used.
    OObject(const OObject& parent, const std::string& name, const Argument& a0 = Argument(),
            const Argument& a1 = Argument(), const Argument& a2 = Argument());
    OObject(const AbcA::ObjectWriterPtr& ptr, WrapExistingFlag = kWrapExisting,
            ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : Base(policy)
        , object_(ptr)
    {
    }
    // The top object of an archive.
    OObject(const OArchive& archive, TopFlag);
    virtual ~OObject() = default;

    // Empty values when invalid.
    const ObjectHeader& getHeader() const;
    const std::string& getName() const { return getHeader().getName(); }
    const std::string& getFullName() const { return getHeader().getFullName(); }
    const MetaData& getMetaData() const { return getHeader().getMetaData(); }

    OArchive getArchive() const;
    OObject getParent() const;
    std::size_t getNumChildren() const;
    // An empty header for a bad index under the no-op policies.
    const ObjectHeader& getChildHeader(std::size_t i) const;
    const ObjectHeader* getChildHeader(const std::string& name) const;
    // The child while it is open for writing; an invalid object otherwise.
    OObject getChild(const std::string& name) const;
    // The object's top compound property.
    OCompoundProperty getProperties() const;

    AbcA::ObjectWriterPtr getPtr() const { return object_; }
    virtual void reset() { object_.reset(); }
    virtual bool valid() const { return errorHandler_.valid() && object_ != nullptr; }
    explicit operator bool() const { return valid(); }

protected:
    AbcA::ObjectWriterPtr object_;
};

} // namespace Abc
} // namespace Alembic
