#include "Core/OperatorDefinition.h"

#include "Core/NameMatch.h"

#include <utility>

namespace Zantiv
{
namespace Core
{

ParameterContainerDefinition::ParameterContainerDefinition(const char* name_)
    : name(name_)
{
}

ParameterContainerDefinition::ParameterContainerDefinition(const char* name_,
                                                           std::initializer_list<ParameterDefinition> parameters_)
    : parameters(parameters_)
    , name(name_)
{
}

ParameterContainerDefinition::ParameterContainerDefinition(const char* name_,
                                                           std::vector<ParameterDefinition> parameters_)
    : parameters(std::move(parameters_))
    , name(name_)
{
}

const ParameterDefinition* ParameterContainerDefinition::FindParameterDefinition(const char* parameterName) const
{
    for (const ParameterDefinition& parameter : parameters)
    {
        if (NamesMatch(parameter.name, parameterName))
        {
            return &parameter;
        }
    }
    return nullptr;
}

OperatorDefinition::OperatorDefinition(const char* name_, OperatorType type_,
                                       std::initializer_list<ParameterDefinition> parameters_)
    : ParameterContainerDefinition(name_, parameters_)
    , type(type_)
{
}

OperatorDefinition::OperatorDefinition(const char* name_, OperatorType type_,
                                       std::vector<ParameterDefinition> parameters_)
    : ParameterContainerDefinition(name_, std::move(parameters_))
    , type(type_)
{
}

} // namespace Core
} // namespace Zantiv
