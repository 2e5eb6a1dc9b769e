#include "Alembic/Abc/IArrayProperty.h"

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

IArrayProperty::IArrayProperty(const ICompoundProperty& parent, const std::string& name, const Argument& a0,
                               const Argument& a1)
{
    const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1);
    errorHandler_.setPolicy(args.getErrorHandlerPolicy());
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IArrayProperty::IArrayProperty()");
    if (!parent.getPtr())
    {
        ABC_THROW("Cannot open array property \"" << name << "\" of an invalid parent");
    }
    property_ = parent.getPtr()->getArrayProperty(name);
    if (!property_)
    {
        ABC_THROW("Nonexistent array property: " << name);
    }
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

const PropertyHeader& IArrayProperty::getHeader() const
{
    return property_ ? property_->getHeader() : EmptyPropertyHeader();
}

std::size_t IArrayProperty::getNumSamples() const
{
    return property_ ? property_->getNumSamples() : 0;
}

bool IArrayProperty::isConstant() const
{
    return property_ ? property_->isConstant() : true;
}

bool IArrayProperty::isScalarLike() const
{
    return property_ ? property_->isScalarLike() : false;
}

void IArrayProperty::get(ArraySamplePtr& sample, const ISampleSelector& selector) const
{
    sample.reset();
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IArrayProperty::get()");
    if (!property_)
    {
        ABC_THROW("IArrayProperty::get(): invalid property");
    }
    property_->getSample(selector.getIndex(getTimeSampling(), static_cast<index_t>(getNumSamples())), sample);
    ALEMBIC_ABC_SAFE_CALL_END();
}

bool IArrayProperty::getKey(ArraySampleKey& key, const ISampleSelector& selector) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IArrayProperty::getKey()");
    if (!property_)
    {
        ABC_THROW("IArrayProperty::getKey(): invalid property");
    }
    return property_->getKey(selector.getIndex(getTimeSampling(), static_cast<index_t>(getNumSamples())), key);
    ALEMBIC_ABC_SAFE_CALL_END();
    return false;
}

void IArrayProperty::getDimensions(Dimensions& dims, const ISampleSelector& selector) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IArrayProperty::getDimensions()");
    if (!property_)
    {
        ABC_THROW("IArrayProperty::getDimensions(): invalid property");
    }
    property_->getDimensions(selector.getIndex(getTimeSampling(), static_cast<index_t>(getNumSamples())), dims);
    ALEMBIC_ABC_SAFE_CALL_END();
}

IObject IArrayProperty::getObject() const
{
    return property_ ? IObject(property_->getObject(), kWrapExisting, getErrorHandlerPolicy()) : IObject();
}

ICompoundProperty IArrayProperty::getParent() const
{
    return property_ ? ICompoundProperty(property_->getParent(), kWrapExisting, getErrorHandlerPolicy())
                     : ICompoundProperty();
}

} // namespace Abc
} // namespace Alembic
