// MEL values and their conversions.
#include <maya/MHostValue.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <utility>

#include <maya/MArgList.h>
#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MStringArray.h>
#include <maya/MVector.h>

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

long long MHostValue::IntFromFloat(double value)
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

MHostValue MHostValue::Int(long long value)
{
    MHostValue m;
    m.type = kInt;
    m.intValue = value;
    return m;
}
MHostValue MHostValue::Boolean(bool value)
{
    MHostValue m = Int(value ? 1 : 0);
    m.isBoolean = true;
    return m;
}

MHostValue MHostValue::Float(double value)
{
    MHostValue m;
    m.type = kFloat;
    m.floatValue = value;
    return m;
}
MHostValue MHostValue::String(const std::string& value)
{
    MHostValue m;
    m.type = kString;
    m.stringValue = value;
    return m;
}
MHostValue MHostValue::Vector(double x, double y, double z)
{
    MHostValue m;
    m.type = kVector;
    m.vectorValue[0] = x;
    m.vectorValue[1] = y;
    m.vectorValue[2] = z;
    return m;
}
MHostValue MHostValue::IntArray(std::vector<long long> values)
{
    MHostValue m;
    m.type = kIntArray;
    m.intArray = std::move(values);
    return m;
}

MHostValue MHostValue::FloatArray(MHostDoubles values)
{
    MHostValue m;
    m.type = kFloatArray;
    m.floatArray = std::move(values);
    return m;
}

MHostValue MHostValue::StringArray(std::vector<std::string> values)
{
    MHostValue m;
    m.type = kStringArray;
    m.stringArray = std::move(values);
    return m;
}

MHostValue MHostValue::Matrix(unsigned rows, unsigned columns)
{
    MHostValue m;
    m.type = kMatrix;
    m.rows = rows;
    m.columns = columns;
    m.floatArray.assign(static_cast<std::size_t>(rows) * columns, 0.0);
    return m;
}

bool MHostValue::matrixElement(unsigned row, unsigned column, double& value) const
{
    if (type != kMatrix || row >= rows || column >= columns)
        return false;
    value = floatArray[static_cast<std::size_t>(row) * columns + column];
    return true;
}

bool MHostValue::setMatrixElement(unsigned row, unsigned column, double value)
{
    if (type != kMatrix || row >= rows || column >= columns)
        return false;
    floatArray[static_cast<std::size_t>(row) * columns + column] = value;
    return true;
}

std::size_t MHostValue::size() const
{
    switch (type)
    {
    case kIntArray:
        return intArray.size();
    case kFloatArray:
        return floatArray.size();
    case kStringArray:
        return stringArray.size();
    default:
        return 0;
    }
}

long long MHostValue::asInt() const
{
    switch (type)
    {
    case kInt:
        return intValue;
    case kFloat:
        return IntFromFloat(floatValue);
    case kString:
        return std::strtoll(stringValue.c_str(), nullptr, 10);
    case kVector:
        return IntFromFloat(vectorValue[0]);
    default:
        return 0;
    }
}

double MHostValue::asFloat() const
{
    switch (type)
    {
    case kInt:
        return static_cast<double>(intValue);
    case kFloat:
        return floatValue;
    case kString:
        return std::strtod(stringValue.c_str(), nullptr);
    case kVector:
        return vectorValue[0];
    default:
        return 0.0;
    }
}

std::string MHostValue::asString() const
{
    switch (type)
    {
    case kInt:
        return std::to_string(intValue);
    case kFloat:
        return FormatFloat(floatValue);
    case kString:
        return stringValue;
    case kVector:
        return FormatFloat(vectorValue[0]) + " " + FormatFloat(vectorValue[1]) + " " + FormatFloat(vectorValue[2]);
    case kMatrix:
    {
        std::string text = "<<";
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned c = 0; c < columns; ++c)
                text += FormatFloat(floatArray[static_cast<std::size_t>(r) * columns + c]) + (c + 1 < columns ? ", "
                                                                                              : r + 1 < rows  ? "; "
                                                                                                              : "");
        return text + ">>";
    }
    default:
        return std::string();
    }
}

bool MHostValue::truth() const
{
    switch (type)
    {
    case kInt:
        return intValue != 0;
    case kFloat:
        return floatValue != 0.0;
    case kString:
        return !stringValue.empty();
    case kVector:
        return vectorValue[0] != 0 || vectorValue[1] != 0 || vectorValue[2] != 0;
    default:
        return size() > 0;
    }
}

MHostValue MHostValue::as(Type target) &&
{
    if (target == type || target == kNone)
        return std::move(*this);
    return static_cast<const MHostValue&>(*this).as(target);
}

MHostValue MHostValue::as(Type target) const&
{
    if (target == type || target == kNone)
        return *this;
    MHostValue out;
    out.type = target;
    switch (target)
    {
    case kInt:
        out.intValue = asInt();
        break;
    case kFloat:
        out.floatValue = asFloat();
        break;
    case kString:
        out.stringValue = asString();
        break;
    case kVector:
        if (type == kFloatArray || type == kIntArray)
            for (std::size_t k = 0; k < 3 && k < size(); ++k)
                out.vectorValue[k] = element(k).asFloat();
        else
            out.vectorValue[0] = out.vectorValue[1] = out.vectorValue[2] = asFloat();
        break;
    case kIntArray:
        for (std::size_t k = 0; k < size(); ++k)
            out.intArray.push_back(element(k).asInt());
        if (!isArray() && type != kNone)
            out.intArray.push_back(asInt());
        break;
    case kFloatArray:
        for (std::size_t k = 0; k < size(); ++k)
            out.floatArray.push_back(element(k).asFloat());
        if (!isArray() && type != kNone)
            out.floatArray.push_back(asFloat());
        break;
    case kStringArray:
        for (std::size_t k = 0; k < size(); ++k)
            out.stringArray.push_back(element(k).asString());
        if (!isArray() && type != kNone)
            out.stringArray.push_back(asString());
        break;
    case kMatrix:
        // A vector is a matrix of one row; nothing else converts (an empty matrix).
        out = Matrix(type == kVector ? 1 : 0, type == kVector ? 3 : 0);
        if (type == kVector)
            out.floatArray.assign(vectorValue, vectorValue + 3);
        break;
    default:
        break;
    }
    return out;
}

MHostValue MHostValue::element(std::size_t index) const
{
    switch (type)
    {
    case kIntArray:
        return index < intArray.size() ? Int(intArray[index]) : Int(0);
    case kFloatArray:
        return index < floatArray.size() ? Float(floatArray[index]) : Float(0);
    case kStringArray:
        return index < stringArray.size() ? String(stringArray[index]) : String("");
    case kVector:
        return index < 3 ? Float(vectorValue[index]) : Float(0);
    default:
        return MHostValue();
    }
}

void MHostValue::setElement(std::size_t index, const MHostValue& value)
{
    switch (type)
    {
    case kIntArray:
        if (index >= intArray.size())
            intArray.resize(index + 1);
        intArray[index] = value.asInt();
        break;
    case kFloatArray:
        if (index >= floatArray.size())
            floatArray.resize(index + 1, 0.0);
        floatArray[index] = value.asFloat();
        break;
    case kStringArray:
        if (index >= stringArray.size())
            stringArray.resize(index + 1);
        stringArray[index] = value.asString();
        break;
    default:
        break;
    }
}

void MHostValue::appendTo(MArgList& args) const
{
    switch (type)
    {
    case kInt:
    {
        // All 64 bits go in: a command reading an int argument refuses a value beyond 32 bits, it never wraps.
        MArgList::Item item;
        item.kind = MArgList::Item::kInt;
        item.integer = intValue;
        args.addItem(item);
        break;
    }
    case kFloat:
        args.addArg(floatValue);
        break;
    case kString:
        args.addArg(MString(stringValue.c_str()));
        break;
    case kVector:
        args.addArg(MVector(vectorValue[0], vectorValue[1], vectorValue[2]));
        break;
    case kIntArray:
    {
        MArgList::Item item;
        item.kind = MArgList::Item::kIntArray;
        item.numbers.assign(intArray.begin(), intArray.end());
        args.addItem(item);
        break;
    }
    case kFloatArray:
    {
        MDoubleArray a;
        for (double x : floatArray)
            a.append(x);
        args.addArg(a);
        break;
    }
    case kStringArray:
    {
        MStringArray a;
        for (const auto& x : stringArray)
            a.append(MString(x.c_str()));
        args.addArg(a);
        break;
    }
    case kMatrix:
        // Commands take no matrices: they see the text MEL shows.
        args.addArg(MString(asString().c_str()));
        break;
    default:
        break;
    }
}

std::string MHostValue::display() const
{
    if (!isArray())
        return asString();
    std::string text;
    for (std::size_t k = 0; k < size(); ++k)
        text += element(k).asString() + "\n";
    return text;
}
