// The definition of the shells operator, which rebuilds strands through a stack of shell meshes. It is not
// registered in the operator definition library, so grooms cannot contain it.
#pragma once

#include "Core/OperatorDefinition.h"

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

inline constexpr Core::OperatorType OperatorType_Shells = 17;

/// "Shells", id 17: "cutPenetratingStrands" (bool, false). Built on first use (thread-safe), kept until process
/// exit.
const Core::OperatorDefinition& GetShellsOperatorDefinition();

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
