// MEL's operators on values: comparisons and logic, string joining, int arithmetic that wraps as two's
// complement, float, vector and matrix arithmetic.
#pragma once

#include <maya/MHostValue.h>

#include "StandIns/Maya/src/mel/MelSyntaxTree.h"

namespace MayaHost
{

/// a op b for a binary operator. Throws MelError (on the line given) for an operator that does not apply to the
/// values (strings, matrices of other sizes) and for an int division by zero.
MHostValue MelBinary(MelOperator op, const MHostValue& a, const MHostValue& b, int line);

/// -a: of an int (wrapping), a float, a vector or a matrix.
MHostValue MelNegate(const MHostValue& a, int line);

} // namespace MayaHost
