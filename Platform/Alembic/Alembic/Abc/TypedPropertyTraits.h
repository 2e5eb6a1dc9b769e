// Traits tying each typed property to its value type, data type (plain type and extent) and interpretation
// ("point", "vector", "box", ...), and the matching of headers against them.
#pragma once

#include "Alembic/Abc/Foundation.h"

namespace Alembic
{
namespace Abc
{

// Maps each C++ value type to the description a property header holds for it, so that a header can
// be compared with a type chosen at compile time. The base template supplies the types, the extent
// and the data type. A macro, undefined again after its last use, derives one struct per row and
// adds the interpretation and a default value. The two function templates at the end take such a
// struct as TRAITS and compare a header with it: property kind first, then data type, then
// interpretation.
template <class PODTRAITS, class VALUE, int EXTENT>
struct TypedPropertyTraitsBase
{
    typedef PODTRAITS pod_traits;
    typedef typename PODTRAITS::value_type pod_type;
    // The whole element, while pod_type is one component of it: a V3f element is three float32
    // values.
    typedef VALUE value_type;
    static const int extent = EXTENT;
    // The cast narrows EXTENT to the single byte DataType stores, so an extent must stay within
    // 255; the largest in the rows below is 16.
    static DataType dataType() { return DataType(PODTRAITS::pod_enum, static_cast<uint8_t>(EXTENT)); }
};

// Pass PODTRAITS without its namespace, because the macro puts Util:: in front, and end each use
// with the semicolon the macro leaves out. EXTENT must be the number of plain values in one VALUE,
// since dataType() is built from it and not from the size of VALUE. VALUE() value-initialises, so
// plain numbers default to zero and strings to empty.
#define ALEMBIC_ABC_DECLARE_TYPE_TRAITS(VALUE, PODTRAITS, EXTENT, INTERP, NAME)                                        \
    struct NAME : public TypedPropertyTraitsBase<Util::PODTRAITS, VALUE, EXTENT>                                       \
    {                                                                                                                  \
        static const char* interpretation() { return INTERP; }                                                         \
        static VALUE defaultValue()                                                                                    \
        {                                                                                                              \
            VALUE v = VALUE();                                                                                         \
            return v;                                                                                                  \
        }                                                                                                              \
    }

ALEMBIC_ABC_DECLARE_TYPE_TRAITS(bool_t, BooleanPODTraits, 1, "", BooleanTPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(uint8_t, Uint8PODTraits, 1, "", Uint8TPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(int8_t, Int8PODTraits, 1, "", Int8TPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(uint16_t, Uint16PODTraits, 1, "", Uint16TPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(int16_t, Int16PODTraits, 1, "", Int16TPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(uint32_t, Uint32PODTraits, 1, "", Uint32TPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(int32_t, Int32PODTraits, 1, "", Int32TPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(uint64_t, Uint64PODTraits, 1, "", Uint64TPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(int64_t, Int64PODTraits, 1, "", Int64TPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(float16_t, Float16PODTraits, 1, "", Float16TPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(float32_t, Float32PODTraits, 1, "", Float32TPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(float64_t, Float64PODTraits, 1, "", Float64TPTraits);
// The extent counts string objects, not characters, so one string of any length is one value.
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(std::string, StringPODTraits, 1, "", StringTPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(std::wstring, WstringPODTraits, 1, "", WstringTPTraits);

ALEMBIC_ABC_DECLARE_TYPE_TRAITS(V2f, Float32PODTraits, 2, "vector", V2fTPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(V2d, Float64PODTraits, 2, "vector", V2dTPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(V3f, Float32PODTraits, 3, "vector", V3fTPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(V3d, Float64PODTraits, 3, "vector", V3dTPTraits);
// Same data type as the V3f row, float32 with extent 3; only the interpretation tells the two
// apart.
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(P3f, Float32PODTraits, 3, "point", P3fTPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(P3d, Float64PODTraits, 3, "point", P3dTPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(N3f, Float32PODTraits, 3, "normal", N3fTPTraits);
// Six is two corners of three coordinates each.
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(Box3f, Float32PODTraits, 6, "box", Box3fTPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(Box3d, Float64PODTraits, 6, "box", Box3dTPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(M44f, Float32PODTraits, 16, "matrix", M44fTPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(M44d, Float64PODTraits, 16, "matrix", M44dTPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(C3f, Float32PODTraits, 3, "rgb", C3fTPTraits);
ALEMBIC_ABC_DECLARE_TYPE_TRAITS(C4f, Float32PODTraits, 4, "rgba", C4fTPTraits);

#undef ALEMBIC_ABC_DECLARE_TYPE_TRAITS

// True when the metadata's "interpretation" is the one of TRAITS, or the matching is not strict.
template <class TRAITS>
bool MatchesInterpretation(const MetaData& md, SchemaInterpMatching matching)
{
    // The comparison is by text, since get() returns a std::string. A missing key reads as an
    // empty string, so it cannot strictly match a word such as "point".
    return matching != kStrictMatching || md.get("interpretation") == TRAITS::interpretation();
}

// True for a header of the given property type holding the data type of TRAITS (and, with strict matching, its
// interpretation).
template <class TRAITS>
bool MatchesTypedHeader(const PropertyHeader& header, PropertyType type, SchemaInterpMatching matching)
{
    // A float32 header of extent 3 marked "vector" passes for P3fTPTraits when matching is not
    // strict and fails when it is.
    return header.getPropertyType() == type && header.getDataType() == TRAITS::dataType() &&
           MatchesInterpretation<TRAITS>(header.getMetaData(), matching);
}

} // namespace Abc
} // namespace Alembic
