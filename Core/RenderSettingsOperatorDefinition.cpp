#include "Core/RenderSettingsOperatorDefinition.h"

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

const Core::OperatorDefinition& GetRenderSettingsOperatorDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "RenderSettings", OperatorType_RenderSettings,
        {ParameterDefinition("radius", ParameterType_Float, ParameterValue(DefaultRenderRadius),
                             ParameterKind_Distance),
         ParameterDefinition("radiusCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None)});
    return definition;
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
