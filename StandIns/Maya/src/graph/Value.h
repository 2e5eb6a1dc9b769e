// The value stored in one attribute slot: a numeric value of up to four components, or a data object (strings,
// matrices, arrays, geometry, plug-in data). Numeric components are stored in their own C++ type so that data
// handles can hand out references to them.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

#include <maya/MFnNumericData.h>

namespace MayaHost
{

class DataObject;

/// Size in bytes of one component of a numeric type, and the component count.
std::size_t NumericComponentSize(MFnNumericData::Type type);
unsigned NumericComponentCount(MFnNumericData::Type type);
/// The scalar type of one component (k3Float gives kFloat).
MFnNumericData::Type NumericScalarType(MFnNumericData::Type type);
/// The compound type of n components of a scalar type (kFloat, 3 gives k3Float); kInvalid when none exists.
MFnNumericData::Type NumericCompoundType(MFnNumericData::Type scalar, unsigned count);
bool NumericIsIntegral(MFnNumericData::Type type);
/// The values the scalars of an integral numeric type hold (byte, char, short, long, int64); false for the
/// others (floating point, boolean, address), whose range is not checked.
bool IntegralRange(MFnNumericData::Type type, double& low, double& high);

struct Value
{
    MFnNumericData::Type numeric = MFnNumericData::kInvalid;
    alignas(8) unsigned char raw[32] = {};
    std::shared_ptr<DataObject> data;

    bool isNumeric() const { return numeric != MFnNumericData::kInvalid; }
    bool isEmpty() const { return numeric == MFnNumericData::kInvalid && !data; }
    void clear()
    {
        numeric = MFnNumericData::kInvalid;
        std::memset(raw, 0, sizeof raw);
        data.reset();
    }
    /// Makes this a zeroed numeric value of the type (components converted when the type changes).
    void setNumericType(MFnNumericData::Type type);
    /// Component i as a double (0 when absent).
    double get(unsigned component = 0) const;
    /// Writes component i, converted to the stored type: integers rounded and saturated at their type's ends (NaN
    /// as 0), floats beyond their range infinite.
    void set(unsigned component, double value);
    void* addr() const;
    void setAddr(void* address);
    /// Pointer to component i in the stored type.
    unsigned char* componentPtr(unsigned component) { return raw + component * NumericComponentSize(numeric); }
    bool equals(const Value& other) const;
};

} // namespace MayaHost
