// The one headless renderer and what tests set it to report.
#include <maya/MHostRenderer.h>
#include <maya/MRenderTargetManager.h>
#include <maya/MViewport2Renderer.h>

#include <atomic>

namespace MHWRender
{

struct RendererAccess
{
    static MRenderer& Instance()
    {
        static MRenderer renderer;
        return renderer;
    }
    static MRenderTargetManager& Targets()
    {
        static MRenderTargetManager manager;
        return manager;
    }
};

namespace
{
struct RendererState
{
    bool present = true;
    DrawAPI api = kOpenGLCoreProfile;
    unsigned int version = 4;
};

RendererState& State()
{
    static RendererState state;
    return state;
}

std::atomic<unsigned int> gRedrawRequests{0};
} // namespace

MRenderer* MRenderer::theRenderer(bool)
{
    return State().present ? &RendererAccess::Instance() : nullptr;
}

DrawAPI MRenderer::drawAPI() const
{
    return State().api;
}

unsigned int MRenderer::drawAPIVersion() const
{
    return State().api == kNone ? 0u : State().version;
}

bool MRenderer::drawAPIIsOpenGL() const
{
    return State().api == kOpenGL || State().api == kOpenGLCoreProfile;
}

const MRenderTargetManager* MRenderer::getRenderTargetManager(MStatus* status) const
{
    if (status)
        *status = MS::kSuccess;
    return &RendererAccess::Targets();
}

void MRenderer::setGeometryDrawDirty(const MObject&, bool)
{
    ++gRedrawRequests;
}

void MRenderer::refresh()
{
    ++gRedrawRequests;
}

void MRenderer::setLightsAndShadowsDirty()
{
    ++gRedrawRequests;
}

} // namespace MHWRender

void MHostSetRenderer(bool present, MHWRender::DrawAPI api, unsigned int version)
{
    auto& state = MHWRender::State();
    state.present = present;
    state.api = api;
    state.version = version;
}

unsigned int MHostRendererRedrawRequests()
{
    return MHWRender::gRedrawRequests.load();
}
