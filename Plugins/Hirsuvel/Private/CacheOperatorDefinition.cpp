#include "Plugins/Hirsuvel/Private/CacheOperatorDefinition.h"

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

const Core::OperatorDefinition& GetCacheOperatorDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "Cache", OperatorType_Cache,
        {ParameterDefinition("strandCount", ParameterType_Int, ParameterValue(-1), ParameterKind_None),
         ParameterDefinition("pointsPerStrandCounts", ParameterType_IntArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("vertices", ParameterType_FloatArray, ParameterValue(), ParameterKind_None)});
    return definition;
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
