// Ties each back-end pointer type to the Abc wrapper around it: the wrappers of its direction (the archive, object
// and compound types it lives in or holds), the wrapper's name (for error contexts), the word for a property's kind
// in messages, and how a parent compound hands a property out.
#pragma once

#include "Alembic/Abc/Foundation.h"

namespace Alembic
{
namespace Abc
{

class IArchive;
class OArchive;
class IObject;
class OObject;
class ICompoundProperty;
class OCompoundProperty;

// The wrappers of the reading side.
struct ReadingWrappers
{
    typedef IArchive archive_type;
    typedef IObject object_type;
    typedef ICompoundProperty compound_type;
};

// The wrappers of the writing side.
struct WritingWrappers
{
    typedef OArchive archive_type;
    typedef OObject object_type;
    typedef OCompoundProperty compound_type;
};

template <class PTR>
struct WrapperTraits;

template <>
struct WrapperTraits<AbcA::ArchiveReaderPtr> : ReadingWrappers
{
    static const char* name() { return "IArchive"; }
};

template <>
struct WrapperTraits<AbcA::ArchiveWriterPtr> : WritingWrappers
{
    static const char* name() { return "OArchive"; }
};

template <>
struct WrapperTraits<AbcA::ObjectReaderPtr> : ReadingWrappers
{
    static const char* name() { return "IObject"; }
};

template <>
struct WrapperTraits<AbcA::ObjectWriterPtr> : WritingWrappers
{
    static const char* name() { return "OObject"; }
};

template <>
struct WrapperTraits<AbcA::CompoundPropertyReaderPtr> : ReadingWrappers
{
    static const char* name() { return "ICompoundProperty"; }
    static const char* kind() { return "compound"; }
    static AbcA::CompoundPropertyReaderPtr find(AbcA::CompoundPropertyReader& parent, const std::string& name)
    {
        return parent.getCompoundProperty(name);
    }
};

template <>
struct WrapperTraits<AbcA::ScalarPropertyReaderPtr> : ReadingWrappers
{
    static const char* name() { return "IScalarProperty"; }
    static const char* kind() { return "scalar"; }
    static AbcA::ScalarPropertyReaderPtr find(AbcA::CompoundPropertyReader& parent, const std::string& name)
    {
        return parent.getScalarProperty(name);
    }
};

template <>
struct WrapperTraits<AbcA::ArrayPropertyReaderPtr> : ReadingWrappers
{
    static const char* name() { return "IArrayProperty"; }
    static const char* kind() { return "array"; }
    static AbcA::ArrayPropertyReaderPtr find(AbcA::CompoundPropertyReader& parent, const std::string& name)
    {
        return parent.getArrayProperty(name);
    }
};

template <>
struct WrapperTraits<AbcA::CompoundPropertyWriterPtr> : WritingWrappers
{
    static const char* name() { return "OCompoundProperty"; }
    static const char* kind() { return "compound"; }
};

template <>
struct WrapperTraits<AbcA::ScalarPropertyWriterPtr> : WritingWrappers
{
    static const char* name() { return "OScalarProperty"; }
    static const char* kind() { return "scalar"; }
    static AbcA::ScalarPropertyWriterPtr create(AbcA::CompoundPropertyWriter& parent, const std::string& name,
                                                const MetaData& metaData, const DataType& dataType,
                                                uint32_t timeSamplingIndex)
    {
        return parent.createScalarProperty(name, metaData, dataType, timeSamplingIndex);
    }
};

template <>
struct WrapperTraits<AbcA::ArrayPropertyWriterPtr> : WritingWrappers
{
    static const char* name() { return "OArrayProperty"; }
    static const char* kind() { return "array"; }
    static AbcA::ArrayPropertyWriterPtr create(AbcA::CompoundPropertyWriter& parent, const std::string& name,
                                               const MetaData& metaData, const DataType& dataType,
                                               uint32_t timeSamplingIndex)
    {
        return parent.createArrayProperty(name, metaData, dataType, timeSamplingIndex);
    }
};

// The context of errors in a method of the wrapper around PTR: "IArrayProperty::get()" for "get()".
template <class PTR>
std::string WrapperContext(const std::string& method)
{
    return std::string(WrapperTraits<PTR>::name()) + "::" + method;
}

} // namespace Abc
} // namespace Alembic
