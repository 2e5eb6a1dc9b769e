// Array properties of one value type open for reading (IInt32ArrayProperty, IP3fArrayProperty, ...).
#pragma once

#include "Alembic/Abc/IArrayProperty.h"
#include "Alembic/Abc/TypedArraySample.h"

namespace Alembic
{
namespace Abc
{

// Adds a compile-time value type to IArrayProperty. TRAITS supplies the data type and
// interpretation that a header is checked against on opening; after that, reads go through the
// untyped base and the result is converted to a typed sample.
template <class TRAITS>
class ITypedArrayProperty : public IArrayProperty
{
public:
    typedef TRAITS traits_type;
    typedef typename TRAITS::value_type value_type;
    typedef TypedArraySample<TRAITS> sample_type;
    // Shared ownership lets callers keep a sample for as long as they need it, apart from this
    // property object.
    typedef Util::shared_ptr<sample_type> sample_ptr_type;

    static const char* getInterpretation() { return TRAITS::interpretation(); }

    // True for an array header of this type (and, with strict matching, this interpretation).
    static bool matches(const PropertyHeader& header, SchemaInterpMatching matching = kStrictMatching)
    {
        // The property kind is part of the test, so a scalar property of the same data type does
        // not match.
        return MatchesTypedHeader<TRAITS>(header, kArrayProperty, matching);
    }
    // Looks at the interpretation alone: metadata says nothing here about the data type or about
    // scalar versus array. Use the header overload before opening a property.
    static bool matches(const MetaData& md, SchemaInterpMatching matching = kStrictMatching)
    {
        return MatchesInterpretation<TRAITS>(md, matching);
    }

    ITypedArrayProperty() = default;
    // Opens the property named name in parent. A missing property, another type (or interpretation, with strict
    // matching, the default) and damaged data follow the policy.
    ITypedArrayProperty(const ICompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                        const Argument& a1 = Argument())
        : IArrayProperty(parent, name, a0, a1)
    {
        // The base constructor has already opened the property and applied the policy; the
        // arguments are combined again here to get at the matching mode.
        const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1);
        ALEMBIC_ABC_SAFE_CALL_BEGIN("ITypedArrayProperty::ITypedArrayProperty()");
        // Under a policy that does not throw, the base may have failed and left property_ null.
        // The check is then skipped, so one failure does not lead to a second.
        if (property_ && !matches(property_->getHeader(), args.getSchemaInterpMatching()))
        {
            ABC_THROW("Incorrect match of header datatype for property: " << name);
        }
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }
    // Makes no type check, so the reader must already be known to hold TRAITS's type, for instance
    // from matches on its header.
    ITypedArrayProperty(const AbcA::ArrayPropertyReaderPtr& ptr, WrapExistingFlag = kWrapExisting,
                        ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : IArrayProperty(ptr, kWrapExisting, policy)
    {
    }

    // Reads the selected sample; sample is null when reading fails under the no-op policies.
    void get(sample_ptr_type& sample, const ISampleSelector& selector = ISampleSelector()) const
    {
        // This get hides the base's overload, hence the qualified call below. The base resets its
        // argument first, so untyped is null after a swallowed error.
        ArraySamplePtr untyped;
        IArrayProperty::get(untyped, selector);
        sample = ShareTypedSample<TRAITS>(untyped);
    }
    sample_ptr_type getValue(const ISampleSelector& selector = ISampleSelector()) const
    {
        sample_ptr_type sample;
        get(sample, selector);
        return sample;
    }
};

// The aliases differ only in their traits, which fix both the value type and what matches accepts.
typedef ITypedArrayProperty<BooleanTPTraits> IBoolArrayProperty;
// The 8-bit aliases are named after C types and the wider integers after their widths.
typedef ITypedArrayProperty<Uint8TPTraits> IUcharArrayProperty;
typedef ITypedArrayProperty<Int8TPTraits> ICharArrayProperty;
typedef ITypedArrayProperty<Uint16TPTraits> IUInt16ArrayProperty;
typedef ITypedArrayProperty<Int16TPTraits> IInt16ArrayProperty;
typedef ITypedArrayProperty<Uint32TPTraits> IUInt32ArrayProperty;
typedef ITypedArrayProperty<Int32TPTraits> IInt32ArrayProperty;
typedef ITypedArrayProperty<Uint64TPTraits> IUInt64ArrayProperty;
typedef ITypedArrayProperty<Int64TPTraits> IInt64ArrayProperty;
typedef ITypedArrayProperty<Float16TPTraits> IHalfArrayProperty;
typedef ITypedArrayProperty<Float32TPTraits> IFloatArrayProperty;
typedef ITypedArrayProperty<Float64TPTraits> IDoubleArrayProperty;
typedef ITypedArrayProperty<StringTPTraits> IStringArrayProperty;
typedef ITypedArrayProperty<WstringTPTraits> IWstringArrayProperty;
typedef ITypedArrayProperty<V2fTPTraits> IV2fArrayProperty;
typedef ITypedArrayProperty<V2dTPTraits> IV2dArrayProperty;
typedef ITypedArrayProperty<V3fTPTraits> IV3fArrayProperty;
typedef ITypedArrayProperty<V3dTPTraits> IV3dArrayProperty;
// Vectors, points and normals have traits of their own. Strict matching compares the
// interpretation as well, so the alias has to agree with how the property was written, not just
// with its component type.
typedef ITypedArrayProperty<P3fTPTraits> IP3fArrayProperty;
typedef ITypedArrayProperty<P3dTPTraits> IP3dArrayProperty;
typedef ITypedArrayProperty<N3fTPTraits> IN3fArrayProperty;
typedef ITypedArrayProperty<Box3fTPTraits> IBox3fArrayProperty;
typedef ITypedArrayProperty<Box3dTPTraits> IBox3dArrayProperty;
typedef ITypedArrayProperty<M44fTPTraits> IM44fArrayProperty;
typedef ITypedArrayProperty<M44dTPTraits> IM44dArrayProperty;
typedef ITypedArrayProperty<C3fTPTraits> IC3fArrayProperty;
typedef ITypedArrayProperty<C4fTPTraits> IC4fArrayProperty;

} // namespace Abc
} // namespace Alembic
