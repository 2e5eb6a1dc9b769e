// What the objects share, reading or writing: the header, the archive, parent and children's headers, the top
// compound, the back-end pointer and validity, and the top object of an archive.
#pragma once

#include "Alembic/Abc/Base.h"
#include "Alembic/Abc/WrapperTraits.h"

namespace Alembic
{
namespace Abc
{

template <class OBJECT_PTR>
class BaseObjectT : public Base
{
public:
    typedef WrapperTraits<OBJECT_PTR> traits_type;
    typedef typename traits_type::archive_type archive_type;
    typedef typename traits_type::object_type object_type;
    typedef typename traits_type::compound_type compound_type;

    virtual ~BaseObjectT() = default;

    // Empty values when invalid.
    const ObjectHeader& getHeader() const { return object_ ? object_->getHeader() : emptyHeader(); }
    const std::string& getName() const { return getHeader().getName(); }
    const std::string& getFullName() const { return getHeader().getFullName(); }
    const MetaData& getMetaData() const { return getHeader().getMetaData(); }

    archive_type getArchive() const
    {
        return object_ ? archive_type(object_->getArchive(), kWrapExisting, getErrorHandlerPolicy()) : archive_type();
    }
    // Invalid for the top object.
    object_type getParent() const
    {
        return object_ ? object_type(object_->getParent(), kWrapExisting, getErrorHandlerPolicy()) : object_type();
    }
    std::size_t getNumChildren() const { return object_ ? object_->getNumChildren() : 0; }
    // An empty header for a bad index under the no-op policies.
    const ObjectHeader& getChildHeader(std::size_t i) const
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN(context("getChildHeader()"));
        if (object_)
        {
            return object_->getChildHeader(i);
        }
        ALEMBIC_ABC_SAFE_CALL_END();
        return emptyHeader();
    }
    // Null when there is no such child (or, under the no-op policies, when it cannot be read).
    const ObjectHeader* getChildHeader(const std::string& name) const
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN(context("getChildHeader()"));
        if (object_)
        {
            return object_->getChildHeader(name);
        }
        ALEMBIC_ABC_SAFE_CALL_END();
        return nullptr;
    }
    // The object's top compound property.
    compound_type getProperties() const
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN(context("getProperties()"));
        if (object_)
        {
            return compound_type(object_->getProperties(), kWrapExisting, getErrorHandlerPolicy());
        }
        ALEMBIC_ABC_SAFE_CALL_END();
        return compound_type();
    }

    OBJECT_PTR getPtr() const { return object_; }
    virtual void reset() { object_.reset(); }
    virtual bool valid() const { return errorHandler_.valid() && object_ != nullptr; }
    explicit operator bool() const { return valid(); }

protected:
    BaseObjectT() = default;
    BaseObjectT(const OBJECT_PTR& ptr, ErrorHandler::Policy policy)
        : Base(policy)
        , object_(ptr)
    {
    }
    // The top object of archive (invalid for an invalid archive).
    BaseObjectT(const archive_type& archive, TopFlag)
        : Base(archive.getErrorHandlerPolicy())
    {
        ALEMBIC_ABC_SAFE_CALL_BEGIN(context(std::string(traits_type::name()) + "(top)"));
        if (archive.getPtr())
        {
            object_ = archive.getPtr()->getTop();
        }
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }

    static const ObjectHeader& emptyHeader()
    {
        static const ObjectHeader empty;
        return empty;
    }
    static std::string context(const std::string& method) { return WrapperContext<OBJECT_PTR>(method); }

    OBJECT_PTR object_;
};

} // namespace Abc
} // namespace Alembic
