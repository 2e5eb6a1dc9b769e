/*
 * Opens child objects by name or index and tells whether an object lies at or below an instance. A
 * missing child gives an invalid object, not an error.
 */
#include "Alembic/Abc/IObject.h"

#include "Alembic/Abc/ICompoundProperty.h"

namespace Alembic
{
namespace Abc
{

IObject::IObject(const IObject& parent, const std::string& name, const Argument& a0)
{
    const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0);
    errorHandler_.setPolicy(args.getErrorHandlerPolicy());
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IObject::IObject()");
    if (parent.getPtr())
    {
        object_ = parent.getPtr()->getChild(name);
    }
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

IObject IObject::getChild(std::size_t i) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IObject::getChild()");
    // The range is checked before the reader is asked: with 3 children, index 3 gives an invalid
    // object.
    if (object_ && i < object_->getNumChildren())
    {
        return IObject(object_->getChild(i), kWrapExisting, getErrorHandlerPolicy());
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return IObject();
}

bool IObject::isInstanceDescendant() const
{
    // Starts at the object itself, so an instance counts too, and climbs until a source path is
    // found or the parent is null. An invalid object skips the loop.
    for (AbcA::ObjectReaderPtr object = object_; object; object = object->getParent())
    {
        if (!object->getInstanceSourcePath().empty())
        {
            return true;
        }
    }
    return false;
}

} // namespace Abc
} // namespace Alembic
