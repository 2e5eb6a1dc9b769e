// The value type and kind codes of operator parameters. The codes are stored and shared between subsystems, so
// their numbers are fixed.
#pragma once

#include <cstdint>

namespace Zantiv
{
namespace Core
{

/// Value type of a parameter. Any code outside this list is not a valid type.
enum ParameterType : std::int32_t
{
    ParameterType_Int = 0,         ///< 32-bit integer; an enumeration when the definition has entries
    ParameterType_IntArray = 1,    ///< array of 32-bit integers
    ParameterType_Float = 2,       ///< 32-bit float
    ParameterType_FloatArray = 3,  ///< array of 32-bit floats (curves and ramps)
    ParameterType_String = 4,      ///< wide text that may be absent
    ParameterType_Bool = 5,        ///< truth value
    ParameterType_BoolArray = 6,   ///< array of truth values
    ParameterType_Vector3 = 7,     ///< three 32-bit floats
    ParameterType_Vector3Array = 8 ///< array of three-float vectors
};

/// What sort of quantity a parameter is: it tells groom templates how a value follows the scale and the detail
/// level of a groom. Only Distance and Count change values; every kind but None marks the parameter for the
/// default pass of template application. Code 5 is not used.
enum ParameterKind : std::int32_t
{
    ParameterKind_None = 0,
    ParameterKind_Distance = 1,
    ParameterKind_Angle = 2,
    ParameterKind_Amount = 3,
    ParameterKind_Time = 4,
    ParameterKind_Count = 6,
    ParameterKind_RandomSeed = 7,
    ParameterKind_FilePath = 8
};

} // namespace Core
} // namespace Zantiv
