// OpenGLDrawable: the overlay drawing surface of host-independent code for the legacy viewport, drawing with
// immediate-mode OpenGL in the context current on the calling thread, in the model-view and projection the caller
// set up (its callers draw inside M3dView::beginGL/endGL with a pixel-space projection).
#pragma once

#include "Core/IDrawable.h"

namespace Zantiv::Plugins::Autodesk::Maya
{

class OpenGLDrawable final : public Core::IDrawable
{
public:
    OpenGLDrawable() = default;
    OpenGLDrawable(const OpenGLDrawable&) = delete;
    OpenGLDrawable& operator=(const OpenGLDrawable&) = delete;

    /// Kept for the 3D strips drawn after it (multiplied onto the caller's model-view around each strip).
    void SetTransform(const Geometry::Matrix<3, 4, float>& transform) override;
    void SetColor(float red, float green, float blue) override;
    /// A line loop when closed, else a line strip; an empty strip is an empty begin/end pair.
    void DrawLineStrip2d(const Geometry::Matrix<2, 1, float>* points, std::uint32_t count, bool closed) override;
    void DrawLineStrip(const Geometry::Matrix<3, 1, float>* points, std::uint32_t count, bool closed) override;
    /// The fixed-function pipeline has no text: nothing is drawn.
    void DrawText(const Geometry::Matrix<2, 1, float>& position, const wchar_t* text) override;
    /// The width and height of the current GL viewport.
    Geometry::Matrix<2, 1, float> GetViewportSize() override;

private:
    Geometry::Matrix<3, 4, float> transform_ = Geometry::Matrix<3, 4, float>::Identity();
};

} // namespace Zantiv::Plugins::Autodesk::Maya
