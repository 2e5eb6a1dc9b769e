// Scalar properties of one value type being written (OInt32Property, OV3fProperty, OBox3dProperty, ...).
#pragma once

#include "Alembic/Abc/OScalarProperty.h"
#include "Alembic/Abc/TypedPropertyTraits.h"

namespace Alembic
{
namespace Abc
{

// Binds a scalar property to one value type at compile time. TRAITS gives the data type and
// interpretation used at creation, and the C++ type that set accepts. The typed set passes the
// value's address to the untyped set, which sees only a void pointer, so the match between
// value_type and TRAITS::dataType() is what keeps the read within the value.
template <class TRAITS>
class OTypedScalarProperty : public OScalarProperty
{
public:
    typedef TRAITS traits_type;
    // Must be laid out as the data type's extent of consecutive elements, because set hands over
    // the address of one such object. With a float data type of extent 3, the writer reads three
    // floats starting there.
    typedef typename TRAITS::value_type value_type;

    static const char* getInterpretation() { return TRAITS::interpretation(); }

    OTypedScalarProperty() = default;
    // Creates the property in parent (metadata gets the type's interpretation). Arguments and failures as for
    // OScalarProperty.
    OTypedScalarProperty(const OCompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                         const Argument& a1 = Argument(), const Argument& a2 = Argument())
    {
        // The data type is not a constructor argument: it is taken from TRAITS, together with the
        // interpretation that init adds to the metadata when it is not empty.
        init(parent, name, TRAITS::dataType(), TRAITS::interpretation(), a0, a1, a2);
    }
    // Wraps an existing writer without comparing its data type with TRAITS::dataType() here. The
    // caller must pass a matching one, since set would otherwise supply a value of the wrong
    // layout.
    OTypedScalarProperty(const AbcA::ScalarPropertyWriterPtr& ptr, WrapExistingFlag = kWrapExisting,
                         ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : OScalarProperty(ptr, kWrapExisting, policy)
    {
    }

    // Appends a sample; I/O failures follow the policy.
    void set(const value_type& value) { OScalarProperty::set(&value); }
};

// One alias per traits class, in the same order as the array property aliases.
typedef OTypedScalarProperty<BooleanTPTraits> OBoolProperty;
typedef OTypedScalarProperty<Uint8TPTraits> OUcharProperty;
typedef OTypedScalarProperty<Int8TPTraits> OCharProperty;
typedef OTypedScalarProperty<Uint16TPTraits> OUInt16Property;
typedef OTypedScalarProperty<Int16TPTraits> OInt16Property;
typedef OTypedScalarProperty<Uint32TPTraits> OUInt32Property;
typedef OTypedScalarProperty<Int32TPTraits> OInt32Property;
typedef OTypedScalarProperty<Uint64TPTraits> OUInt64Property;
typedef OTypedScalarProperty<Int64TPTraits> OInt64Property;
typedef OTypedScalarProperty<Float16TPTraits> OHalfProperty;
typedef OTypedScalarProperty<Float32TPTraits> OFloatProperty;
typedef OTypedScalarProperty<Float64TPTraits> ODoubleProperty;
typedef OTypedScalarProperty<StringTPTraits> OStringProperty;
typedef OTypedScalarProperty<WstringTPTraits> OWstringProperty;
typedef OTypedScalarProperty<V2fTPTraits> OV2fProperty;
typedef OTypedScalarProperty<V2dTPTraits> OV2dProperty;
typedef OTypedScalarProperty<V3fTPTraits> OV3fProperty;
typedef OTypedScalarProperty<V3dTPTraits> OV3dProperty;
typedef OTypedScalarProperty<P3fTPTraits> OP3fProperty;
typedef OTypedScalarProperty<P3dTPTraits> OP3dProperty;
typedef OTypedScalarProperty<N3fTPTraits> ON3fProperty;
typedef OTypedScalarProperty<Box3fTPTraits> OBox3fProperty;
typedef OTypedScalarProperty<Box3dTPTraits> OBox3dProperty;
typedef OTypedScalarProperty<M44fTPTraits> OM44fProperty;
typedef OTypedScalarProperty<M44dTPTraits> OM44dProperty;
typedef OTypedScalarProperty<C3fTPTraits> OC3fProperty;
typedef OTypedScalarProperty<C4fTPTraits> OC4fProperty;

} // namespace Abc
} // namespace Alembic
