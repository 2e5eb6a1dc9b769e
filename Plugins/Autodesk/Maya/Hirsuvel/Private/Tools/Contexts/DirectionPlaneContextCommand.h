// DirectionPlaneContextCommand: the context command of a direction-plane tool; each call makes a new context of
// the tool's class.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ToolContextCommand.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

template <class TContext>
using DirectionPlaneContextCommand = ToolContextCommand<TContext>;

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
