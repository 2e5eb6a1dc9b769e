// An object open for reading: a named node of the archive's hierarchy with child objects and properties.
#pragma once

#include "Alembic/Abc/BaseObject.h"
#include "Alembic/Abc/IArchive.h"

namespace Alembic
{
namespace Abc
{

class IObject : public BaseObjectT<AbcA::ObjectReaderPtr>
{
public:
    // An invalid object.
    IObject() = default;
    // The child of parent named name; invalid (without an error) when there is no such child. Damaged data follows
    // the policy (default the parent's).
    IObject(const IObject& parent, const std::string& name, const Argument& a0 = Argument());
    IObject(const AbcA::ObjectReaderPtr& ptr, WrapExistingFlag = kWrapExisting,
            ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : BaseObjectT(ptr, policy)
    {
    }
    // The top object of an archive.
    IObject(const IArchive& archive, TopFlag)
        : BaseObjectT(archive, kTop)
    {
    }

    // Invalid for a bad index or name.
    IObject getChild(std::size_t i) const;
    IObject getChild(const std::string& name) const { return IObject(*this, name); }

    // The hashes stored with the object; false when there are none.
    bool getPropertiesHash(Digest& digest) const { return object_ && object_->getPropertiesHash(digest); }
    bool getChildrenHash(Digest& digest) const { return object_ && object_->getChildrenHash(digest); }

    // An instance reads as its source (metadata, properties, children) under its own name and path.
    // True for the object that presents an instance.
    bool isInstanceRoot() const { return object_ && !object_->getInstanceSourcePath().empty(); }
    // True for an instance and for every object below one.
    bool isInstanceDescendant() const;
    // The full path of the instance's source; empty for other objects.
    std::string instanceSourcePath() const { return object_ ? object_->getInstanceSourcePath() : std::string(); }
};

} // namespace Abc
} // namespace Alembic
