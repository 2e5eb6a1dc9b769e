// MEL values.
#include "Platform/Maya/src/commands/MelValue.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MStringArray.h>

namespace MayaHost
{
namespace
{
std::string FormatFloat(double value)
{
    std::ostringstream os;
    os.precision(6);
    os << value;
    return os.str();
}
} // namespace

long long MelValue::IntFromFloat(double value)
{
    // Out of range saturates and NaN is 0, so that no conversion is undefined.
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return std::numeric_limits<long long>::max();
    if (value < -kLimit)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

MelValue MelValue::Int(long long value)
{
    MelValue m;
    m.type = kInt;
    m.i = value;
    return m;
}
MelValue MelValue::Float(double value)
{
    MelValue m;
    m.type = kFloat;
    m.f = value;
    return m;
}
MelValue MelValue::String(const std::string& value)
{
    MelValue m;
    m.type = kString;
    m.s = value;
    return m;
}
MelValue MelValue::Vector(double x, double y, double z)
{
    MelValue m;
    m.type = kVector;
    m.v[0] = x;
    m.v[1] = y;
    m.v[2] = z;
    return m;
}
MelValue MelValue::IntArray(std::vector<long long> values)
{
    MelValue m;
    m.type = kIntArray;
    m.ia = std::move(values);
    return m;
}

MelValue MelValue::FloatArray(std::vector<double> values)
{
    MelValue m;
    m.type = kFloatArray;
    m.fa = std::move(values);
    return m;
}

MelValue MelValue::StringArray(std::vector<std::string> values)
{
    MelValue m;
    m.type = kStringArray;
    m.sa = std::move(values);
    return m;
}

std::size_t MelValue::size() const
{
    switch (type)
    {
    case kIntArray:
        return ia.size();
    case kFloatArray:
        return fa.size();
    case kStringArray:
        return sa.size();
    default:
        return 0;
    }
}

long long MelValue::asInt() const
{
    switch (type)
    {
    case kInt:
        return i;
    case kFloat:
        return IntFromFloat(f);
    case kString:
        return std::strtoll(s.c_str(), nullptr, 10);
    case kVector:
        return IntFromFloat(v[0]);
    default:
        return 0;
    }
}

double MelValue::asFloat() const
{
    switch (type)
    {
    case kInt:
        return static_cast<double>(i);
    case kFloat:
        return f;
    case kString:
        return std::strtod(s.c_str(), nullptr);
    case kVector:
        return v[0];
    default:
        return 0.0;
    }
}

std::string MelValue::asString() const
{
    switch (type)
    {
    case kInt:
        return std::to_string(i);
    case kFloat:
        return FormatFloat(f);
    case kString:
        return s;
    case kVector:
        return FormatFloat(v[0]) + " " + FormatFloat(v[1]) + " " + FormatFloat(v[2]);
    default:
        return std::string();
    }
}

bool MelValue::truth() const
{
    switch (type)
    {
    case kInt:
        return i != 0;
    case kFloat:
        return f != 0.0;
    case kString:
        return !s.empty();
    case kVector:
        return v[0] != 0 || v[1] != 0 || v[2] != 0;
    default:
        return size() > 0;
    }
}

MelValue MelValue::as(Type target) const
{
    if (target == type || target == kNone)
        return *this;
    MelValue out;
    out.type = target;
    switch (target)
    {
    case kInt:
        out.i = asInt();
        break;
    case kFloat:
        out.f = asFloat();
        break;
    case kString:
        out.s = asString();
        break;
    case kVector:
        if (type == kFloatArray || type == kIntArray)
            for (std::size_t k = 0; k < 3 && k < size(); ++k)
                out.v[k] = element(k).asFloat();
        else
            out.v[0] = out.v[1] = out.v[2] = asFloat();
        break;
    case kIntArray:
        for (std::size_t k = 0; k < size(); ++k)
            out.ia.push_back(element(k).asInt());
        if (!isArray() && type != kNone)
            out.ia.push_back(asInt());
        break;
    case kFloatArray:
        for (std::size_t k = 0; k < size(); ++k)
            out.fa.push_back(element(k).asFloat());
        if (!isArray() && type != kNone)
            out.fa.push_back(asFloat());
        break;
    case kStringArray:
        for (std::size_t k = 0; k < size(); ++k)
            out.sa.push_back(element(k).asString());
        if (!isArray() && type != kNone)
            out.sa.push_back(asString());
        break;
    default:
        break;
    }
    return out;
}

MelValue MelValue::element(std::size_t index) const
{
    switch (type)
    {
    case kIntArray:
        return index < ia.size() ? Int(ia[index]) : Int(0);
    case kFloatArray:
        return index < fa.size() ? Float(fa[index]) : Float(0);
    case kStringArray:
        return index < sa.size() ? String(sa[index]) : String("");
    case kVector:
        return index < 3 ? Float(v[index]) : Float(0);
    default:
        return MelValue();
    }
}

void MelValue::setElement(std::size_t index, const MelValue& value)
{
    switch (type)
    {
    case kIntArray:
        if (index >= ia.size())
            ia.resize(index + 1);
        ia[index] = value.asInt();
        break;
    case kFloatArray:
        if (index >= fa.size())
            fa.resize(index + 1);
        fa[index] = value.asFloat();
        break;
    case kStringArray:
        if (index >= sa.size())
            sa.resize(index + 1);
        sa[index] = value.asString();
        break;
    default:
        break;
    }
}

void MelValue::appendTo(MArgList& args) const
{
    switch (type)
    {
    case kInt:
        args.addArg(static_cast<int>(i));
        break;
    case kFloat:
        args.addArg(f);
        break;
    case kString:
        args.addArg(MString(s.c_str()));
        break;
    case kVector:
        args.addArg(MVector(v[0], v[1], v[2]));
        break;
    case kIntArray:
    {
        MIntArray a;
        for (long long x : ia)
            a.append(static_cast<int>(x));
        args.addArg(a);
        break;
    }
    case kFloatArray:
    {
        MDoubleArray a;
        for (double x : fa)
            a.append(x);
        args.addArg(a);
        break;
    }
    case kStringArray:
    {
        MStringArray a;
        for (const auto& x : sa)
            a.append(MString(x.c_str()));
        args.addArg(a);
        break;
    }
    default:
        break;
    }
}

std::string MelValue::display() const
{
    if (!isArray())
        return asString();
    std::string text;
    for (std::size_t k = 0; k < size(); ++k)
        text += element(k).asString() + "\n";
    return text;
}

} // namespace MayaHost
