#include "Alembic/Abc/OObject.h"

#include "Alembic/Abc/OCompoundProperty.h"

namespace Alembic
{
namespace Abc
{

namespace
{
const ObjectHeader& EmptyObjectHeader()
{
    static const ObjectHeader empty;
    return empty;
}
} // namespace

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
    object_ = parent.getPtr()->createChild(ObjectHeader(name, args.getMetaData()));
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

OObject::OObject(const OArchive& archive, TopFlag)
    : Base(archive.getErrorHandlerPolicy())
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OObject::OObject(top)");
    if (archive.getPtr())
    {
        object_ = archive.getPtr()->getTop();
    }
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

const ObjectHeader& OObject::getHeader() const
{
    return object_ ? object_->getHeader() : EmptyObjectHeader();
}

OArchive OObject::getArchive() const
{
    return object_ ? OArchive(object_->getArchive(), kWrapExisting, getErrorHandlerPolicy()) : OArchive();
}

OObject OObject::getParent() const
{
    return object_ ? OObject(object_->getParent(), kWrapExisting, getErrorHandlerPolicy()) : OObject();
}

std::size_t OObject::getNumChildren() const
{
    return object_ ? object_->getNumChildren() : 0;
}

const ObjectHeader& OObject::getChildHeader(std::size_t i) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OObject::getChildHeader()");
    if (object_)
    {
        return object_->getChildHeader(i);
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return EmptyObjectHeader();
}

const ObjectHeader* OObject::getChildHeader(const std::string& name) const
{
    return object_ ? object_->getChildHeader(name) : nullptr;
}

OObject OObject::getChild(const std::string& name) const
{
    return object_ ? OObject(object_->getChild(name), kWrapExisting, getErrorHandlerPolicy()) : OObject();
}

OCompoundProperty OObject::getProperties() const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("OObject::getProperties()");
    if (object_)
    {
        return OCompoundProperty(object_->getProperties(), kWrapExisting, getErrorHandlerPolicy());
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return OCompoundProperty();
}

} // namespace Abc
} // namespace Alembic
