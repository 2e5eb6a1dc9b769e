// Attribute slot values.
#include "StandIns/Maya/src/graph/Value.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "StandIns/Maya/src/graph/DataObjects.h"

namespace MayaHost
{

std::size_t NumericComponentSize(MFnNumericData::Type type)
{
    switch (type)
    {
    case MFnNumericData::kBoolean:
    case MFnNumericData::kByte:
    case MFnNumericData::kChar:
        return 1;
    case MFnNumericData::kShort:
    case MFnNumericData::k2Short:
    case MFnNumericData::k3Short:
        return 2;
    case MFnNumericData::kLong:
    case MFnNumericData::k2Long:
    case MFnNumericData::k3Long:
    case MFnNumericData::kFloat:
    case MFnNumericData::k2Float:
    case MFnNumericData::k3Float:
        return 4;
    case MFnNumericData::kInt64:
    case MFnNumericData::kDouble:
    case MFnNumericData::k2Double:
    case MFnNumericData::k3Double:
    case MFnNumericData::k4Double:
    case MFnNumericData::kAddr:
        return 8;
    default:
        return 8;
    }
}

unsigned NumericComponentCount(MFnNumericData::Type type)
{
    switch (type)
    {
    case MFnNumericData::k2Short:
    case MFnNumericData::k2Long:
    case MFnNumericData::k2Float:
    case MFnNumericData::k2Double:
        return 2;
    case MFnNumericData::k3Short:
    case MFnNumericData::k3Long:
    case MFnNumericData::k3Float:
    case MFnNumericData::k3Double:
        return 3;
    case MFnNumericData::k4Double:
        return 4;
    case MFnNumericData::kInvalid:
        return 0;
    default:
        return 1;
    }
}

MFnNumericData::Type NumericScalarType(MFnNumericData::Type type)
{
    switch (type)
    {
    case MFnNumericData::k2Short:
    case MFnNumericData::k3Short:
        return MFnNumericData::kShort;
    case MFnNumericData::k2Long:
    case MFnNumericData::k3Long:
        return MFnNumericData::kLong;
    case MFnNumericData::k2Float:
    case MFnNumericData::k3Float:
        return MFnNumericData::kFloat;
    case MFnNumericData::k2Double:
    case MFnNumericData::k3Double:
    case MFnNumericData::k4Double:
        return MFnNumericData::kDouble;
    default:
        return type;
    }
}

MFnNumericData::Type NumericCompoundType(MFnNumericData::Type scalar, unsigned count)
{
    switch (scalar)
    {
    case MFnNumericData::kShort:
        return count == 2 ? MFnNumericData::k2Short : (count == 3 ? MFnNumericData::k3Short : MFnNumericData::kInvalid);
    case MFnNumericData::kLong:
        return count == 2 ? MFnNumericData::k2Long : (count == 3 ? MFnNumericData::k3Long : MFnNumericData::kInvalid);
    case MFnNumericData::kFloat:
        return count == 2 ? MFnNumericData::k2Float : (count == 3 ? MFnNumericData::k3Float : MFnNumericData::kInvalid);
    case MFnNumericData::kDouble:
        return count == 2   ? MFnNumericData::k2Double
               : count == 3 ? MFnNumericData::k3Double
               : count == 4 ? MFnNumericData::k4Double
                            : MFnNumericData::kInvalid;
    default:
        return MFnNumericData::kInvalid;
    }
}

bool NumericIsIntegral(MFnNumericData::Type type)
{
    switch (NumericScalarType(type))
    {
    case MFnNumericData::kFloat:
    case MFnNumericData::kDouble:
    case MFnNumericData::kAddr:
        return false;
    default:
        return true;
    }
}

bool IntegralRange(MFnNumericData::Type type, double& low, double& high)
{
    auto range = [&](auto zero)
    {
        using T = decltype(zero);
        low = static_cast<double>(std::numeric_limits<T>::lowest());
        high = static_cast<double>(std::numeric_limits<T>::max());
        return true;
    };
    switch (NumericScalarType(type))
    {
    case MFnNumericData::kByte:
        return range((unsigned char)0);
    case MFnNumericData::kChar:
        return range((signed char)0);
    case MFnNumericData::kShort:
        return range(short(0));
    case MFnNumericData::kLong:
        return range(int(0));
    case MFnNumericData::kInt64:
        return range(std::int64_t(0));
    default:
        return false;
    }
}

namespace
{
/// A number as the integral type T holds it: rounded to the nearest, saturated at T's ends, NaN as 0.
template <typename T>
T SaturatedIntegral(double v)
{
    if (std::isnan(v))
        return 0;
    const double rounded = std::floor(v + 0.5);
    // The largest T's double may round up past it (int64): compare against the first value beyond.
    const double beyond = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    if (rounded >= beyond)
        return std::numeric_limits<T>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<T>::lowest()))
        return std::numeric_limits<T>::lowest();
    return static_cast<T>(rounded);
}

/// A number as a float holds it: finite numbers beyond its range become infinite, as IEEE rounding makes them.
float NarrowedFloat(double v)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax)
        return std::numeric_limits<float>::infinity();
    if (v < -kMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}
} // namespace

void Value::setNumericType(MFnNumericData::Type type)
{
    if (type == numeric)
        return;
    double old[4] = {get(0), get(1), get(2), get(3)};
    unsigned oldCount = NumericComponentCount(numeric);
    numeric = type;
    std::memset(raw, 0, sizeof raw);
    unsigned count = NumericComponentCount(type);
    for (unsigned i = 0; i < count && i < oldCount; ++i)
        set(i, old[i]);
}

double Value::get(unsigned component) const
{
    if (component >= NumericComponentCount(numeric))
        return 0.0;
    const unsigned char* p = raw + component * NumericComponentSize(numeric);
    switch (NumericScalarType(numeric))
    {
    case MFnNumericData::kBoolean:
        return *reinterpret_cast<const bool*>(p) ? 1.0 : 0.0;
    case MFnNumericData::kByte:
        return *reinterpret_cast<const unsigned char*>(p);
    case MFnNumericData::kChar:
        return *reinterpret_cast<const char*>(p);
    case MFnNumericData::kShort:
        return *reinterpret_cast<const short*>(p);
    case MFnNumericData::kLong:
        return *reinterpret_cast<const int*>(p);
    case MFnNumericData::kInt64:
        return static_cast<double>(*reinterpret_cast<const std::int64_t*>(p));
    case MFnNumericData::kFloat:
        return *reinterpret_cast<const float*>(p);
    case MFnNumericData::kDouble:
        return *reinterpret_cast<const double*>(p);
    case MFnNumericData::kAddr:
        return static_cast<double>(reinterpret_cast<std::uintptr_t>(*reinterpret_cast<void* const*>(p)));
    default:
        return 0.0;
    }
}

void Value::set(unsigned component, double v)
{
    if (component >= NumericComponentCount(numeric))
        return;
    unsigned char* p = componentPtr(component);
    switch (NumericScalarType(numeric))
    {
    case MFnNumericData::kBoolean:
        *reinterpret_cast<bool*>(p) = v != 0.0;
        break;
    case MFnNumericData::kByte:
        *reinterpret_cast<unsigned char*>(p) = SaturatedIntegral<unsigned char>(v);
        break;
    case MFnNumericData::kChar:
        *reinterpret_cast<char*>(p) = static_cast<char>(SaturatedIntegral<signed char>(v));
        break;
    case MFnNumericData::kShort:
        *reinterpret_cast<short*>(p) = SaturatedIntegral<short>(v);
        break;
    case MFnNumericData::kLong:
        *reinterpret_cast<int*>(p) = SaturatedIntegral<int>(v);
        break;
    case MFnNumericData::kInt64:
        *reinterpret_cast<std::int64_t*>(p) = SaturatedIntegral<std::int64_t>(v);
        break;
    case MFnNumericData::kFloat:
        *reinterpret_cast<float*>(p) = NarrowedFloat(v);
        break;
    case MFnNumericData::kDouble:
        *reinterpret_cast<double*>(p) = v;
        break;
    default:
        break;
    }
}

void* Value::addr() const
{
    if (numeric != MFnNumericData::kAddr)
        return nullptr;
    return *reinterpret_cast<void* const*>(raw);
}

void Value::setAddr(void* address)
{
    numeric = MFnNumericData::kAddr;
    std::memset(raw, 0, sizeof raw);
    *reinterpret_cast<void**>(raw) = address;
}

bool Value::equals(const Value& other) const
{
    if (isNumeric() != other.isNumeric())
        return false;
    if (isNumeric())
    {
        unsigned n = NumericComponentCount(numeric);
        if (n != NumericComponentCount(other.numeric))
            return false;
        for (unsigned i = 0; i < n; ++i)
            if (get(i) != other.get(i))
                return false;
        return true;
    }
    return data == other.data;
}

} // namespace MayaHost
