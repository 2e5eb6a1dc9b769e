#include "Core/ShellsOperatorDefinition.h"

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

const Core::OperatorDefinition& GetShellsOperatorDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "Shells", OperatorType_Shells,
        {ParameterDefinition("cutPenetratingStrands", ParameterType_Bool, ParameterValue(false), ParameterKind_None)});
    return definition;
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
