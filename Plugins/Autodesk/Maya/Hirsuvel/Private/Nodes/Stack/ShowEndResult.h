// The plug-in's switch that makes every stack shape show the end result of its stack, whatever is selected.
#pragma once

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// On at load. Safe from any thread.
bool IsShowingEndResult();
void SetShowingEndResult(bool show);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
