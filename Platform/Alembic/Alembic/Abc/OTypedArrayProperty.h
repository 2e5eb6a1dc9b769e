// Array properties of one value type being written (OInt32ArrayProperty, OP3fArrayProperty, ...).
#pragma once

#include "Alembic/Abc/OArrayProperty.h"
#include "Alembic/Abc/TypedArraySample.h"

namespace Alembic
{
namespace Abc
{

// Binds an array property to one value type at compile time. TRAITS supplies the C++ value type,
// the stored data type and the interpretation text; creation passes the last two to the inherited
// init, and set accepts the matching typed sample before handing it to the untyped set. The class
// adds no state, so the writer and error policy stay in the base classes.
template <class TRAITS>
class OTypedArrayProperty : public OArrayProperty
{
public:
    typedef TRAITS traits_type;
    typedef typename TRAITS::value_type value_type;
    // The set below hides the untyped one. A std::vector of value_type converts to this type
    // implicitly, but a plain ArraySample does not, because that constructor is explicit; the
    // caller must convert it on purpose.
    typedef TypedArraySample<TRAITS> sample_type;

    static const char* getInterpretation() { return TRAITS::interpretation(); }

    OTypedArrayProperty() = default;
    // Creates the property in parent (metadata gets the type's interpretation). Arguments and failures as for
    // OArrayProperty.
    OTypedArrayProperty(const OCompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                        const Argument& a1 = Argument(), const Argument& a2 = Argument())
    {
        // Data type and interpretation come from the same TRAITS, so a caller cannot pass a pair
        // that disagrees. A non-empty interpretation is added to the metadata as "interpretation".
        init(parent, name, TRAITS::dataType(), TRAITS::interpretation(), a0, a1, a2);
    }
    // Wraps a writer that already exists. No comparison of its data type with TRAITS::dataType()
    // is made here, so the caller must pass a writer of the matching type.
    OTypedArrayProperty(const AbcA::ArrayPropertyWriterPtr& ptr, WrapExistingFlag = kWrapExisting,
                        ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : OArrayProperty(ptr, kWrapExisting, policy)
    {
    }

    // Appends a sample (its values are copied to the file before returning); failures follow the policy.
    void set(const sample_type& sample) { OArrayProperty::set(sample); }
};

// The aliases differ only in their traits class; a new value type needs a traits class and one
// more line here.
typedef OTypedArrayProperty<BooleanTPTraits> OBoolArrayProperty;
typedef OTypedArrayProperty<Uint8TPTraits> OUcharArrayProperty;
typedef OTypedArrayProperty<Int8TPTraits> OCharArrayProperty;
typedef OTypedArrayProperty<Uint16TPTraits> OUInt16ArrayProperty;
typedef OTypedArrayProperty<Int16TPTraits> OInt16ArrayProperty;
typedef OTypedArrayProperty<Uint32TPTraits> OUInt32ArrayProperty;
typedef OTypedArrayProperty<Int32TPTraits> OInt32ArrayProperty;
typedef OTypedArrayProperty<Uint64TPTraits> OUInt64ArrayProperty;
typedef OTypedArrayProperty<Int64TPTraits> OInt64ArrayProperty;
typedef OTypedArrayProperty<Float16TPTraits> OHalfArrayProperty;
typedef OTypedArrayProperty<Float32TPTraits> OFloatArrayProperty;
typedef OTypedArrayProperty<Float64TPTraits> ODoubleArrayProperty;
typedef OTypedArrayProperty<StringTPTraits> OStringArrayProperty;
typedef OTypedArrayProperty<WstringTPTraits> OWstringArrayProperty;
typedef OTypedArrayProperty<V2fTPTraits> OV2fArrayProperty;
typedef OTypedArrayProperty<V2dTPTraits> OV2dArrayProperty;
typedef OTypedArrayProperty<V3fTPTraits> OV3fArrayProperty;
typedef OTypedArrayProperty<V3dTPTraits> OV3dArrayProperty;
typedef OTypedArrayProperty<P3fTPTraits> OP3fArrayProperty;
typedef OTypedArrayProperty<P3dTPTraits> OP3dArrayProperty;
typedef OTypedArrayProperty<N3fTPTraits> ON3fArrayProperty;
typedef OTypedArrayProperty<Box3fTPTraits> OBox3fArrayProperty;
typedef OTypedArrayProperty<Box3dTPTraits> OBox3dArrayProperty;
typedef OTypedArrayProperty<M44fTPTraits> OM44fArrayProperty;
typedef OTypedArrayProperty<M44dTPTraits> OM44dArrayProperty;
typedef OTypedArrayProperty<C3fTPTraits> OC3fArrayProperty;
typedef OTypedArrayProperty<C4fTPTraits> OC4fArrayProperty;

} // namespace Abc
} // namespace Alembic
