// The definition of the render-settings operator, which only carries parameters: the render radius of a strand
// group, its curve along the strand, and the group.
#pragma once

#include "Core/OperatorDefinition.h"

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

inline constexpr Core::OperatorType OperatorType_RenderSettings = 12;

/// Default of "radius": half of the value a map has when nothing is connected (1.0).
inline constexpr float DefaultRenderRadius = 0.5f;

/// "RenderSettings", id 12: "radius" (float, 0.5, distance), "radiusCurve" (float array), "strandGroup" (int,
/// 0). Built on first use (thread-safe), kept until process exit.
const Core::OperatorDefinition& GetRenderSettingsOperatorDefinition();

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
