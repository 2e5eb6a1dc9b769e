/*
 * Creates a compound inside another compound, taking the parent's error policy unless an argument
 * overrides it.
 */
#include "Alembic/Abc/OCompoundProperty.h"

namespace Alembic
{
namespace Abc
{

OCompoundProperty::OCompoundProperty(const OCompoundProperty& parent, const std::string& name, const Argument& a0,
                                     const Argument& a1, const Argument& a2)
{
    const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1, a2);
    errorHandler_.setPolicy(args.getErrorHandlerPolicy());
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OCompoundProperty::OCompoundProperty()");
    if (!parent.getPtr())
    {
        // Thrown inside the guarded block, so an invalid parent is reported through the chosen
        // policy, and the parent pointer is not dereferenced below.
        ABC_THROW("Cannot create compound property \"" << name << "\" in an invalid parent");
    }
    property_ = parent.getPtr()->createCompoundProperty(name, args.getMetaData());
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

} // namespace Abc
} // namespace Alembic
