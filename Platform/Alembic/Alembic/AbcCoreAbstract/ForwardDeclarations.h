// Pointer types of the abstract reader and writer interfaces.
#pragma once

#include "Alembic/AbcCoreAbstract/Foundation.h"

namespace Alembic
{
namespace AbcCoreAbstract
{

// Declares the interfaces by name only and defines a shared pointer type for each, so that their
// headers can refer to one another without including each other in a circle. The writing and
// reading sides mirror each other with six interfaces apiece.
class ArchiveWriter;
class ObjectWriter;
class BasePropertyWriter;
class ScalarPropertyWriter;
class ArrayPropertyWriter;
class CompoundPropertyWriter;
class ArchiveReader;
class ObjectReader;
class BasePropertyReader;
class ScalarPropertyReader;
class ArrayPropertyReader;
class CompoundPropertyReader;

// A shared_ptr to an incomplete type can be declared, copied and returned, but code that calls
// through it must include the header of the interface.
typedef Util::shared_ptr<ArchiveWriter> ArchiveWriterPtr;
typedef Util::shared_ptr<ObjectWriter> ObjectWriterPtr;
typedef Util::shared_ptr<BasePropertyWriter> BasePropertyWriterPtr;
typedef Util::shared_ptr<ScalarPropertyWriter> ScalarPropertyWriterPtr;
typedef Util::shared_ptr<ArrayPropertyWriter> ArrayPropertyWriterPtr;
typedef Util::shared_ptr<CompoundPropertyWriter> CompoundPropertyWriterPtr;
typedef Util::shared_ptr<ArchiveReader> ArchiveReaderPtr;
typedef Util::shared_ptr<ObjectReader> ObjectReaderPtr;
typedef Util::shared_ptr<BasePropertyReader> BasePropertyReaderPtr;
typedef Util::shared_ptr<ScalarPropertyReader> ScalarPropertyReaderPtr;
typedef Util::shared_ptr<ArrayPropertyReader> ArrayPropertyReaderPtr;
typedef Util::shared_ptr<CompoundPropertyReader> CompoundPropertyReaderPtr;

} // namespace AbcCoreAbstract
} // namespace Alembic
