// The definition of the "Cache" operator, whose parameters hold a snapshot of hair geometry (see HairCache).
#pragma once

#include "Core/OperatorDefinition.h"

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

inline constexpr Core::OperatorType OperatorType_Cache = 23;

/// "Cache", id 23: "strandCount" (int, -1), "pointsPerStrandCounts" (int array, empty), "vertices" (float array,
/// empty), all of kind None. Built on first use (thread-safe), kept until the library is unloaded.
const Core::OperatorDefinition& GetCacheOperatorDefinition();

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
