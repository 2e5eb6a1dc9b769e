// What every property wrapper has, reading or writing: its header, name and metadata, the object and compound it
// lives in, its back-end pointer and its validity.
#pragma once

#include "Alembic/Abc/Base.h"
#include "Alembic/Abc/WrapperTraits.h"

namespace Alembic
{
namespace Abc
{

template <class PROP_PTR>
class BasePropertyT : public Base
{
public:
    typedef WrapperTraits<PROP_PTR> traits_type;
    typedef typename traits_type::object_type object_type;
    typedef typename traits_type::compound_type compound_type;

    virtual ~BasePropertyT() = default;

    // Empty values when invalid.
    const PropertyHeader& getHeader() const { return property_ ? property_->getHeader() : emptyHeader(); }
    const std::string& getName() const { return getHeader().getName(); }
    const MetaData& getMetaData() const { return getHeader().getMetaData(); }

    // Invalid when this property is.
    object_type getObject() const
    {
        return property_ ? object_type(property_->getObject(), kWrapExisting, getErrorHandlerPolicy()) : object_type();
    }
    // Invalid when this property is, and for a top compound.
    compound_type getParent() const
    {
        return property_ ? compound_type(property_->getParent(), kWrapExisting, getErrorHandlerPolicy())
                         : compound_type();
    }

    PROP_PTR getPtr() const { return property_; }
    virtual void reset() { property_.reset(); }
    virtual bool valid() const { return errorHandler_.valid() && property_ != nullptr; }
    explicit operator bool() const { return valid(); }

protected:
    BasePropertyT() = default;
    BasePropertyT(const PROP_PTR& ptr, ErrorHandler::Policy policy)
        : Base(policy)
        , property_(ptr)
    {
    }

    static const PropertyHeader& emptyHeader()
    {
        static const PropertyHeader empty;
        return empty;
    }

    static std::string context(const std::string& method) { return WrapperContext<PROP_PTR>(method); }
    // The context of errors in its constructor: "IArrayProperty::IArrayProperty()".
    static std::string constructorContext() { return context(std::string(traits_type::name()) + "()"); }

    // The back-end pointer; throws Util::Exception ("IArrayProperty::get(): invalid property") when there is none.
    const PROP_PTR& checkedPtr(const char* method) const
    {
        if (!property_)
        {
            ABC_THROW(context(method) << ": invalid property");
        }
        return property_;
    }

    // Opens the sub-property of this kind named name in parent (readers). Arguments: error policy (default the
    // parent's). An invalid parent or a missing property follows the policy and leaves this wrapper invalid.
    void open(const compound_type& parent, const std::string& name, const Argument& a0, const Argument& a1)
    {
        const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1);
        errorHandler_.setPolicy(args.getErrorHandlerPolicy());
        ALEMBIC_ABC_SAFE_CALL_BEGIN(constructorContext());
        if (!parent.getPtr())
        {
            ABC_THROW("Cannot open " << traits_type::kind() << " property \"" << name << "\" of an invalid parent");
        }
        property_ = traits_type::find(*parent.getPtr(), name);
        if (!property_)
        {
            ABC_THROW("Nonexistent " << traits_type::kind() << " property: " << name);
        }
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }

    PROP_PTR property_;
};

} // namespace Abc
} // namespace Alembic
