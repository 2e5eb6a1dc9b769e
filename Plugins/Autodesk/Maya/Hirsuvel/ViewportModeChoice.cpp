// The viewport hair display mode.
#include "Plugins/Autodesk/Maya/Hirsuvel/ViewportModeChoice.h"

#include "NativeTools/Log.h"

#include <maya/MViewport2Renderer.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

ViewportHairDisplayMode ParseViewportHairDisplayMode(const std::string* value)
{
    if (value == nullptr)
    {
        return ViewportHairDisplayMode::Gpu;
    }
    const std::string lower = ToLowerSettingValue(*value);
    if (lower == "optimized")
    {
        return ViewportHairDisplayMode::Optimized;
    }
    if (lower == "gpu")
    {
        return ViewportHairDisplayMode::Gpu;
    }
    return ViewportHairDisplayMode::Legacy;
}

ViewportHairDisplayMode ApplyDrawApiTest(ViewportHairDisplayMode mode)
{
    const MHWRender::MRenderer* renderer = MHWRender::MRenderer::theRenderer(true);
    if (renderer == nullptr)
    {
        return mode;
    }
    const MHWRender::DrawAPI api = renderer->drawAPI();
    const bool openGl = api == MHWRender::kOpenGL || api == MHWRender::kOpenGLCoreProfile;
    return openGl && renderer->drawAPIVersion() >= 4 ? mode : ViewportHairDisplayMode::Legacy;
}

void ChooseViewportHairDisplayMode()
{
    std::string value;
    const bool present = GetConfigFile().GetValue("ViewportHairDisplayMode", value);
    ActiveViewportHairDisplayMode = ApplyDrawApiTest(ParseViewportHairDisplayMode(present ? &value : nullptr));
    UseLegacyHairDrawing = ActiveViewportHairDisplayMode == ViewportHairDisplayMode::Legacy;
    switch (ActiveViewportHairDisplayMode)
    {
    case ViewportHairDisplayMode::Legacy:
        ZANTIV_LOG_INFO("Using legacy viewport hair display mode.");
        break;
    case ViewportHairDisplayMode::Optimized:
        ZANTIV_LOG_INFO("Using optimized viewport hair display mode.");
        break;
    case ViewportHairDisplayMode::Gpu:
        ZANTIV_LOG_INFO("Using GPU based viewport hair display mode.");
        break;
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
