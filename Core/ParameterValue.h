// The tagged value that carries a parameter's default, and the scalar part of every value a parameter container
// holds: one integer, float, truth value, three-float vector or text (which may be absent).
#pragma once

#include "Core/Vector3.h"

#include <cstdint>
#include <string>

namespace Zantiv
{
namespace Core
{

class ParameterValue
{
public:
    /// Storage for exactly one scalar. Only the member that belongs to the value's type is meaningful.
    union Storage
    {
        std::int32_t intValue;
        float floatValue;
        bool boolValue;
        float vectorValue[3];
        /// Text values only: 1 when there is no text, 0 when the text is present.
        std::int32_t isAbsent;
    };

    /// Empty, present text; the scalar storage is zero.
    ParameterValue() = default;
    ParameterValue(float value);
    ParameterValue(int value);
    ParameterValue(bool value);
    ParameterValue(const Vector3& value);
    /// A null pointer gives an absent text (absent flag 1, empty text); any other pointer a copy (flag 0).
    ParameterValue(const wchar_t* text);
    /// A present text (flag 0).
    ParameterValue(std::wstring&& text);

    /// The text, or null when it is absent.
    const wchar_t* GetString() const { return value.isAbsent != 0 ? nullptr : text.c_str(); }

    std::int32_t GetInt() const { return value.intValue; }
    float GetFloat() const { return value.floatValue; }
    bool GetBool() const { return value.boolValue; }
    Vector3 GetVector3() const { return MakeVector3(value.vectorValue[0], value.vectorValue[1], value.vectorValue[2]); }

    Storage value{};
    std::wstring text;
};

} // namespace Core
} // namespace Zantiv
