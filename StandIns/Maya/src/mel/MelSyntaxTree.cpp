// The syntax tree's operators as MEL writes them.
#include "StandIns/Maya/src/mel/MelSyntaxTree.h"

namespace MayaHost
{

const char* MelOperatorText(MelOperator op)
{
    switch (op)
    {
    case MelOperator::kNone:
        return "=";
    case MelOperator::kOr:
        return "||";
    case MelOperator::kAnd:
        return "&&";
    case MelOperator::kEqual:
        return "==";
    case MelOperator::kNotEqual:
        return "!=";
    case MelOperator::kLess:
        return "<";
    case MelOperator::kGreater:
        return ">";
    case MelOperator::kLessEqual:
        return "<=";
    case MelOperator::kGreaterEqual:
        return ">=";
    case MelOperator::kAdd:
        return "+";
    case MelOperator::kSubtract:
        return "-";
    case MelOperator::kMultiply:
        return "*";
    case MelOperator::kDivide:
        return "/";
    case MelOperator::kRemainder:
        return "%";
    case MelOperator::kNot:
        return "!";
    case MelOperator::kNegate:
        return "-";
    case MelOperator::kIncrement:
        return "++";
    case MelOperator::kDecrement:
        return "--";
    }
    return "?";
}

} // namespace MayaHost
