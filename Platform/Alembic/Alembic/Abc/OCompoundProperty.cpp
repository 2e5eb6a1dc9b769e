#include "Alembic/Abc/OCompoundProperty.h"

namespace Alembic
{
namespace Abc
{

namespace
{
const PropertyHeader& EmptyPropertyHeader()
{
    static const PropertyHeader empty;
    return empty;
}
} // namespace

OCompoundProperty::OCompoundProperty(const OCompoundProperty& parent, const std::string& name, const Argument& a0,
                                     const Argument& a1, const Argument& a2)
{
    const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1, a2);
    errorHandler_.setPolicy(args.getErrorHandlerPolicy());
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OCompoundProperty::OCompoundProperty()");
    if (!parent.getPtr())
    {
        ABC_THROW("Cannot create compound property \"" << name << "\" in an invalid parent");
    }
    property_ = parent.getPtr()->createCompoundProperty(name, args.getMetaData());
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

OCompoundProperty::OCompoundProperty(const OObject& object, TopFlag)
    : Base(object.getErrorHandlerPolicy())
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OCompoundProperty::OCompoundProperty(top)");
    if (object.getPtr())
    {
        property_ = object.getPtr()->getProperties();
    }
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

const PropertyHeader& OCompoundProperty::getHeader() const
{
    return property_ ? property_->getHeader() : EmptyPropertyHeader();
}

OObject OCompoundProperty::getObject() const
{
    return property_ ? OObject(property_->getObject(), kWrapExisting, getErrorHandlerPolicy()) : OObject();
}

OCompoundProperty OCompoundProperty::getParent() const
{
    return property_ ? OCompoundProperty(property_->getParent(), kWrapExisting, getErrorHandlerPolicy())
                     : OCompoundProperty();
}

std::size_t OCompoundProperty::getNumProperties() const
{
    return property_ ? property_->getNumProperties() : 0;
}

const PropertyHeader& OCompoundProperty::getPropertyHeader(std::size_t i) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OCompoundProperty::getPropertyHeader()");
    if (property_)
    {
        return property_->getPropertyHeader(i);
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return EmptyPropertyHeader();
}

const PropertyHeader* OCompoundProperty::getPropertyHeader(const std::string& name) const
{
    return property_ ? property_->getPropertyHeader(name) : nullptr;
}

} // namespace Abc
} // namespace Alembic
