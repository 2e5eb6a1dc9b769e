#include "Alembic/Abc/IObject.h"

#include "Alembic/Abc/ICompoundProperty.h"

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

IObject::IObject(const IArchive& archive, TopFlag)
    : Base(archive.getErrorHandlerPolicy())
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IObject::IObject(top)");
    if (archive.getPtr())
    {
        object_ = archive.getPtr()->getTop();
    }
    ALEMBIC_ABC_SAFE_CALL_END_RESET();
}

const ObjectHeader& IObject::getHeader() const
{
    return object_ ? object_->getHeader() : EmptyObjectHeader();
}

IArchive IObject::getArchive() const
{
    return object_ ? IArchive(object_->getArchive(), kWrapExisting, getErrorHandlerPolicy()) : IArchive();
}

IObject IObject::getParent() const
{
    return object_ ? IObject(object_->getParent(), kWrapExisting, getErrorHandlerPolicy()) : IObject();
}

std::size_t IObject::getNumChildren() const
{
    return object_ ? object_->getNumChildren() : 0;
}

const ObjectHeader& IObject::getChildHeader(std::size_t i) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IObject::getChildHeader()");
    if (object_)
    {
        return object_->getChildHeader(i);
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return EmptyObjectHeader();
}

const ObjectHeader* IObject::getChildHeader(const std::string& name) const
{
    return object_ ? object_->getChildHeader(name) : nullptr;
}

IObject IObject::getChild(std::size_t i) const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IObject::getChild()");
    if (object_ && i < object_->getNumChildren())
    {
        return IObject(object_->getChild(i), kWrapExisting, getErrorHandlerPolicy());
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return IObject();
}

IObject IObject::getChild(const std::string& name) const
{
    return IObject(*this, name);
}

ICompoundProperty IObject::getProperties() const
{
    ALEMBIC_ABC_SAFE_CALL_BEGIN("IObject::getProperties()");
    if (object_)
    {
        return ICompoundProperty(object_->getProperties(), kWrapExisting, getErrorHandlerPolicy());
    }
    ALEMBIC_ABC_SAFE_CALL_END();
    return ICompoundProperty();
}

bool IObject::getPropertiesHash(Digest& digest) const
{
    return object_ && object_->getPropertiesHash(digest);
}

bool IObject::getChildrenHash(Digest& digest) const
{
    return object_ && object_->getChildrenHash(digest);
}

} // namespace Abc
} // namespace Alembic
