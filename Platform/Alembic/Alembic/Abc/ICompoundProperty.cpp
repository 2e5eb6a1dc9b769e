/*
 * Opens compound properties by name or from an object, and walks from them to headers, parents and
 * owning objects. Wrappers made here inherit the policy of the one they came from. On an invalid
 * compound the getters return empty results instead of raising errors.
 */
#include "Alembic/Abc/ICompoundProperty.h"

namespace Alembic
{
namespace Abc
{

namespace
{
// Gives the getters that return a reference something to refer to when there is no header. The
// static lives until the program ends, so the reference cannot dangle.
const PropertyHeader& EmptyPropertyHeader()
{
    static const PropertyHeader empty;
    return empty;
}
} // namespace

ICompoundProperty::ICompoundProperty(const ICompoundProperty& parent, const std::string& name, const Argument& a0,
                                     const Argument& a1)
{
    const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1);
    // Set before the guarded block, because the errors thrown below must already follow the
    // caller's policy and not the default one.
    errorHandler_.setPolicy(args.getErrorHandlerPolicy());
    ALEMBIC_ABC_SAFE_CALL_BEGIN("ICompoundProperty::ICompoundProperty()");
    if (!parent.getPtr())
    {
        ABC_THROW("Cannot open compound property \"" << name << "\" of an invalid parent");
    }
    property_ = parent.getPtr()->getCompoundProperty(name);
    if (!property_)
    {
        ABC_THROW("Nonexistent compound property: " << name);
    }
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

ICompoundProperty::ICompoundProperty(const IObject& object, TopFlag)
    : Base(object.getErrorHandlerPolicy())
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("ICompoundProperty::ICompoundProperty(top)");
    // An invalid object gives an invalid compound without an error, unlike the constructor above,
    // which throws for an invalid parent.
    if (object.getPtr())
    {
        property_ = object.getPtr()->getProperties();
    }
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

const PropertyHeader& ICompoundProperty::getHeader() const
{
    return property_ ? property_->getHeader() : EmptyPropertyHeader();
}

IObject ICompoundProperty::getObject() const
{
    return property_ ? IObject(property_->getObject(), kWrapExisting, getErrorHandlerPolicy()) : IObject();
}

ICompoundProperty ICompoundProperty::getParent() const
{
    return property_ ? ICompoundProperty(property_->getParent(), kWrapExisting, getErrorHandlerPolicy())
                     : ICompoundProperty();
}

std::size_t ICompoundProperty::getNumProperties() const
{
    return property_ ? property_->getNumProperties() : 0;
}

const PropertyHeader& ICompoundProperty::getPropertyHeader(std::size_t i) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("ICompoundProperty::getPropertyHeader()");
    if (property_)
    {
        return property_->getPropertyHeader(i);
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return EmptyPropertyHeader();
}

// Returns a pointer, so an invalid compound can be reported as null; the overload by index has to
// fall back on the shared empty header.
const PropertyHeader* ICompoundProperty::getPropertyHeader(const std::string& name) const
{
    return property_ ? property_->getPropertyHeader(name) : nullptr;
}

} // namespace Abc
} // namespace Alembic
