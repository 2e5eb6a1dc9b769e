// Choosing how the viewport draws hair: the settings key "ViewportHairDisplayMode" selects a mode, and a
// viewport that does not draw with OpenGL 4 or later forces the legacy mode.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The mode a settings value selects, compared in lower case: "optimized" Optimized, "gpu" Gpu, any other text
/// (empty, misspelt) Legacy; no value (null) keeps Gpu.
ViewportHairDisplayMode ParseViewportHairDisplayMode(const std::string* value);
/// Legacy when Maya's renderer exists and draws with neither OpenGL nor the OpenGL core profile, or with a draw-API
/// version below 4; otherwise the mode as given.
ViewportHairDisplayMode ApplyDrawApiTest(ViewportHairDisplayMode mode);
/// Reads the setting, applies the draw-API test, sets ActiveViewportHairDisplayMode and UseLegacyHairDrawing and
/// logs the chosen mode at Info.
void ChooseViewportHairDisplayMode();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
