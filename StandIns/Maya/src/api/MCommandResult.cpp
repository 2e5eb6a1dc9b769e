// The result of an executed command.
#include <maya/MCommandResult.h>

#include <limits>

#include "StandIns/Maya/src/graph/SetStatus.h"

namespace
{
MStatus WrongType(const char* wanted)
{
    return MStatus(MS::kInvalidParameter, std::string("MCommandResult: the result is not ") + wanted);
}
} // namespace

MCommandResult::MCommandResult(MStatus* status)
{
    MayaHost::SetStatus(status, MS::kSuccess);
}

MCommandResult::~MCommandResult() = default;

MCommandResult::Type MCommandResult::resultType(MStatus* status) const
{
    MayaHost::SetStatus(status, MS::kSuccess);
    switch (value_.type)
    {
    case MHostValue::kInt:
        return value_.intValue < std::numeric_limits<int>::min() || value_.intValue > std::numeric_limits<int>::max()
                   ? kInt64
                   : kInt;
    case MHostValue::kFloat:
        return kDouble;
    case MHostValue::kString:
        return kString;
    case MHostValue::kVector:
        return kVector;
    case MHostValue::kIntArray:
        return kIntArray;
    case MHostValue::kFloatArray:
        return kDoubleArray;
    case MHostValue::kStringArray:
        return kStringArray;
    case MHostValue::kMatrix:
        return kMatrix;
    default:
        return kInvalid;
    }
}

MStatus MCommandResult::getResult(int& result) const
{
    if (resultType() != kInt)
        return WrongType("an int of 32 bits");
    result = static_cast<int>(value_.intValue);
    return MS::kSuccess;
}

MStatus MCommandResult::getResult(MInt64& result) const
{
    if (value_.type != MHostValue::kInt)
        return WrongType("an int");
    result = value_.intValue;
    return MS::kSuccess;
}

MStatus MCommandResult::getResult(MIntArray& result) const
{
    if (value_.type != MHostValue::kIntArray)
        return WrongType("an int array");
    MIntArray out;
    for (long long v : value_.intArray)
    {
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return WrongType("an array of 32-bit ints");
        out.append(static_cast<int>(v));
    }
    result = out;
    return MS::kSuccess;
}

MStatus MCommandResult::getResult(MInt64Array& result) const
{
    if (value_.type != MHostValue::kIntArray)
        return WrongType("an int array");
    result.clear();
    for (long long v : value_.intArray)
        result.append(v);
    return MS::kSuccess;
}

MStatus MCommandResult::getResult(double& result) const
{
    if (value_.type != MHostValue::kFloat)
        return WrongType("a double");
    result = value_.floatValue;
    return MS::kSuccess;
}

MStatus MCommandResult::getResult(MDoubleArray& result) const
{
    if (value_.type != MHostValue::kFloatArray)
        return WrongType("a double array");
    result.clear();
    for (double v : value_.floatArray)
        result.append(v);
    return MS::kSuccess;
}

MStatus MCommandResult::getResult(MString& result) const
{
    if (value_.type != MHostValue::kString)
        return WrongType("a string");
    result = value_.stringValue.c_str();
    return MS::kSuccess;
}

MStatus MCommandResult::getResult(MStringArray& result) const
{
    if (value_.type != MHostValue::kStringArray)
        return WrongType("a string array");
    result.clear();
    for (const auto& s : value_.stringArray)
        result.append(MString(s.c_str()));
    return MS::kSuccess;
}

MStatus MCommandResult::getResult(MVector& result) const
{
    if (value_.type != MHostValue::kVector)
        return WrongType("a vector");
    result = MVector(value_.vectorValue[0], value_.vectorValue[1], value_.vectorValue[2]);
    return MS::kSuccess;
}

MStatus MCommandResult::getResult(MVectorArray& result) const
{
    // MEL values hold no arrays of vectors, so no command result is one.
    (void)result;
    return WrongType("a vector array");
}

MStatus MCommandResult::getResult(MDoubleArray& result, int& numRows, int& numColumns) const
{
    if (value_.type != MHostValue::kMatrix)
        return WrongType("a matrix");
    result.clear();
    for (double v : value_.floatArray)
        result.append(v);
    numRows = static_cast<int>(value_.rows);
    numColumns = static_cast<int>(value_.columns);
    return MS::kSuccess;
}

MString MCommandResult::stringResult(MStatus* status) const
{
    MString text;
    MayaHost::SetStatus(status, getResult(text));
    return text;
}
