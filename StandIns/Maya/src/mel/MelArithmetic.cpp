// MEL's operators on values.
#include "StandIns/Maya/src/mel/MelArithmetic.h"

#include <cmath>
#include <string>

#include "StandIns/Maya/src/mel/MelError.h"

namespace MayaHost
{
namespace
{
/// MEL's int arithmetic wraps as two's complement: every operation has a defined result (the smallest int divided
/// by -1 is itself, its remainder 0); only a zero divisor is an error.
long long WrappedInt(unsigned long long bits)
{
    return static_cast<long long>(bits);
}
long long IntAdd(long long x, long long y)
{
    return WrappedInt(static_cast<unsigned long long>(x) + static_cast<unsigned long long>(y));
}
long long IntSubtract(long long x, long long y)
{
    return WrappedInt(static_cast<unsigned long long>(x) - static_cast<unsigned long long>(y));
}
long long IntMultiply(long long x, long long y)
{
    return WrappedInt(static_cast<unsigned long long>(x) * static_cast<unsigned long long>(y));
}
long long IntNegate(long long x)
{
    return IntSubtract(0, x);
}
long long IntDivide(long long x, long long y)
{
    return y == -1 ? IntNegate(x) : x / y;
}
long long IntRemainder(long long x, long long y)
{
    return y == -1 ? 0 : x % y;
}

/// The product and sums of matrices and of a matrix with a number.
MHostValue MatrixArithmetic(MelOperator op, const MHostValue& a, const MHostValue& b, int line)
{
    auto asMatrix = [](const MHostValue& v)
    {
        if (v.type == MHostValue::kMatrix)
            return v;
        MHostValue m = MHostValue::Matrix(1, 3);
        for (unsigned i = 0; i < 3; ++i)
            m.floatArray[i] = v.vectorValue[i];
        return m;
    };
    bool scalarA = a.type != MHostValue::kMatrix && a.type != MHostValue::kVector;
    bool scalarB = b.type != MHostValue::kMatrix && b.type != MHostValue::kVector;
    if (op == MelOperator::kMultiply && (scalarA || scalarB))
    {
        MHostValue m = asMatrix(scalarA ? b : a);
        double s = scalarA ? a.asFloat() : b.asFloat();
        for (double& x : m.floatArray)
            x *= s;
        return m;
    }
    MHostValue x = asMatrix(a), y = asMatrix(b);
    if (op == MelOperator::kMultiply)
    {
        if (x.columns != y.rows)
            ThrowMelError(line, "the matrices cannot be multiplied (" + std::to_string(x.columns) + " columns, " +
                                    std::to_string(y.rows) + " rows)");
        MHostValue m = MHostValue::Matrix(x.rows, y.columns);
        for (unsigned r = 0; r < x.rows; ++r)
            for (unsigned c = 0; c < y.columns; ++c)
            {
                double sum = 0.0;
                for (unsigned k = 0; k < x.columns; ++k)
                    sum += x.floatArray[r * x.columns + k] * y.floatArray[k * y.columns + c];
                m.floatArray[r * m.columns + c] = sum;
            }
        return m;
    }
    if ((op == MelOperator::kAdd || op == MelOperator::kSubtract) && x.rows == y.rows && x.columns == y.columns)
    {
        for (std::size_t i = 0; i < x.floatArray.size(); ++i)
            x.floatArray[i] += op == MelOperator::kAdd ? y.floatArray[i] : -y.floatArray[i];
        return x;
    }
    ThrowMelError(line, std::string("the operator ") + MelOperatorText(op) + " does not apply to these matrices");
}

/// The vector result of an operator with a vector operand; none where the operator has no vector form.
bool VectorArithmetic(MelOperator op, const MHostValue& a, const MHostValue& b, MHostValue& result)
{
    MHostValue va = a.as(MHostValue::kVector), vb = b.as(MHostValue::kVector);
    const double* x = va.vectorValue;
    const double* y = vb.vectorValue;
    if (op == MelOperator::kAdd || op == MelOperator::kSubtract)
    {
        const double sign = op == MelOperator::kAdd ? 1.0 : -1.0;
        result = MHostValue::Vector(x[0] + sign * y[0], x[1] + sign * y[1], x[2] + sign * y[2]);
        return true;
    }
    if (op == MelOperator::kMultiply && a.type == MHostValue::kVector && b.type == MHostValue::kVector)
    {
        result = MHostValue::Float(x[0] * y[0] + x[1] * y[1] + x[2] * y[2]);
        return true;
    }
    const double s = a.type == MHostValue::kVector ? b.asFloat() : a.asFloat();
    const double* v = a.type == MHostValue::kVector ? x : y;
    if (op == MelOperator::kMultiply)
        result = MHostValue::Vector(v[0] * s, v[1] * s, v[2] * s);
    else if (op == MelOperator::kDivide && s != 0.0)
        result = MHostValue::Vector(v[0] / s, v[1] / s, v[2] / s);
    else
        return false;
    return true;
}

/// Comparisons, logic and string joining; false for other operators.
bool Comparison(MelOperator op, const MHostValue& a, const MHostValue& b, int line, MHostValue& result)
{
    const bool strings = a.type == MHostValue::kString || b.type == MHostValue::kString;
    switch (op)
    {
    case MelOperator::kAnd:
        result = MHostValue::Int(a.truth() && b.truth());
        return true;
    case MelOperator::kOr:
        result = MHostValue::Int(a.truth() || b.truth());
        return true;
    case MelOperator::kEqual:
    case MelOperator::kNotEqual:
    {
        const bool equal = strings ? a.asString() == b.asString() : a.asFloat() == b.asFloat();
        result = MHostValue::Int(op == MelOperator::kEqual ? equal : !equal);
        return true;
    }
    default:
        break;
    }
    if (op == MelOperator::kAdd && strings)
    {
        result = MHostValue::String(a.asString() + b.asString());
        return true;
    }
    if (strings)
        ThrowMelError(line, std::string("the operator ") + MelOperatorText(op) + " does not apply to strings");
    const double x = a.asFloat(), y = b.asFloat();
    switch (op)
    {
    case MelOperator::kLess:
        result = MHostValue::Int(x < y);
        return true;
    case MelOperator::kGreater:
        result = MHostValue::Int(x > y);
        return true;
    case MelOperator::kLessEqual:
        result = MHostValue::Int(x <= y);
        return true;
    case MelOperator::kGreaterEqual:
        result = MHostValue::Int(x >= y);
        return true;
    default:
        return false;
    }
}

/// Arithmetic of two numbers: float when either is a float, else int.
MHostValue NumberArithmetic(MelOperator op, const MHostValue& a, const MHostValue& b, int line)
{
    if (a.type == MHostValue::kFloat || b.type == MHostValue::kFloat)
    {
        const double x = a.asFloat(), y = b.asFloat();
        switch (op)
        {
        case MelOperator::kAdd:
            return MHostValue::Float(x + y);
        case MelOperator::kSubtract:
            return MHostValue::Float(x - y);
        case MelOperator::kMultiply:
            return MHostValue::Float(x * y);
        case MelOperator::kDivide:
            return MHostValue::Float(x / y);
        case MelOperator::kRemainder:
            return MHostValue::Float(std::fmod(x, y));
        default:
            break;
        }
    }
    const long long x = a.asInt(), y = b.asInt();
    switch (op)
    {
    case MelOperator::kAdd:
        return MHostValue::Int(IntAdd(x, y));
    case MelOperator::kSubtract:
        return MHostValue::Int(IntSubtract(x, y));
    case MelOperator::kMultiply:
        return MHostValue::Int(IntMultiply(x, y));
    case MelOperator::kDivide:
    case MelOperator::kRemainder:
        if (y == 0)
            ThrowMelError(line, "division by zero");
        return MHostValue::Int(op == MelOperator::kDivide ? IntDivide(x, y) : IntRemainder(x, y));
    default:
        ThrowMelError(line, std::string("unknown operator ") + MelOperatorText(op));
    }
}
} // namespace

MHostValue MelBinary(MelOperator op, const MHostValue& a, const MHostValue& b, int line)
{
    MHostValue result;
    if (Comparison(op, a, b, line, result))
        return result;
    if (a.type == MHostValue::kMatrix || b.type == MHostValue::kMatrix)
        return MatrixArithmetic(op, a, b, line);
    if ((a.type == MHostValue::kVector || b.type == MHostValue::kVector) && VectorArithmetic(op, a, b, result))
        return result;
    return NumberArithmetic(op, a, b, line);
}

MHostValue MelNegate(const MHostValue& a, int line)
{
    if (a.type == MHostValue::kFloat)
        return MHostValue::Float(-a.floatValue);
    if (a.type == MHostValue::kVector)
        return MHostValue::Vector(-a.vectorValue[0], -a.vectorValue[1], -a.vectorValue[2]);
    if (a.type == MHostValue::kMatrix)
        return MatrixArithmetic(MelOperator::kMultiply, MHostValue::Float(-1.0), a, line);
    return MHostValue::Int(IntNegate(a.asInt()));
}

} // namespace MayaHost
