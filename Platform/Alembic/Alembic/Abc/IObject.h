// An object open for reading: a named node of the archive's hierarchy with child objects and properties.
#pragma once

#include "Alembic/Abc/IArchive.h"

namespace Alembic
{
namespace Abc
{

class ICompoundProperty;

class IObject : public Base
{
public:
    // An invalid object.
    IObject() = default;
    // The child of parent named name; invalid (without an error) when there is no such child. Damaged data follows
    // the policy (default the parent's).
    IObject(const IObject& parent, const std::string& name, const Argument& a0 = Argument());
    IObject(const AbcA::ObjectReaderPtr& ptr, WrapExistingFlag = kWrapExisting,
            ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : Base(policy)
        , object_(ptr)
    {
    }
    // The top object of an archive.
    IObject(const IArchive& archive, TopFlag);
    virtual ~IObject() = default;

    // Empty values when invalid.
    const ObjectHeader& getHeader() const;
    const std::string& getName() const { return getHeader().getName(); }
    const std::string& getFullName() const { return getHeader().getFullName(); }
    const MetaData& getMetaData() const { return getHeader().getMetaData(); }

    IArchive getArchive() const;
    IObject getParent() const;
    std::size_t getNumChildren() const;
    // An empty header for a bad index under the no-op policies.
    const ObjectHeader& getChildHeader(std::size_t i) const;
    // Null when there is no such child.
    const ObjectHeader* getChildHeader(const std::string& name) const;
    // Invalid for a bad index or name.
    IObject getChild(std::size_t i) const;
    IObject getChild(const std::string& name) const;
    ICompoundProperty getProperties() const;

    // The hashes stored with the object; false when there are none.
    bool getPropertiesHash(Digest& digest) const;
    bool getChildrenHash(Digest& digest) const;

    // Instancing is not used by this library's files.
    bool isInstanceRoot() const { return false; }
    bool isInstanceDescendant() const { return false; }

    AbcA::ObjectReaderPtr getPtr() const { return object_; }
    virtual void reset() { object_.reset(); }
    virtual bool valid() const { return errorHandler_.valid() && object_ != nullptr; }
    explicit operator bool() const { return valid(); }

protected:
    AbcA::ObjectReaderPtr object_;
};

} // namespace Abc
} // namespace Alembic
