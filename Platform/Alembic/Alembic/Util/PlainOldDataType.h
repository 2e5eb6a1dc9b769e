// The plain value types Alembic stores (booleans, integers, floats, strings), their numeric codes in files, names
// and sizes, and compile-time traits that tie each C++ type to its code.
#pragma once

#include <Imath/half.h>

#include <cstdint>
#include <limits>
#include <string>

#include "Alembic/Util/Foundation.h"

namespace Alembic
{
namespace Util
{

// The codes are those stored in property headers; do not reorder.
enum PlainOldDataType
{
    kBooleanPOD = 0,
    kUint8POD,
    kInt8POD,
    kUint16POD,
    kInt16POD,
    kUint32POD,
    kInt32POD,
    kUint64POD,
    kInt64POD,
    kFloat16POD,
    kFloat32POD,
    kFloat64POD,
    kStringPOD,
    kWstringPOD,
    kNumPlainOldDataTypes,
    kUnknownPOD = 127
};

// A one-byte boolean, so that arrays of it are contiguous bytes (unlike std::vector<bool>). Any non-zero byte read
// from a file is true.
class bool_t
{
public:
    bool_t()
        : bit_(0)
    {
    }
    bool_t(bool b)
        : bit_(b ? 1 : 0)
    {
    }
    bool_t& operator=(bool b)
    {
        bit_ = b ? 1 : 0;
        return *this;
    }
    bool asBool() const { return bit_ != 0; }
    operator bool() const { return bit_ != 0; }
    bool operator==(const bool_t& o) const { return asBool() == o.asBool(); }
    bool operator!=(const bool_t& o) const { return asBool() != o.asBool(); }

private:
    std::uint8_t bit_;
};
static_assert(sizeof(bool_t) == 1, "bool_t must be one byte");

typedef half float16_t;
typedef float float32_t;
typedef double float64_t;
typedef std::string string;
typedef std::wstring wstring;

template <PlainOldDataType PODT, class T>
struct PODTraits
{
    static const PlainOldDataType pod_enum = PODT;
    typedef T value_type;
};

#define ALEMBIC_UTIL_DECLARE_POD_TRAITS(CLASS, ENUM, TYPE, NAME, NBYTES, DEFAULT)                                      \
    struct CLASS : public PODTraits<ENUM, TYPE>                                                                        \
    {                                                                                                                  \
        static const char* name() { return NAME; }                                                                     \
        static std::size_t numBytes() { return NBYTES; }                                                               \
        static TYPE default_value() { return DEFAULT; }                                                                \
    }

ALEMBIC_UTIL_DECLARE_POD_TRAITS(BooleanPODTraits, kBooleanPOD, bool_t, "bool_t", 1, bool_t(false));
ALEMBIC_UTIL_DECLARE_POD_TRAITS(Uint8PODTraits, kUint8POD, uint8_t, "uint8_t", 1, 0);
ALEMBIC_UTIL_DECLARE_POD_TRAITS(Int8PODTraits, kInt8POD, int8_t, "int8_t", 1, 0);
ALEMBIC_UTIL_DECLARE_POD_TRAITS(Uint16PODTraits, kUint16POD, uint16_t, "uint16_t", 2, 0);
ALEMBIC_UTIL_DECLARE_POD_TRAITS(Int16PODTraits, kInt16POD, int16_t, "int16_t", 2, 0);
ALEMBIC_UTIL_DECLARE_POD_TRAITS(Uint32PODTraits, kUint32POD, uint32_t, "uint32_t", 4, 0);
ALEMBIC_UTIL_DECLARE_POD_TRAITS(Int32PODTraits, kInt32POD, int32_t, "int32_t", 4, 0);
ALEMBIC_UTIL_DECLARE_POD_TRAITS(Uint64PODTraits, kUint64POD, uint64_t, "uint64_t", 8, 0);
ALEMBIC_UTIL_DECLARE_POD_TRAITS(Int64PODTraits, kInt64POD, int64_t, "int64_t", 8, 0);
ALEMBIC_UTIL_DECLARE_POD_TRAITS(Float16PODTraits, kFloat16POD, float16_t, "float16_t", 2, float16_t(0.0f));
ALEMBIC_UTIL_DECLARE_POD_TRAITS(Float32PODTraits, kFloat32POD, float32_t, "float32_t", 4, 0.0f);
ALEMBIC_UTIL_DECLARE_POD_TRAITS(Float64PODTraits, kFloat64POD, float64_t, "float64_t", 8, 0.0);
ALEMBIC_UTIL_DECLARE_POD_TRAITS(StringPODTraits, kStringPOD, string, "string", sizeof(string), string());
ALEMBIC_UTIL_DECLARE_POD_TRAITS(WstringPODTraits, kWstringPOD, wstring, "wstring", sizeof(wstring), wstring());

#undef ALEMBIC_UTIL_DECLARE_POD_TRAITS

// Bytes of one value in memory; for strings the size of the string object. 0 for unknown codes.
std::size_t PODNumBytes(PlainOldDataType pod);

// Bytes of one value in a file, for fixed-size types; 0 for strings and unknown codes.
std::size_t PODFileBytes(PlainOldDataType pod);

// The name stored in geometry-parameter metadata ("float32_t", ...); "UNKNOWN" for unknown codes.
const char* PODName(PlainOldDataType pod);

// The code for a name given by PODName; kUnknownPOD when the name is not one of them.
PlainOldDataType PODFromName(const std::string& name);

} // namespace Util
} // namespace Alembic
