// The Viewport 2.0 renderer object: which drawing API the viewport uses and its version. The headless host has
// one renderer, drawing with an OpenGL core profile of version 4 unless a test says otherwise (MHostRenderer.h).
#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class MObject;

namespace MHWRender
{

class MShaderManager;
class MRenderTargetManager;

/// The drawing APIs; a renderer uses exactly one of them.
enum DrawAPI
{
    kNone = 0,
    kOpenGL = 1 << 0,
    kDirectX11 = 1 << 1,
    kOpenGLCoreProfile = 1 << 2,
    kAllDevices = kOpenGL | kDirectX11 | kOpenGLCoreProfile
};

class OPENMAYA_EXPORT MRenderer
{
public:
    /// The renderer, or null when there is none (a host set up without a viewport). initializeRenderer is
    /// accepted for compatibility: the headless renderer needs no initialisation.
    static MRenderer* theRenderer(bool initializeRenderer = true);

    /// The API the viewport draws with.
    DrawAPI drawAPI() const;
    /// The major version of that API (4 for OpenGL 4.x, 11 for DirectX 11), 0 for kNone.
    unsigned int drawAPIVersion() const;
    bool drawAPIIsOpenGL() const;
    /// The manager of the renderer's shaders; never null.
    const MShaderManager* getShaderManager() const;
    /// The manager of the renderer's render targets; never null.
    const MRenderTargetManager* getRenderTargetManager(MStatus* status = nullptr) const;
    /// Marks the viewports for a redraw; the headless renderer only counts the requests.
    static void setGeometryDrawDirty(const MObject& object, bool topologyChanged = true);
    static void refresh();
    /// Marks the lights and shadows for an update; the headless renderer only counts the requests.
    static void setLightsAndShadowsDirty();

private:
    MRenderer() = default;
    friend struct RendererAccess;
};

} // namespace MHWRender
