// The operator definitions of the simulation library: "Properties", the settings of a simulated object's
// material, and "FlexSettings", the settings of a physics engine that the model hands to the engine adapter.
#pragma once

#include "Core/OperatorDefinition.h"

namespace Zantiv::Plugins::Prisk
{

inline constexpr Core::OperatorType OperatorType_Properties = 0;
inline constexpr Core::OperatorType OperatorType_FlexSettings = 1;

/// "Properties", id 0, 21 parameters. Built on first use (thread-safe), kept until the process ends.
const Core::OperatorDefinition& GetPropertiesDefinition();

/// "FlexSettings", id 1, 62 parameters. Built on first use (thread-safe), kept until the process ends.
const Core::OperatorDefinition& GetFlexSettingsDefinition();

} // namespace Zantiv::Plugins::Prisk
