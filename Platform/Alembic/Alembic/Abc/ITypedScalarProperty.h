// Scalar properties of one value type open for reading (IInt32Property, IV3fProperty, IBox3dProperty, ...).
#pragma once

#include "Alembic/Abc/IScalarProperty.h"
#include "Alembic/Abc/TypedPropertyTraits.h"

namespace Alembic
{
namespace Abc
{

// Adds a compile-time value type to IScalarProperty. The header check on opening is what allows
// the untyped base to write straight into a value_type later on.
template <class TRAITS>
class ITypedScalarProperty : public IScalarProperty
{
public:
    typedef TRAITS traits_type;
    typedef typename TRAITS::value_type value_type;

    static const char* getInterpretation() { return TRAITS::interpretation(); }

    // True for a scalar header of this type (and, with strict matching, this interpretation).
    static bool matches(const PropertyHeader& header, SchemaInterpMatching matching = kStrictMatching)
    {
        // An array property of the same data type fails here, because the kind must be scalar.
        return MatchesTypedHeader<TRAITS>(header, kScalarProperty, matching);
    }
    // Compares the interpretation only; the data type and property kind are not examined.
    static bool matches(const MetaData& md, SchemaInterpMatching matching = kStrictMatching)
    {
        return MatchesInterpretation<TRAITS>(md, matching);
    }

    ITypedScalarProperty() = default;
    // Opens the property named name in parent. A missing property, another type (or interpretation, with strict
    // matching, the default) and damaged data follow the policy.
    ITypedScalarProperty(const ICompoundProperty& parent, const std::string& name, const Argument& a0 = Argument(),
                         const Argument& a1 = Argument())
        : IScalarProperty(parent, name, a0, a1)
    {
        const Arguments args = GetArguments(parent.getErrorHandlerPolicy(), a0, a1);
        ALEMBIC_ABC_SAFE_CALL_BEGIN("ITypedScalarProperty::ITypedScalarProperty()");
        // A null property_ means that the base constructor has already failed and reported it
        // under the policy, so only an opened property is checked. A mismatch is thrown inside the
        // guarded block and follows the same policy.
        if (property_ && !matches(property_->getHeader(), args.getSchemaInterpMatching()))
        {
            ABC_THROW("Incorrect match of header datatype for property: " << name);
        }
        ALEMBIC_ABC_SAFE_CALL_END_RESET();
    }
    // Trusts the caller about the type: a reader of a larger type would make get write past the
    // end of value.
    ITypedScalarProperty(const AbcA::ScalarPropertyReaderPtr& ptr, WrapExistingFlag = kWrapExisting,
                         ErrorHandler::Policy policy = ErrorHandler::kThrowPolicy)
        : IScalarProperty(ptr, kWrapExisting, policy)
    {
    }

    void get(value_type& value, const ISampleSelector& selector = ISampleSelector()) const
    {
        // The base copies extent values to this address, so value_type must be laid out as exactly
        // that many values. For V3f that is 3 floats, 12 bytes in all. The qualified name is
        // needed because this get hides the base's.
        IScalarProperty::get(&value, selector);
    }
    // The selected value; the type's default value when reading fails under the no-op policies.
    value_type getValue(const ISampleSelector& selector = ISampleSelector()) const
    {
        // Filled in before the read, since a failed get leaves value untouched; without this, a
        // swallowed error could return an indeterminate number.
        value_type value = TRAITS::defaultValue();
        get(value, selector);
        return value;
    }
};

// These aliases use the same traits as the array ones, so a scalar and an array alias with
// matching names share one value_type.
typedef ITypedScalarProperty<BooleanTPTraits> IBoolProperty;
typedef ITypedScalarProperty<Uint8TPTraits> IUcharProperty;
typedef ITypedScalarProperty<Int8TPTraits> ICharProperty;
typedef ITypedScalarProperty<Uint16TPTraits> IUInt16Property;
typedef ITypedScalarProperty<Int16TPTraits> IInt16Property;
typedef ITypedScalarProperty<Uint32TPTraits> IUInt32Property;
typedef ITypedScalarProperty<Int32TPTraits> IInt32Property;
typedef ITypedScalarProperty<Uint64TPTraits> IUInt64Property;
typedef ITypedScalarProperty<Int64TPTraits> IInt64Property;
typedef ITypedScalarProperty<Float16TPTraits> IHalfProperty;
typedef ITypedScalarProperty<Float32TPTraits> IFloatProperty;
typedef ITypedScalarProperty<Float64TPTraits> IDoubleProperty;
// For strings the destination is a std::string object, not a character buffer.
typedef ITypedScalarProperty<StringTPTraits> IStringProperty;
typedef ITypedScalarProperty<WstringTPTraits> IWstringProperty;
typedef ITypedScalarProperty<V2fTPTraits> IV2fProperty;
typedef ITypedScalarProperty<V2dTPTraits> IV2dProperty;
typedef ITypedScalarProperty<V3fTPTraits> IV3fProperty;
typedef ITypedScalarProperty<V3dTPTraits> IV3dProperty;
typedef ITypedScalarProperty<P3fTPTraits> IP3fProperty;
typedef ITypedScalarProperty<P3dTPTraits> IP3dProperty;
typedef ITypedScalarProperty<N3fTPTraits> IN3fProperty;
// Boxes and matrices are single samples with a larger extent: a Box3f is two corners of 3 floats,
// so 6 values, and an M44f is 16.
typedef ITypedScalarProperty<Box3fTPTraits> IBox3fProperty;
typedef ITypedScalarProperty<Box3dTPTraits> IBox3dProperty;
typedef ITypedScalarProperty<M44fTPTraits> IM44fProperty;
typedef ITypedScalarProperty<M44dTPTraits> IM44dProperty;
typedef ITypedScalarProperty<C3fTPTraits> IC3fProperty;
typedef ITypedScalarProperty<C4fTPTraits> IC4fProperty;

} // namespace Abc
} // namespace Alembic
