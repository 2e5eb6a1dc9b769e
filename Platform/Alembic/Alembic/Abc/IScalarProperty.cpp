#include "Alembic/Abc/IScalarProperty.h"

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

IScalarProperty::IScalarProperty(const ICompoundProperty& parent, const std::string& name, const Argument& a0,
                                 const Argument& a1)
{
    const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1);
    errorHandler_.setPolicy(args.getErrorHandlerPolicy());
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IScalarProperty::IScalarProperty()");
    if (!parent.getPtr())
    {
        ABC_THROW("Cannot open scalar property \"" << name << "\" of an invalid parent");
    }
    property_ = parent.getPtr()->getScalarProperty(name);
    if (!property_)
    {
        ABC_THROW("Nonexistent scalar property: " << name);
    }
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

const PropertyHeader& IScalarProperty::getHeader() const
{
    return property_ ? property_->getHeader() : EmptyPropertyHeader();
}

std::size_t IScalarProperty::getNumSamples() const
{
    return property_ ? property_->getNumSamples() : 0;
}

bool IScalarProperty::isConstant() const
{
    return property_ ? property_->isConstant() : true;
}

void IScalarProperty::get(void* into, const ISampleSelector& selector) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IScalarProperty::get()");
    if (!property_)
    {
        ABC_THROW("IScalarProperty::get(): invalid property");
    }
    property_->getSample(selector.getIndex(getTimeSampling(), static_cast<index_t>(getNumSamples())), into);
    ALEMBIC_ABC_SAFE_CALL_END();
}

void IScalarProperty::getKey(ArraySampleKey& key, const ISampleSelector& selector) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IScalarProperty::getKey()");
    if (!property_)
    {
        ABC_THROW("IScalarProperty::getKey(): invalid property");
    }
    property_->getKey(selector.getIndex(getTimeSampling(), static_cast<index_t>(getNumSamples())), key);
    ALEMBIC_ABC_SAFE_CALL_END();
}

IObject IScalarProperty::getObject() const
{
    return property_ ? IObject(property_->getObject(), kWrapExisting, getErrorHandlerPolicy()) : IObject();
}

ICompoundProperty IScalarProperty::getParent() const
{
    return property_ ? ICompoundProperty(property_->getParent(), kWrapExisting, getErrorHandlerPolicy())
                     : ICompoundProperty();
}

} // namespace Abc
} // namespace Alembic
