// What the compound properties share, reading or writing: the sub-property headers, and the top compound of an
// object.
#pragma once

#include "Alembic/Abc/BaseProperty.h"

namespace Alembic
{
namespace Abc
{

template <class PROP_PTR>
class BaseCompoundPropertyT : public BasePropertyT<PROP_PTR>
{
public:
    std::size_t getNumProperties() const { return this->property_ ? this->property_->getNumProperties() : 0; }
    // An empty header for a bad index under the no-op policies.
    const PropertyHeader& getPropertyHeader(std::size_t i) const
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN(this->context("getPropertyHeader()"));
        if (this->property_)
        {
            return this->property_->getPropertyHeader(i);
        }
        ALEMBIC_ABC_SAFE_CALL_END();
        return this->emptyHeader();
    }
    // Null when absent.
    const PropertyHeader* getPropertyHeader(const std::string& name) const
    {
        return this->property_ ? this->property_->getPropertyHeader(name) : nullptr;
    }

protected:
    using BasePropertyT<PROP_PTR>::BasePropertyT;

    // The top compound of object (invalid for an invalid object).
    BaseCompoundPropertyT(const typename BasePropertyT<PROP_PTR>::object_type& object, TopFlag)
        : BasePropertyT<PROP_PTR>(PROP_PTR(), object.getErrorHandlerPolicy())
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN(this->context(std::string(BasePropertyT<PROP_PTR>::traits_type::name()) + "(top)"));
        if (object.getPtr())
        {
            this->property_ = object.getPtr()->getProperties();
        }
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }
};

} // namespace Abc
} // namespace Alembic
