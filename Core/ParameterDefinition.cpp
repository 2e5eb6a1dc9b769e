#include "Core/ParameterDefinition.h"

#include "Core/NumberArrayText.h"
#include "NativeTools/Assert.h"
#include "NativeTools/StringTools.h"

#include <stdexcept>
#include <utility>

namespace Zantiv
{
namespace Core
{

namespace
{

std::wstring_view TextView(const wchar_t* text)
{
    return text != nullptr ? std::wstring_view(text) : std::wstring_view();
}

} // namespace

ParameterDefinition::ParameterDefinition(const char* name_, ParameterType type_, ParameterValue defaultValue_,
                                         ParameterKind kind_)
    : name(name_)
    , type(type_)
    , defaultValue(std::move(defaultValue_))
    , kind(kind_)
{
}

ParameterDefinition::ParameterDefinition(const char* name_, int defaultIndex,
                                         std::initializer_list<const wchar_t*> entries)
    : name(name_)
    , type(ParameterType_Int)
    , defaultValue(defaultIndex)
    , kind(ParameterKind_None)
{
    valueEnumerationEntries.reserve(entries.size());
    for (const wchar_t* entry : entries)
    {
        valueEnumerationEntries.emplace_back(TextView(entry));
    }
}

bool ParameterDefinition::GetValue(const wchar_t* text, int& value) const
{
    const std::wstring_view view = TextView(text);
    if (valueEnumerationEntries.empty())
    {
        try
        {
            value = StringToInt(ToNarrowStringLossy(view));
            return true;
        }
        catch (const std::invalid_argument&)
        {
            return false;
        }
    }
    for (std::size_t i = 0; i < valueEnumerationEntries.size(); ++i)
    {
        if (valueEnumerationEntries[i] == view)
        {
            value = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool ParameterDefinition::GetValue(const wchar_t* text, float& value) const
{
    try
    {
        value = static_cast<float>(StringToDouble(ToNarrowStringLossy(TextView(text))));
        return true;
    }
    catch (const std::invalid_argument&)
    {
        return false;
    }
}

bool ParameterDefinition::GetValue(const wchar_t* text, Vector3& value) const
{
    std::vector<float> floatValues;
    try
    {
        StringToFloatArray(TextView(text), L' ', floatValues);
    }
    catch (const std::invalid_argument&)
    {
        return false;
    }
    if (!ZANTIV_CHECK(floatValues.size() == 3))
    {
        return false;
    }
    value = MakeVector3(floatValues[0], floatValues[1], floatValues[2]);
    return true;
}

bool ParameterDefinition::GetValue(const wchar_t* text, std::vector<float>& values) const
{
    StringToFloatArray(TextView(text), L' ', values);
    return true;
}

bool ParameterDefinition::GetValue(const wchar_t* text, std::vector<int>& values) const
{
    StringToIntArray(TextView(text), L' ', values);
    return true;
}

bool ParameterDefinition::GetValue(const wchar_t* text, std::vector<Vector3>& values) const
{
    std::vector<float> floatValues;
    StringToFloatArray(TextView(text), L' ', floatValues);
    values.clear();
    values.reserve(floatValues.size() / 3);
    for (std::size_t i = 0; i + 2 < floatValues.size(); i += 3)
    {
        values.push_back(MakeVector3(floatValues[i], floatValues[i + 1], floatValues[i + 2]));
    }
    return floatValues.size() % 3 == 0;
}

} // namespace Core
} // namespace Zantiv
