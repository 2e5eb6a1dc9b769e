// Interface of an object open for reading: its header, children and top compound property.
#pragma once

#include "Alembic/AbcCoreAbstract/ForwardDeclarations.h"
#include "Alembic/AbcCoreAbstract/ObjectHeader.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

class ObjectReader
{
public:
    virtual ~ObjectReader() = default;

    virtual const ObjectHeader& getHeader() const = 0;
    virtual ArchiveReaderPtr getArchive() = 0;
    // Null for the top object.
    virtual ObjectReaderPtr getParent() = 0;
    virtual CompoundPropertyReaderPtr getProperties() = 0;

    virtual std::size_t getNumChildren() = 0;
    // Throws Util::Exception for an index out of range.
    virtual const ObjectHeader& getChildHeader(std::size_t i) = 0;
    // Null when there is no such child.
    virtual const ObjectHeader* getChildHeader(const std::string& name) = 0;
    // Null when there is no such child; throws Util::Exception when the child's data is damaged.
    virtual ObjectReaderPtr getChild(const std::string& name) = 0;
    // Throws Util::Exception for an index out of range or damaged data.
    virtual ObjectReaderPtr getChild(std::size_t i) = 0;

    // The hashes stored with the object; false when the file has none.
    virtual bool getPropertiesHash(Util::Digest& digest) = 0;
    virtual bool getChildrenHash(Util::Digest& digest) = 0;

    // The path of the object this one presents when it is an instance; empty otherwise.
    virtual const std::string& getInstanceSourcePath() const = 0;

    virtual ObjectReaderPtr asObjectPtr() = 0;
};

} // namespace AbcCoreAbstract
} // namespace Alembic
