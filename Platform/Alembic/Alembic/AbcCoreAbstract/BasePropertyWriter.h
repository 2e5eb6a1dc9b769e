// Interface shared by every property being written: its header and where it lives.
#pragma once

#include "Alembic/AbcCoreAbstract/ForwardDeclarations.h"
#include "Alembic/AbcCoreAbstract/PropertyHeader.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class BasePropertyWriter
{
public:
    virtual ~BasePropertyWriter() = default;

    virtual const PropertyHeader& getHeader() const = 0;
    virtual ObjectWriterPtr getObject() = 0;
    virtual ArchiveWriterPtr getArchive() = 0;
    // Null for an object's top compound.
    virtual CompoundPropertyWriterPtr getParent() = 0;

    bool isScalar() const { return getHeader().isScalar(); }
    bool isArray() const { return getHeader().isArray(); }
    bool isCompound() const { return getHeader().isCompound(); }
    const std::string& getName() const { return getHeader().getName(); }
    const MetaData& getMetaData() const { return getHeader().getMetaData(); }

    virtual BasePropertyWriterPtr asBasePtr() = 0;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
