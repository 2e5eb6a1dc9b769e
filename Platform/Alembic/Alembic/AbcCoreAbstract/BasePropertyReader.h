// Interface shared by every property open for reading.
#pragma once

#include "Alembic/AbcCoreAbstract/ForwardDeclarations.h"
#include "Alembic/AbcCoreAbstract/PropertyHeader.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

// Gives code that holds a property of unknown kind one way to ask for its kind, name and metadata,
// and to reach the interface for that kind. The non-virtual helpers all read through getHeader(),
// so a derived reader supplies the header once.
class BasePropertyReader
{
public:
    virtual ~BasePropertyReader() = default;

    // Returned by reference, and getName() and getMetaData() pass on references into it, so an
    // implementation must return a stored header, not a temporary.
    virtual const PropertyHeader& getHeader() const = 0;
    virtual ObjectReaderPtr getObject() = 0;
    // Null for an object's top compound.
    virtual CompoundPropertyReaderPtr getParent() = 0;

    bool isScalar() const { return getHeader().isScalar(); }
    bool isArray() const { return getHeader().isArray(); }
    bool isCompound() const { return getHeader().isCompound(); }
    const std::string& getName() const { return getHeader().getName(); }
    const MetaData& getMetaData() const { return getHeader().getMetaData(); }

    // Null unless a derived reader overrides it.
    virtual ScalarPropertyReaderPtr asScalarPtr() { return ScalarPropertyReaderPtr(); }
    virtual ArrayPropertyReaderPtr asArrayPtr() { return ArrayPropertyReaderPtr(); }
    virtual CompoundPropertyReaderPtr asCompoundPtr() { return CompoundPropertyReaderPtr(); }
};

} // namespace AbcCoreAbstract
} // namespace Alembic
