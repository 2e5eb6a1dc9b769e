/*
 * Creates a child object under a parent object, with the parent's error policy as the default.
 */
#include "Alembic/Abc/OObject.h"

#include "Alembic/Abc/OCompoundProperty.h"

namespace Alembic
{
namespace Abc
{

OObject::OObject(const OObject& parent, const std::string& name, const Argument& a0, const Argument& a1,
                 const Argument& a2)
{
    const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1, a2);
    errorHandler_.setPolicy(args.getErrorHandlerPolicy());
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OObject::OObject()");
    if (!parent.getPtr())
    {
        ABC_THROW("Cannot create object \"" << name << "\" under an invalid parent");
    }
    // Name and metadata travel together in the header; object_ is assigned only if createChild
    // returns, so a throw skips the assignment.
    object_ = parent.getPtr()->createChild(ObjectHeader(name, args.getMetaData()));
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

} // namespace Abc
} // namespace Alembic
