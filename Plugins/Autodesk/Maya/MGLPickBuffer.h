// MGLPickBuffer: the OpenGL pick buffer of region selection: a framebuffer with a colour and a depth-stencil
// target of the view's size (from the renderer's render-target manager), a small GLSL program that draws sub-objects
// in one colour with the view's matrices, the click window as a scissor rectangle and a lasso as a stencil mask.
// GLQuery wraps one OpenGL occlusion query. Both live for one selection call, in the context current on the
// calling thread.
#pragma once

#include "Plugins/Autodesk/Maya/PolygonTesselator.h"
#include "Plugins/Autodesk/Maya/SelectionRegion.h"

#include <maya/M3dView.h>
#include <maya/MRenderTargetManager.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya
{

class GLQuery
{
public:
    /// One query of the target (GL_ANY_SAMPLES_PASSED for the pick algorithms).
    explicit GLQuery(unsigned target);
    ~GLQuery();
    GLQuery(const GLQuery&) = delete;
    GLQuery& operator=(const GLQuery&) = delete;

    /// Starts counting (ending an active query first).
    void Begin();
    void End();
    /// Ends an active query; with wait, polls until the result is available. The query's result.
    std::uint32_t GetResult(bool wait);

private:
    unsigned target_;
    unsigned name_ = 0;
    bool active_ = false;
};

class MGLPickBuffer
{
public:
    /// Loads OpenGL through GLEW and builds the program; failures are logged and make Setup fail.
    MGLPickBuffer();
    /// Releases the render targets and deletes the framebuffer, program and vertex array.
    ~MGLPickBuffer();
    MGLPickBuffer(const MGLPickBuffer&) = delete;
    MGLPickBuffer& operator=(const MGLPickBuffer&) = delete;

    /// Sizes the targets to the view's port, builds the framebuffer, restricts drawing to the region (scissor and,
    /// for a lasso, a stencil mask) and loads the view's matrices. Saves the GL state that Unbind restores. False
    /// (logged) when the renderer draws with no OpenGL, GLEW or the program failed, a target cannot be acquired or
    /// the framebuffer is incomplete.
    bool Setup(const M3dView& view, const SelectionRegion& region);
    /// Draws into the pick buffer from now on, cleared; without depth test nothing hides anything.
    void Bind(bool depthTest);
    /// Restores the GL state Setup saved.
    void Unbind();
    /// Clears colour to zero and depth to 1; the stencil mask survives.
    void Clear();
    void SetColor(float red, float green, float blue, float alpha);
    /// The window's pixels (RGBA bytes, bottom-up rows, clipped to the target); the row length in bytes.
    int ReadPixels(int x0, int x1, int y0, int y1, std::vector<unsigned char>& bytes);

private:
    struct SavedState;

    bool SetupTargets(int width, int height);
    bool SetupFramebuffer();
    void SetupRegion(const M3dView& view, const SelectionRegion& region);
    void UploadMatrices(const float modelView[16], const float projection[16]);
    void SaveState();
    void RestoreState();

    MHWRender::MRenderTargetDescription colorDescription_;
    MHWRender::MRenderTargetDescription depthDescription_;
    MHWRender::MRenderTarget* colorTarget_ = nullptr;
    MHWRender::MRenderTarget* depthTarget_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned program_ = 0;
    unsigned vertexArray_ = 0;
    PolygonTesselator tesselator_;
    bool glewReady_ = false;
    bool programReady_ = false;
    std::unique_ptr<SavedState> saved_;
};

/// Draws count / 3 points (x, y, z floats) as one batch of the primitive type into the bound OpenGL pick buffer.
void DrawGLPickPrimitives(int type, const float* points, std::uint32_t count);
/// Draws from hardware buffers into the bound OpenGL pick buffer: count indices from index start, or without
/// indices count vertices from vertex start; a count of 0 draws them all.
void DrawGLPickBuffers(int type, const MHWRender::MVertexBuffer& vertices, const MHWRender::MIndexBuffer* indices,
                       std::uint32_t start, std::int32_t count);

} // namespace Zantiv::Plugins::Autodesk::Maya
