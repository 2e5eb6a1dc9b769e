// An object being written: a named node of the archive's hierarchy with child objects and properties.
#pragma once

#include "Alembic/Abc/BaseObject.h"
#include "Alembic/Abc/OArchive.h"

namespace Alembic
{
namespace Abc
{

class OObject : public BaseObjectT<AbcA::ObjectWriterPtr>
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
        : BaseObjectT(ptr, policy)
    {
    }
    // The top object of an archive.
    OObject(const OArchive& archive, TopFlag)
        : BaseObjectT(archive, kTop)
    {
    }

    // The child while it is open for writing; an invalid object otherwise.
    OObject getChild(const std::string& name) const
    {
        return object_ ? OObject(object_->getChild(name), kWrapExisting, getErrorHandlerPolicy()) : OObject();
    }
};

} // namespace Abc
} // namespace Alembic
