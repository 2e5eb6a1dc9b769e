#include "Core/ParameterValue.h"

namespace Zantiv
{
namespace Core
{

ParameterValue::ParameterValue(float v)
{
    value.floatValue = v;
}

ParameterValue::ParameterValue(int v)
{
    value.intValue = v;
}

ParameterValue::ParameterValue(bool v)
{
    value.boolValue = v;
}

ParameterValue::ParameterValue(const Vector3& v)
{
    value.vectorValue[0] = v[0];
    value.vectorValue[1] = v[1];
    value.vectorValue[2] = v[2];
}

ParameterValue::ParameterValue(const wchar_t* t)
{
    if (t == nullptr)
    {
        value.isAbsent = 1;
    }
    else
    {
        value.isAbsent = 0;
        text = t;
    }
}

ParameterValue::ParameterValue(std::wstring&& t)
    : text(std::move(t))
{
    value.isAbsent = 0;
}

} // namespace Core
} // namespace Zantiv
