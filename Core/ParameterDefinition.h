// The static description of one operator parameter: its name, value type, default value, kind and, for
// enumerations, the names of the entries; and the conversions from stored text to typed values.
#pragma once

#include "Core/ParameterType.h"
#include "Core/ParameterValue.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Core
{

class IParameterDefinition
{
public:
    virtual ParameterType GetType() const = 0;

protected:
    // Definitions are held and destroyed by value, never through this interface.
    ~IParameterDefinition() = default;
};

class ParameterDefinition final : public IParameterDefinition
{
public:
    /// A parameter of any type; the default value is moved in.
    ParameterDefinition(const char* name, ParameterType type, ParameterValue defaultValue, ParameterKind kind);

    /// An enumeration: type Int, the default index as its default, kind None, one entry per element of the list.
    ParameterDefinition(const char* name, int defaultIndex, std::initializer_list<const wchar_t*> entries);

    ParameterDefinition(const ParameterDefinition&) = default;
    ParameterDefinition(ParameterDefinition&&) = default;
    ParameterDefinition& operator=(const ParameterDefinition&) = default;
    ParameterDefinition& operator=(ParameterDefinition&&) = default;
    ~ParameterDefinition() = default;

    ParameterType GetType() const override { return type; }

    /// Integer or enumeration entry from text. Without entries the text is narrowed (ToNarrowStringLossy) and
    /// parsed by StringToInt: false for an invalid number; a number outside 32 bits throws std::out_of_range.
    /// With entries the result is the index of the first entry equal to the text (case-sensitive); false when
    /// none is. A null text counts as empty. value is unchanged on failure.
    bool GetValue(const wchar_t* text, int& value) const;

    /// Float from text by StringToDouble: false for an invalid number; a number out of range throws
    /// std::out_of_range. value is unchanged on failure.
    bool GetValue(const wchar_t* text, float& value) const;

    /// Three blank-separated floats. Another count reports the failed check "floatValues.size() == 3" and
    /// gives false; an invalid number gives false; out of range throws std::out_of_range. value is unchanged on
    /// failure.
    bool GetValue(const wchar_t* text, Vector3& value) const;

    /// Blank-separated floats replace values; true. An invalid piece (an empty piece between two blanks
    /// included) throws std::invalid_argument, a number out of range std::out_of_range.
    bool GetValue(const wchar_t* text, std::vector<float>& values) const;

    /// Blank-separated integers replace values; true. Throws as the float-array form.
    bool GetValue(const wchar_t* text, std::vector<int>& values) const;

    /// Blank-separated floats, one vector per three consecutive numbers, replace values. A trailing group of
    /// fewer than three numbers is dropped and gives false; otherwise true. Throws as the float-array form.
    bool GetValue(const wchar_t* text, std::vector<Vector3>& values) const;

    /// Narrow, NUL-terminated, statically allocated name; not owned.
    const char* name;
    ParameterType type;
    /// Display names of the entries of an enumeration, in index order; empty for every other parameter.
    std::vector<std::wstring> valueEnumerationEntries;
    ParameterValue defaultValue;
    ParameterKind kind;
};

} // namespace Core
} // namespace Zantiv
