// An array sample of one value type: the typed view of ArraySample that typed array properties take and return.
#pragma once

#include <vector>

#include "Alembic/Abc/TypedPropertyTraits.h"

namespace Alembic
{
namespace Abc
{

// Gives an untyped array sample a compile-time value type. The constructors fill the ArraySample
// base with a pointer, the data type from TRAITS and the dimensions, and the accessors cast the
// stored pointer back to value_type. The class adds no fields and does not own the values, so
// whoever makes a sample must keep them alive. ShareTypedSample covers the case where the view
// itself has to hold on to an untyped sample.
template <class TRAITS>
class TypedArraySample : public ArraySample
{
public:
    typedef TRAITS traits_type;
    typedef typename TRAITS::value_type value_type;
    typedef TypedArraySample<TRAITS> this_type;

    // An invalid sample (nothing set).
    TypedArraySample() = default;
    // Borrows numValues values; the caller keeps them alive until the sample is written.
    TypedArraySample(const value_type* values, std::size_t numValues)
        : ArraySample(values, TRAITS::dataType(), Dimensions(numValues))
    {
    }
    // Borrows the values like the constructor above, for samples of more than one dimension. The
    // array must hold as many values as the dimensions describe in total: 2 by 3 needs 6.
    TypedArraySample(const value_type* values, const Dimensions& dims)
        : ArraySample(values, TRAITS::dataType(), dims)
    {
    }
    // Borrows the vector's values (an empty vector gives a valid empty sample).
    TypedArraySample(const std::vector<value_type>& values)
        : ArraySample(values.empty() ? nullptr : values.data(), TRAITS::dataType(), Dimensions(values.size()))
    {
    }
    // Views an untyped sample of the same data type.
    explicit TypedArraySample(const ArraySample& untyped)
        : ArraySample(untyped)
    {
    }

    // The cast is unchecked, so it is valid only when the sample's data type is that of TRAITS;
    // the explicit constructor from ArraySample relies on its caller for this. The result is null
    // for a sample made by emptySample.
    const value_type* get() const { return static_cast<const value_type*>(getData()); }
    // Reaches the members of the first value only, so the sample must hold at least one.
    const value_type* operator->() const { return get(); }
    // Counts values in storage order whatever the dimensions, without a bounds check; a 2 by 3
    // sample takes indices 0 to 5.
    const value_type& operator[](std::size_t i) const { return get()[i]; }

    // Has its data type set and zero values, the same result as passing an empty vector, unlike a
    // default-constructed sample, which has nothing set.
    static TypedArraySample emptySample() { return TypedArraySample(static_cast<const value_type*>(nullptr), 0); }
};

// A typed view of an untyped sample of the same data type that shares ownership of its values; null for null.
template <class TRAITS>
Util::shared_ptr<TypedArraySample<TRAITS>> ShareTypedSample(const ArraySamplePtr& untyped)
{
    // Must come before the holder is built, which dereferences untyped.
    if (!untyped)
    {
        return Util::shared_ptr<TypedArraySample<TRAITS>>();
    }
    // Ties the typed view to the owner of its values, so that both live and die as one allocation.
    struct Holder
    {
        TypedArraySample<TRAITS> typed;
        // The typed view only borrows the values. Without this reference they could be freed once
        // the caller drops its own pointer to the untyped sample.
        ArraySamplePtr keep;
    };
    auto holder = std::make_shared<Holder>(Holder{TypedArraySample<TRAITS>(*untyped), untyped});
    // The aliasing constructor points at the typed member but shares the holder's reference count.
    // If the caller then releases untyped, the holder still keeps the sample; when the last copy
    // of the returned pointer goes, the holder is destroyed and its reference with it.
    return Util::shared_ptr<TypedArraySample<TRAITS>>(holder, &holder->typed);
}

// Sample types for the typed array properties: an alias here is the sample_type of the property
// with the same traits, so OP3fArrayProperty takes a P3fArraySample.
typedef TypedArraySample<BooleanTPTraits> BoolArraySample;
typedef TypedArraySample<Uint8TPTraits> UcharArraySample;
typedef TypedArraySample<Int8TPTraits> CharArraySample;
typedef TypedArraySample<Uint16TPTraits> UInt16ArraySample;
typedef TypedArraySample<Int16TPTraits> Int16ArraySample;
typedef TypedArraySample<Uint32TPTraits> UInt32ArraySample;
typedef TypedArraySample<Int32TPTraits> Int32ArraySample;
typedef TypedArraySample<Uint64TPTraits> UInt64ArraySample;
typedef TypedArraySample<Int64TPTraits> Int64ArraySample;
typedef TypedArraySample<Float16TPTraits> HalfArraySample;
typedef TypedArraySample<Float32TPTraits> FloatArraySample;
typedef TypedArraySample<Float64TPTraits> DoubleArraySample;
typedef TypedArraySample<StringTPTraits> StringArraySample;
typedef TypedArraySample<WstringTPTraits> WstringArraySample;
typedef TypedArraySample<V2fTPTraits> V2fArraySample;
typedef TypedArraySample<V2dTPTraits> V2dArraySample;
typedef TypedArraySample<V3fTPTraits> V3fArraySample;
typedef TypedArraySample<V3dTPTraits> V3dArraySample;
typedef TypedArraySample<P3fTPTraits> P3fArraySample;
typedef TypedArraySample<P3dTPTraits> P3dArraySample;
typedef TypedArraySample<N3fTPTraits> N3fArraySample;
typedef TypedArraySample<Box3fTPTraits> Box3fArraySample;
typedef TypedArraySample<Box3dTPTraits> Box3dArraySample;
typedef TypedArraySample<M44fTPTraits> M44fArraySample;
typedef TypedArraySample<M44dTPTraits> M44dArraySample;
typedef TypedArraySample<C3fTPTraits> C3fArraySample;
typedef TypedArraySample<C4fTPTraits> C4fArraySample;

// Shared pointers to the samples above, of the type ShareTypedSample returns: with P3fTPTraits it
// gives a P3fArraySamplePtr.
typedef Util::shared_ptr<BoolArraySample> BoolArraySamplePtr;
typedef Util::shared_ptr<UcharArraySample> UcharArraySamplePtr;
typedef Util::shared_ptr<CharArraySample> CharArraySamplePtr;
typedef Util::shared_ptr<UInt16ArraySample> UInt16ArraySamplePtr;
typedef Util::shared_ptr<Int16ArraySample> Int16ArraySamplePtr;
typedef Util::shared_ptr<UInt32ArraySample> UInt32ArraySamplePtr;
typedef Util::shared_ptr<Int32ArraySample> Int32ArraySamplePtr;
typedef Util::shared_ptr<UInt64ArraySample> UInt64ArraySamplePtr;
typedef Util::shared_ptr<Int64ArraySample> Int64ArraySamplePtr;
typedef Util::shared_ptr<HalfArraySample> HalfArraySamplePtr;
typedef Util::shared_ptr<FloatArraySample> FloatArraySamplePtr;
typedef Util::shared_ptr<DoubleArraySample> DoubleArraySamplePtr;
typedef Util::shared_ptr<StringArraySample> StringArraySamplePtr;
typedef Util::shared_ptr<WstringArraySample> WstringArraySamplePtr;
typedef Util::shared_ptr<V2fArraySample> V2fArraySamplePtr;
typedef Util::shared_ptr<V2dArraySample> V2dArraySamplePtr;
typedef Util::shared_ptr<V3fArraySample> V3fArraySamplePtr;
typedef Util::shared_ptr<V3dArraySample> V3dArraySamplePtr;
typedef Util::shared_ptr<P3fArraySample> P3fArraySamplePtr;
typedef Util::shared_ptr<P3dArraySample> P3dArraySamplePtr;
typedef Util::shared_ptr<N3fArraySample> N3fArraySamplePtr;
typedef Util::shared_ptr<Box3fArraySample> Box3fArraySamplePtr;
typedef Util::shared_ptr<Box3dArraySample> Box3dArraySamplePtr;
typedef Util::shared_ptr<M44fArraySample> M44fArraySamplePtr;
typedef Util::shared_ptr<M44dArraySample> M44dArraySamplePtr;
typedef Util::shared_ptr<C3fArraySample> C3fArraySamplePtr;
typedef Util::shared_ptr<C4fArraySample> C4fArraySamplePtr;

} // namespace Abc
} // namespace Alembic
