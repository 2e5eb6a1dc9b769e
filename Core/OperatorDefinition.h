// Static descriptions of parameter sets: a named list of parameter definitions whose positions are the parameter
// indices everywhere in the system, and, for operators, the operator id that groom templates name them by.
#pragma once

#include "Core/ParameterDefinition.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Zantiv
{
namespace Core
{

/// Operator ids. 10000 to 10003 belong to the template object definitions.
using OperatorType = std::uint16_t;

/// No operator (all bits set; -1 read as a signed 16-bit number).
inline constexpr OperatorType OperatorType_Invalid = 0xFFFF;

class IParameterContainerDefinition
{
public:
    virtual const char* GetName() const = 0;
    /// The definition at index; no bounds check, callers pass indices below the parameter count.
    virtual const ParameterDefinition& GetParameterDefinition(std::uint32_t index) const = 0;
    virtual ~IParameterContainerDefinition() = default;
};

class ParameterContainerDefinition : public IParameterContainerDefinition
{
public:
    /// name is a statically allocated text; it is not copied.
    explicit ParameterContainerDefinition(const char* name);
    ParameterContainerDefinition(const char* name, std::initializer_list<ParameterDefinition> parameters);
    ParameterContainerDefinition(const char* name, std::vector<ParameterDefinition> parameters);

    ParameterContainerDefinition(const ParameterContainerDefinition&) = default;
    ParameterContainerDefinition(ParameterContainerDefinition&&) = default;
    ParameterContainerDefinition& operator=(const ParameterContainerDefinition&) = default;
    ParameterContainerDefinition& operator=(ParameterContainerDefinition&&) = default;

    const char* GetName() const override { return name; }
    const ParameterDefinition& GetParameterDefinition(std::uint32_t index) const override { return parameters[index]; }

    const std::vector<ParameterDefinition>& GetParameterDefinitions() const { return parameters; }
    int GetParameterCount() const { return static_cast<int>(parameters.size()); }

    /// The first parameter definition whose name matches (NamesMatch), or null.
    const ParameterDefinition* FindParameterDefinition(const char* parameterName) const;

    /// Owned copies in declaration order; the position of a parameter is its index.
    std::vector<ParameterDefinition> parameters;
    /// Statically allocated, not owned.
    const char* name;
};

class OperatorDefinition : public ParameterContainerDefinition
{
public:
    OperatorDefinition(const char* name, OperatorType type, std::initializer_list<ParameterDefinition> parameters);
    OperatorDefinition(const char* name, OperatorType type, std::vector<ParameterDefinition> parameters);
    OperatorDefinition(const OperatorDefinition&) = default;
    OperatorDefinition(OperatorDefinition&&) = default;
    OperatorDefinition& operator=(const OperatorDefinition&) = default;
    OperatorDefinition& operator=(OperatorDefinition&&) = default;
    ~OperatorDefinition() override = default;

    OperatorType type;
};

} // namespace Core
} // namespace Zantiv
