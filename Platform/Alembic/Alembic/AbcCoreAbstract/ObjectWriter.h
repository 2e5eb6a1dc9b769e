// Interface of an object being written: its header, child objects and top compound property.
#pragma once

#include "Alembic/AbcCoreAbstract/ForwardDeclarations.h"
#include "Alembic/AbcCoreAbstract/ObjectHeader.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class ObjectWriter
{
public:
    virtual ~ObjectWriter() = default;

    virtual const ObjectHeader& getHeader() const = 0;
    virtual ArchiveWriterPtr getArchive() = 0;
    // Null for the top object.
    virtual ObjectWriterPtr getParent() = 0;
    // The object's top compound property (created on first use).
    virtual CompoundPropertyWriterPtr getProperties() = 0;

    virtual std::size_t getNumChildren() = 0;
    // Throws Util::Exception for an index out of range.
    virtual const ObjectHeader& getChildHeader(std::size_t i) = 0;
    // Null when there is no such child.
    virtual const ObjectHeader* getChildHeader(const std::string& name) = 0;
    // The child while it is still open for writing; null otherwise.
    virtual ObjectWriterPtr getChild(const std::string& name) = 0;
    // Creates a child. Throws Util::Exception for an empty name, a name holding '/', or a name already used.
    virtual ObjectWriterPtr createChild(const ObjectHeader& header) = 0;

    virtual ObjectWriterPtr asObjectPtr() = 0;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
